/*
 * Checks the font lookups against fonts installed on the build machine. Installed fonts are listed
 * by a value name of the form "Family (TrueType)", with their family and an existing file, sorted
 * by that value name. The family list is sorted and has no duplicates. A lookup by family returns
 * a file only for a family that is really present, and empty otherwise. Matching a family name
 * returns one of the listed families, which is the one that would be drawn instead.
 */
#include "platform/os/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// DejaVu Sans is installed with the build dependencies.
TEST(Fonts, InstalledFontsNameFacesTheWayTheRegistryKeyDoes)
{
    const std::vector<InstalledFont> fonts = InstalledFonts();
    const auto it = std::find_if(fonts.begin(), fonts.end(), [](const InstalledFont& f) {
        return f.ValueName == "DejaVu Sans (TrueType)";
    });
    ASSERT_NE(it, fonts.end());
    EXPECT_EQ(it->Family, "DejaVu Sans");
    EXPECT_TRUE(std::filesystem::exists(it->File));
    EXPECT_TRUE(
        std::is_sorted(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
            return a.ValueName < b.ValueName;
        }));
}

TEST(Fonts, FamiliesAreListedOnceAndSorted)
{
    const std::vector<std::string> families = InstalledFontFamilies();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // The list is sorted, so any duplicate would sit next to its twin and adjacent_find would find
    // it.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

TEST(Fonts, FamilyLookupFindsTheFileWithoutSubstitutes)
{
    const std::string regular = FontFileForFamily("DejaVu Sans");
    // The lookup ignores case. With the first flag set, a different file is returned whose name
    // contains "Bold".
    const std::string bold = FontFileForFamily("dejavu sans", true, false);
    EXPECT_TRUE(std::filesystem::exists(regular));
    EXPECT_NE(regular, bold);
    EXPECT_NE(bold.find("Bold"), std::string::npos);
    // An unknown or empty family yields "" rather than some substitute file.
    EXPECT_EQ(FontFileForFamily("No Such Family 42"), "");
    EXPECT_EQ(FontFileForFamily(""), "");
}

// What the program stores for a font the machine lacks is what fontconfig
// would draw instead, and always one of the listed families.
TEST(Fonts, MatchingFamilyIsInstalledAndKeepsAnInstalledName)
{
    const std::vector<std::string> families = InstalledFontFamilies();
    const auto listed = [&](const std::string& family) {
        return std::find(families.begin(), families.end(), family) != families.end();
    };
    EXPECT_EQ(MatchingFontFamily("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(MatchingFontFamily("dejavu sans mono"), "DejaVu Sans Mono");
    // Names absent from the machine must still map to a family in the installed list.
    for (const std::string asked : {"Arial", "Arial Unicode MS", "No Such Family 42"}) {
        const std::string matched = MatchingFontFamily(asked);
        EXPECT_TRUE(listed(matched)) << asked << " matched " << matched;
    }
    // Liberation Sans is installed with the build dependencies as the metric-compatible Arial.
    EXPECT_EQ(MatchingFontFamily("Arial"), "Liberation Sans");
    // An empty name matches nothing.
    EXPECT_EQ(MatchingFontFamily(""), "");
}
