// Keyboard and character-set maps: tables, images, text files and the
// compiled-in resources.
#include "serial/terminal/SioCharSetMapping.h"
#include "serial/terminal/SioKeyboardMapping.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

// Both paths point into the source tree: one to the map text sources and one to the compiled
// resource images.
const std::string MapSources = testsupport::SourcePath("serial/terminal/maps/");
const std::string MapResources = testsupport::SourcePath("resources/rcdata/");

// The compiled-in maps are made from the text sources; with
// VARNIMO_WRITE_MAPS set this test writes them anew.
TEST(SioMaps, ResourcesMatchTheirTextSources)
{
    TSioKeyboardMapping keys;
    // The text sources are parsed into tables; when the variable is set, those tables are written
    // out as the binary images the resources come from.
    ASSERT_TRUE(keys.LoadFromTextFile(MapSources + "SIOVT100KEYMAP.txt"));
    TSioCharSetMapping sets;
    ASSERT_TRUE(sets.LoadFromTextFile(MapSources + "SIOVT100CHARSET.txt"));
    if (std::getenv("VARNIMO_WRITE_MAPS")) {
        ASSERT_TRUE(keys.StoreToBinFile(MapResources + "SIOVT100KEYMAP.bin"));
        ASSERT_TRUE(sets.StoreToBinFile(MapResources + "SIOVT100CHARSET.bin"));
    }
    TSioKeyboardMapping keyRes;
    // LoadFromRes(0, name) loads the compiled-in image of that name.
    ASSERT_TRUE(keyRes.LoadFromRes(0, "SIOVT100KEYMAP"));
    TSioCharSetMapping setRes;
    ASSERT_TRUE(setRes.LoadFromRes(0, "SIOVT100CHARSET"));
    // Loading reverses each chain, so a second store compares like with like.
    TSioKeyboardMapping keys2;
    // keys goes through one binary round trip, so its chain order matches that of the resource
    // before the two images are compared.
    ASSERT_TRUE(keys2.LoadFromBinary(keys.StoreToBinary()));
    EXPECT_EQ(keyRes.StoreToBinary(), keys2.StoreToBinary());
    TSioCharSetMapping sets2;
    ASSERT_TRUE(sets2.LoadFromBinary(sets.StoreToBinary()));
    EXPECT_EQ(setRes.StoreToBinary(), sets2.StoreToBinary());
}

TEST(SioMaps, KeyboardLayers)
{
    TSioKeyboardMapping keys;
    ASSERT_TRUE(keys.LoadFromRes(0, "SIOVT100KEYMAP"));
    std::string v;
    // Lookups go through layers: a key written as a hex escape gives a VK name, a VK name (a shift
    // prefix is allowed) gives a DEC name, and a DEC name gives the escape sequence.
    EXPECT_TRUE(keys.Get("\\x25", v));
    EXPECT_EQ(v, "VK_LEFT");
    EXPECT_TRUE(keys.Get("VK_NUMPAD0", v));
    EXPECT_EQ(v, "DEC_KP0k");
    EXPECT_TRUE(keys.Get("shift+VK_EXECUTE", v));
    EXPECT_EQ(v, "DEC_LF");
    EXPECT_TRUE(keys.Get("DEC_LEFT2", v));
    EXPECT_EQ(v, "\\eOD");
    EXPECT_TRUE(keys.Get("DEC_RIGHT0", v));
    EXPECT_EQ(v, "\\eC");
    // A miss returns false and also clears the output string.
    EXPECT_FALSE(keys.Get("nothing", v));
    EXPECT_EQ(v, "");
    // Adding VK_BACK to the loaded map is refused.
    EXPECT_FALSE(keys.Add("VK_BACK", "x"));
}

