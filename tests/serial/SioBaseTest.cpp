/*
 * Checks that the component accepts a write to its Version property but ignores it, still reads
 * SioLibraryVersion, and marks Version as not stored.
 */
#include "serial/SioBase.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

namespace {

TEST(SioBase, VersionIsReadOnlyAndNotStored)
{
    TSioBaseComponent component(nullptr);
    EXPECT_TRUE(component.setProperty("Version", QVariant::fromValue(std::string("9.9"))));
    EXPECT_EQ(component.property("Version").value<std::string>(), std::string(SioLibraryVersion));
    const QMetaObject* meta = component.metaObject();
    QMetaProperty version = meta->property(meta->indexOfProperty("Version"));
    EXPECT_FALSE(version.isStored());
}

} // namespace
