/*
 * Checks the English parameter-name table: set texts at chosen numbers, that the lookup function
 * agrees with the table and gives an empty name outside its range, and that loading English again
 * overwrites a changed entry and empties one English leaves blank.
 */
#include "localisation/ParameterNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParameterNames, EnglishNamesAtTheirNumbers)
{
    struct Case {
        int index;
        std::u16string text;
    } cases[] = {
        {0, u""},
        {1, u"Printer"},
        {4, u"PIC"},
        {33, u"IP Address"},
        {37, u"LED Status"},
        {59, u"Error slot 0"},
        {68, u"Error slot 9"},
        {69, u"Encoder1 dots per mm"},
        {76, u"Low Ink/Foil level"},
        {78, u"Index"},
        {79, u""},
        {89, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParameterNames[size_t(c.index)], c.text) << c.index;
        EXPECT_EQ(EnglishParameterName(c.index), c.text) << c.index;
    }
    // Both -1 and ParameterNameCount, just outside the table, give an empty name.
    EXPECT_TRUE(EnglishParameterName(-1).empty());
    EXPECT_TRUE(EnglishParameterName(ParameterNameCount).empty());
}

TEST(ParameterNames, ALanguageChangeOverwritesAndEnglishComesBack)
{
    // Writing entries directly mimics what a language change leaves behind.
    ParameterNames[16] = u"Dichte";
    ParameterNames[80] = u"spare";
    LoadEnglishParameterNames();
    EXPECT_EQ(ParameterNames[16], u"Density");
    EXPECT_TRUE(ParameterNames[80].empty());
}

} // namespace
