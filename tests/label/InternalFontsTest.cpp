// The screen fonts of the printer's internal fonts and "InternalFonts.ini".
#include "label/InternalFonts.h"
#include "platform/os/ProfileStrings.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// TempHome gives the test a home of its own, so the names come from the installed defaults; each
// slot must name a font, and slot 5 must be "Liberation Sans".
TEST(InternalFonts, TheInstalledDefaultsNameAScreenFontForEverySlot)
{
    testsupport::TempHome home;
    const TInternalFontNames names = ReadInternalFontNames();
    for (const AnsiString& name : names)
        EXPECT_FALSE(name.empty());
    EXPECT_EQ(names[5], "Liberation Sans");
}

TEST(InternalFonts, MissingFileOrKeysGiveEmptyNames)
{
    testsupport::TempHome home;
    // With the file removed, ApplyInternalFonts(1) has nothing to read, so every slot from 0 to
    // InternalFontCount - 1 gives an empty name.
    std::filesystem::remove(InternalFontsPath());
    // ApplyInternalFonts changes the shared InternalFontNames, so they are kept here and put back
    // at the end for the tests that follow.
    const TInternalFontNames saved = InternalFontNames;
    ApplyInternalFonts(1);
    for (int slot = 0; slot < InternalFontCount; ++slot)
        EXPECT_EQ(InternalFontSlotName(slot), "") << slot;

    // The file names slot 2 only, so slots 3 and 8 must still read empty after it is applied.
    std::ofstream(InternalFontsPath()) << "[Fonts]\r\nInternal2=DejaVu Serif\r\n";
    // Other model classes do not read the file.
    ApplyInternalFonts(0);
    EXPECT_EQ(InternalFontSlotName(2), "");
    ApplyInternalFonts(1);
    EXPECT_EQ(InternalFontSlotName(2), "DejaVu Serif");
    EXPECT_EQ(InternalFontSlotName(3), "");
    EXPECT_EQ(InternalFontSlotName(8), "");
    InternalFontNames = saved;
}

TEST(InternalFonts, SavingWritesEverySlotInOrder)
{
    testsupport::TempHome home;
    std::filesystem::remove(InternalFontsPath());
    // The "-" in slot 3 must be written as it stands and read back unchanged.
    TInternalFontNames names = {"A", "B", "C", "-", "E", "F", "G", "H"};
    ASSERT_TRUE(WriteInternalFontNames(names));
    std::ifstream in(InternalFontsPath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Internal3=-"), std::string::npos);
    // Internal0 coming before Internal7 in the text shows the slots are written in order.
    EXPECT_LT(text.find("Internal0=A"), text.find("Internal7=H"));
    EXPECT_EQ(ReadInternalFontNames(), names);
}

TEST(InternalFonts, SlotsOfFontNames)
{
    // The slot is the digit after "INTERNAL", and text after the escape character does not change
    // it; a missing or non-digit slot gives -1.
    EXPECT_EQ(InternalFontSlot("INTERNAL5"), 5);
    EXPECT_EQ(InternalFontSlot("INTERNAL0\x1BSmall"), 0);
    EXPECT_EQ(InternalFontSlot("INTERNAL"), -1);
    EXPECT_EQ(InternalFontSlot("INTERNALX"), -1);
    EXPECT_EQ(InternalFontSlot("Arial"), -1);
}

} // namespace