TEST(SioMaps, CharSetRangesAndDrawScripts)
{
    TSioCharSetMapping map;
    EXPECT_TRUE(map.Add("S", 'b', 'b', "F", 1));
    // A range that overlaps one already in the same set is refused: 'a' to 'c' covers 'b', so the
    // count stays 1.
    EXPECT_FALSE(map.Add("S", 'a', 'c', "F", 10));
    EXPECT_EQ(map.Count(), 1);

    TSioCharSetMapping res;
    ASSERT_TRUE(res.LoadFromRes(0, "SIOVT100CHARSET"));
    // GenerateDrawScript splits the text into runs that share a font: all of "lqk" forms one
    // Terminal run, while 'B' in "aBx" gets its own "<Default>" run.
    res.GenerateDrawScript("VT100-linedraw", "lqk");
    std::string font, glyphs;
    ASSERT_TRUE(res.GetNextDrawCommand(font, glyphs));
    EXPECT_EQ(font, "Terminal");
    EXPECT_EQ(glyphs, "\xDA\xC4\xBF");
    EXPECT_FALSE(res.GetNextDrawCommand(font, glyphs));

    res.GenerateDrawScript("VT100-linedraw", "aBx");
    ASSERT_TRUE(res.GetNextDrawCommand(font, glyphs));
    EXPECT_EQ(font, "Terminal");
    EXPECT_EQ(glyphs, "\xB1");
    ASSERT_TRUE(res.GetNextDrawCommand(font, glyphs));
    EXPECT_EQ(font, "<Default>");
    EXPECT_EQ(glyphs, "B");
    ASSERT_TRUE(res.GetNextDrawCommand(font, glyphs));
    EXPECT_EQ(glyphs, "\xB3");

    res.GenerateDrawScript("VT100-UK", "#1");
    ASSERT_TRUE(res.GetNextDrawCommand(font, glyphs));
    // In the UK set, "#" and "1" come out together in a single draw command.
    EXPECT_EQ(glyphs, "\xA3"
                      "1");

    std::vector<std::string> fonts;
    res.GetFontNames(fonts);
    // The loaded sets use two distinct font names between them.
    EXPECT_EQ(fonts.size(), 2u);
}

TEST(SioMaps, BrokenImagesLeaveTheTableEmpty)
{
    TSioKeyboardMapping keys;
    ASSERT_TRUE(keys.Add("a", "b"));
    std::vector<uint8_t> good = keys.StoreToBinary();
    struct Case {
        const char* Name;
        std::vector<uint8_t> Image;
    };
    // Each case damages the good image in one place: byte 0, the count in bytes 4 and 5, or the
    // first key's length in byte 8; the image is also cut short or left empty.
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> liesAboutCount = good;
    liesAboutCount[4] = 0xFF;
    liesAboutCount[5] = 0xFF;
    std::vector<uint8_t> longLength = good;
    longLength[8] = 200; // a key of 200 characters in a 63-character field
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 10);
    const Case cases[] = {{"bad magic", badMagic},
                          {"count beyond the data", liesAboutCount},
                          {"over-long string", longLength},
                          {"truncated", truncated},
                          {"empty", {}}};
    // Each map starts with one entry, so a count of 0 afterwards shows that a failed load clears
    // the table rather than keeping old entries.
    for (const Case& c : cases) {
        TSioKeyboardMapping m;
        m.Add("x", "y");
        EXPECT_FALSE(m.LoadFromBinary(c.Image)) << c.Name;
        EXPECT_EQ(m.Count(), 0) << c.Name;
        TSioCharSetMapping s;
        // The character-set loader rejects the same damaged images.
        EXPECT_FALSE(s.LoadFromBinary(c.Image)) << c.Name;
    }
    TSioKeyboardMapping m;
    EXPECT_TRUE(m.LoadFromBinary(good));
    EXPECT_EQ(m.Count(), 1);
}

TEST(SioMaps, TextFilesSkipCommentsAndBadLines)
{
    QTemporaryDir dir;
    std::string keyFile = dir.filePath("keys.txt").toStdString();
    // The comment, the blank line and the one-word line are skipped, while trailing spaces and a
    // third word still let a line count, giving 2 entries.
    std::ofstream(keyFile) << "* comment\n\nK1 V1   \nlonely\nK2 V2 extra\n";
    TSioKeyboardMapping keys;
    ASSERT_TRUE(keys.LoadFromTextFile(keyFile));
    EXPECT_EQ(keys.Count(), 2);
    std::string setFile = dir.filePath("sets.txt").toStdString();
    std::ofstream(setFile) << "'My Set' a c \"Some Font\" \\x41\n"
                              "S \"unterminated a a F a\n"
                              "S '' a F a\n"
                              "S ab b F a\n"
                              "S \\x7e \\x7E F \\x20\n";
    TSioCharSetMapping sets;
    ASSERT_TRUE(sets.LoadFromTextFile(setFile));
    EXPECT_EQ(sets.Count(), 4);
    std::string font;
    uint8_t glyph = 0;
    // 'a' to 'c' maps from \x41 upward, so 'c', two past 'a', gives 'C'; the hex escapes are read
    // in either case, so '~' maps to ' '.
    ASSERT_TRUE(sets.Find("My Set", 'c', font, glyph));
    EXPECT_EQ(font, "Some Font");
    EXPECT_EQ(glyph, 'C');
    ASSERT_TRUE(sets.Find("S", '~', font, glyph));
    EXPECT_EQ(glyph, ' ');
}

} // namespace
