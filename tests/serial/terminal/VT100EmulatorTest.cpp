// The emulator and screen layers: byte scripts in, screen text, cursor and
// cell attributes out.
#include "serial/terminal/SioVT100Emulator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Wraps a VT100 emulator with no owner, feeds it bytes as port input and reads its screen buffer.
struct Screen {
    TSioVT100Emulator Emulator{nullptr};

    explicit Screen(const std::string& bytes = "") { Feed(bytes); }
    void Feed(const std::string& bytes)
    {
        Emulator.ProcessBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), csPort);
    }
    TSioTerminalBuffer& B() { return *Emulator.Buffer(); }
    std::string Line(int row) { return Trimmed(B().GetLineText(row)); }
    // Rows 1 .. n, trailing blanks and trailing empty rows dropped.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int r = 1; r <= B().GetRowCount(); ++r)
            lines.push_back(Line(r));
        // Only trailing empty rows are dropped; empty rows in between stay so that row numbers
        // still line up.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }
};

// Screen lines given by row number; the rows between are empty.
std::vector<std::string> Rows(const std::map<int, std::string>& rows)
{
    // The size comes from the map's last key, so the map must not be empty; for example, {1, 24}
    // gives 24 lines with 22 empty ones between.
    std::vector<std::string> lines(size_t(rows.rbegin()->first));
    for (const auto& [row, text] : rows)
        lines[size_t(row - 1)] = text;
    return lines;
}

struct ScriptCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
    int Row;
    int Col;
};

void ExpectScripts(const std::vector<ScriptCase>& cases)
{
    for (const ScriptCase& c : cases) {
        // Each case runs on a fresh screen, so no mode or region carries over from the one before
        // it.
        Screen s(c.Bytes);
        EXPECT_EQ(s.Lines(), c.Lines) << c.Name;
        EXPECT_EQ(s.B().GetRow(), c.Row) << c.Name;
        EXPECT_EQ(s.B().GetCol(), c.Col) << c.Name;
    }
}

// Rows of 80 letters, 'A' on row 1, 'B' on row 2 ...
std::string Letters(int aRows)
{
    std::string bytes;
    for (int r = 0; r < aRows; ++r)
        bytes += "\x1b[" + std::to_string(r + 1) + ";1H" + std::string(80, char('A' + r));
    return bytes;
}

std::vector<std::string> LetterLines(int aRows)
{
    std::vector<std::string> lines;
    for (int r = 0; r < aRows; ++r)
        lines.push_back(std::string(80, char('A' + r)));
    return lines;
}

TEST(VT100Emulator, ByteScriptsGiveTheExpectedScreen)
{
    // Some worked cases: in "\x1b[2\bC" the backspace runs inside the sequence, taking the cursor
    // from 2 back to 1, then CSI 2 C moves it on to 3; a form feed clears the screen but keeps the
    // cursor, so B lands at column 2; ESC [ 3 g clears every tab stop and ESC H sets one at column
    // 4; line-drawing text reads back as its letters.
    const ScriptCase cases[] = {
        {"plain text and CR LF", "AB\r\nCD", {"AB", "CD"}, 2, 3},
        {"cursor position then text", "\x1b[3;5HX", {"", "", "    X"}, 3, 6},
        {"cursor moves relative", "\x1b[5;5H\x1b[2A\x1b[3D\x1b[1BZ", {"", "", "", " Z"}, 4, 3},
        {"moves stop at the edges", "\x1b[99;99HX\x1b[200D\x1b[200AY",
         Rows({{1, "Y"}, {24, std::string(79, ' ') + "X"}}), 1, 2},
        {"erase to end of line", "ABCDEF\x1b[1;3H\x1b[K", {"AB"}, 1, 3},
        {"erase from start of line", "ABCDEF\x1b[1;3H\x1b[1K", {"   DEF"}, 1, 3},
        {"erase whole line", "ABC\r\nDEF\x1b[1;2H\x1b[2K", {"", "DEF"}, 1, 2},
        {"erase below", "A\r\nB\r\nC\x1b[2;1H\x1b[J", {"A"}, 2, 1},
        {"erase above", "A\r\nB\r\nC\x1b[2;1H\x1b[1J", {"", "", "C"}, 2, 1},
        {"erase screen keeps the cursor", "A\r\nB\x1b[2J", {}, 2, 2},
        {"insert characters", "ABCD\x1b[1;2H\x1b[2@", {"A  BCD"}, 1, 2},
        {"delete characters", "ABCDEF\x1b[1;2H\x1b[2P", {"ADEF"}, 1, 2},
        {"erase characters", "ABCDEF\x1b[1;2H\x1b[3X", {"A   EF"}, 1, 2},
        {"insert lines", "A\r\nB\r\nC\x1b[2;1H\x1b[L", {"A", "", "B", "C"}, 2, 1},
        {"delete lines", "A\r\nB\r\nC\x1b[1;1H\x1b[M", {"B", "C"}, 1, 1},
        {"tabs every eight columns", "\tA\tB", {"        A       B"}, 1, 18},
        {"tab stop set and all cleared", "\x1b[3g\x1b[1;4H\x1bH\r\tX", {"   X"}, 1, 5},
        {"backspace", "AB\bC", {"AC"}, 1, 3},
        {"backspace stops at column 1", "\b\bA", {"A"}, 1, 2},
        {"wrap at the right margin", std::string(80, 'x') + "yz", {std::string(80, 'x'), "yz"}, 2, 3},
        {"no wrap with ?7l", "\x1b[?7l" + std::string(80, 'x') + "yz", {std::string(79, 'x') + "z"}, 1, 80},
        {"80th character leaves a pending wrap", std::string(80, 'q'), {std::string(80, 'q')}, 1, 80},
        {"scroll region confines line feeds",
         "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[4;1H\nX",
         {"1", "3", "4", "X", "5"},
         4,
         2},
        {"reverse index at the region top scrolls down",
         "1\r\n2\r\n3\x1b[1;3r\x1b[1;1H\x1bMT",
         {"T", "1", "2"},
         1,
         2},
        {"region outside the screen is clamped", "\x1b[20;99r\x1b[24;1HA\nB", Rows({{23, "A"}, {24, " B"}}),
         24, 3},
        {"alignment fills with E", "\x1b#8", std::vector<std::string>(24, std::string(80, 'E')), 1, 1},
        {"next line",
         "AB\x1b"
         "EC",
         {"AB", "C"},
         2,
         2},
        {"save and restore cursor",
         "\x1b[5;5H\x1b"
         "7\x1b[1;1HA\x1b"
         "8B",
         {"A", "", "", "", "    B"},
         5,
         6},
        {"reset clears the screen",
         "ABC\x1b"
         "c",
         {},
         1,
         1},
        {"unknown sequences leave no trace", "A\x1b[5zB\x1b#9C", {"ABC"}, 1, 4},
        {"form feed clears the screen", "A\fB", {" B"}, 1, 3},
        {"CAN and SUB ignored",
         "A\x18\x1a"
         "B",
         {"AB"},
         1,
         3},
        {"a control inside a sequence runs", "A\x1b[2\bC", {"A"}, 1, 3},
        {"line drawing set", "\x1b(0lqk\x1b(Bx", {"lqkx"}, 1, 5},
        {"huge parameter is clamped", "\x1b[2147483647B\x1b[2147483647CX",
         Rows({{24, std::string(79, ' ') + "X"}}), 24, 80},
    };
    ExpectScripts(std::vector<ScriptCase>(std::begin(cases), std::end(cases)));
}

TEST(VT100Emulator, SettingTheScrollRegionPlacesTheCursorOnlyWhenItSwitches)
{
    // Setting a region moves the cursor to its top-left only when a region switches on or changes;
    // with relative origin that corner is row 1. A one-row request, or the whole screen with no
    // region before, leaves everything as it was, and a missing bound or 0 means the whole screen.
    ExpectScripts({
        {"the region's top-left", "\x1b[10;20HX\x1b[5;10r", Rows({{10, std::string(19, ' ') + "X"}}), 5, 1},
        {"relative origin: row 1 of the region", "\x1b[?6h\x1b[5;10rX", Rows({{5, "X"}}), 1, 2},
        {"a new region moves to its top", "\x1b[5;10r\x1b[7;7H\x1b[12;20r", {}, 12, 1},
        {"one row changes nothing", "\x1b[3;7HX\x1b[5;5r", Rows({{3, "      X"}}), 3, 8},
        {"one row leaves a region as it was", "\x1b[5;10r\x1b[7;7H\x1b[8;8r", {}, 7, 7},
        {"the whole screen without a region changes nothing", "\x1b[3;7HX\x1b[1;24r", Rows({{3, "      X"}}),
         3, 8},
        {"missing and 0 mean the whole screen", "\x1b[3;7HX\x1b[r\x1b[0;0r", Rows({{3, "      X"}}), 3, 8},
        {"the whole screen switches a region off and homes", "\x1b[5;10r\x1b[7;3H\x1b[r", {}, 1, 1},
        // Ordered, then sized (30 to 40 is ten rows), then clamped: one row
        // at the bottom, so a line feed there clears only that row.
        {"below the screen: a one-row region at the bottom", "TOP\x1b[30;40rA\nB",
         Rows({{1, "TOP"}, {24, " B"}}), 24, 3},
        {"reversed the same", "TOP\x1b[40;30rA\nB", Rows({{1, "TOP"}, {24, " B"}}), 24, 3},
        {"line feeds stay inside", "\x1b[20;99r\x1b[20;1HTOP\x1b[24;1H\n\n\n\n\nX", Rows({{24, "X"}}), 24, 2},
    });
}

TEST(VT100Emulator, ACountGivenAsZeroIsZero)
{
    const std::string abcd = "ABCD\r\nEFGH\r\nIJKL\x1b[2;2H";
    const std::vector<std::string> same = {"ABCD", "EFGH", "IJKL"};
    // An explicit 0 count does nothing, while a missing count defaults to 1, for example one row
    // up from 2,2; two empty arguments make the left move refused entirely.
    ExpectScripts({
        {"up 0", abcd + "\x1b[0A", same, 2, 2},
        {"down 0", abcd + "\x1b[0B", same, 2, 2},
        {"right 0", abcd + "\x1b[0C", same, 2, 2},
        {"left 0", abcd + "\x1b[0D", same, 2, 2},
        {"insert 0 characters", abcd + "\x1b[0@", same, 2, 2},
        {"delete 0 characters", abcd + "\x1b[0P", same, 2, 2},
        {"erase 0 characters", abcd + "\x1b[0X", same, 2, 2},
        {"insert 0 lines", abcd + "\x1b[0L", same, 2, 2},
        {"delete 0 lines", abcd + "\x1b[0M", same, 2, 2},
        // A missing count still takes the default, 1.
        {"up, missing", abcd + "\x1b[A", same, 1, 2},
        {"left, two empty arguments: refused", abcd + "\x1b[;D", same, 2, 2},
        {"delete characters, missing", abcd + "\x1b[P", {"ABCD", "EGH", "IJKL"}, 2, 2},
        {"erase characters, missing", abcd + "\x1b[X", {"ABCD", "E GH", "IJKL"}, 2, 2},
        {"delete lines, missing", abcd + "\x1b[M", {"ABCD", "IJKL"}, 2, 2},
    });
}

TEST(VT100Emulator, HugeParametersAreClampedWithoutOverflow)
{
    const std::string big = "2147483647";
    const std::string abc = "ABCDEF\r\nGHIJKL\r\nMNOPQR\x1b[2;3H";
    // Counts up to INT32_MAX are clamped without overflow: inserting or erasing clears to the end
    // of the row, leaving "GH", and inserting or deleting lines clears everything from row 2 down.
    // 2147483648 is beyond the parser's range, so that sequence is refused.
    ExpectScripts({
        {"cursor address far off", "\x1b[" + big + ";" + big + "HX", Rows({{24, std::string(79, ' ') + "X"}}),
         24, 80},
        {"moves far off", "\x1b[12;40H\x1b[" + big + "A\x1b[" + big + "DX", {"X"}, 1, 2},
        {"insert characters", abc + "\x1b[" + big + "@", {"ABCDEF", "GH", "MNOPQR"}, 2, 3},
        {"delete characters", abc + "\x1b[" + big + "P", {"ABCDEF", "GH", "MNOPQR"}, 2, 3},
        {"erase characters", abc + "\x1b[" + big + "X", {"ABCDEF", "GH"}, 2, 3},
        {"insert lines", abc + "\x1b[" + big + "L", {"ABCDEF"}, 2, 3},
        {"delete lines", abc + "\x1b[" + big + "M", {"ABCDEF"}, 2, 3},
        {"region of one huge row", "\x1b[3;3H\x1b[" + big + ";" + big + "r", {}, 3, 3},
        {"region to a huge row", "\x1b[3;3H\x1b[2;" + big + "r", {}, 2, 1},
        {"beyond the parser's range: refused", "\x1b[3;3H\x1b[2147483648A", {}, 3, 3},
        // Relative origin counts from the region's top.
        {"relative, far off", "\x1b[5;10r\x1b[?6h\x1b[" + big + ";" + big + "HX",
         Rows({{24, std::string(79, ' ') + "X"}}), 20, 80},
    });
}

TEST(VT100Emulator, RelativeOriginRowsClampToTheScreenNotTheRegion)
{
    // Relative rows are added to the region's top and clamped to the screen: 7 is absolute row 11,
    // below the region; 99 clamps to 24, which reads back as 24 - 5 + 1 = 20; and 0 counts as 1.
    ExpectScripts({
        {"inside the region", "\x1b[5;10r\x1b[?6h\x1b[1;1HA\x1b[6;2HB", Rows({{5, "A"}, {10, " B"}}), 6, 3},
        {"below the region, on the screen", "\x1b[5;10r\x1b[?6h\x1b[7;1HC", Rows({{11, "C"}}), 7, 2},
        {"beyond the screen", "\x1b[5;10r\x1b[?6h\x1b[99;1HD", Rows({{24, "D"}}), 20, 2},
        {"row 0 is row 1", "\x1b[5;10r\x1b[?6h\x1b[0;0HE", Rows({{5, "E"}}), 1, 2},
    });
}

TEST(VT100Emulator, EraseCharactersClearsAsManyAsAskedUpToTheRegionEnd)
{
    std::vector<std::string> spanning = LetterLines(8);
    spanning[1] = std::string(74, 'B');
    // 300 cells from 2,75 leave 74 'B's, clear rows 3-5 and blank the first 54 cells of row 6.
    spanning[2] = spanning[3] = spanning[4] = "";
    spanning[5] = std::string(54, ' ') + std::string(26, 'F');
    std::vector<std::string> inRegion = LetterLines(8);
    // The 3-5 region stops the erase at row 5, so row 4 keeps its first 9 'D's.
    inRegion[3] = std::string(9, 'D');
    inRegion[4] = "";
    ExpectScripts({
        // 6 + 80 + 80 + 80 + 54 cells: more than 200, so over four rows.
        {"over several rows", Letters(8) + "\x1b[2;75H\x1b[300X", spanning, 2, 75},
        {"to the region's end", Letters(8) + "\x1b[3;5r\x1b[4;10H\x1b[1000X", inRegion, 4, 10},
        {"to the screen's end", Letters(3) + "\x1b[2;1H\x1b[99999X", {std::string(80, 'A')}, 2, 1},
    });
}

TEST(VT100Emulator, DoubleSizeMarksTheCursorRowWithARegionSet)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        int Row; // absolute
        TSioVT100LineAttr Attr;
    };
    const Case cases[] = {
        {"no region", "\x1b[7;1H\x1b#6", 7, ltDblWidth},
        {"region, absolute", "\x1b[5;10r\x1b[7;1H\x1b#6", 7, ltDblWidth},
        {"region, top half", "\x1b[5;10r\x1b[9;1H\x1b#3", 9, ltDblHeightTop},
        {"region, bottom half", "\x1b[5;10r\x1b[20;1H\x1b#4", 20, ltDblHeightBottom},
        {"region, relative", "\x1b[5;10r\x1b[?6h\x1b[3;1H\x1b#6", 7, ltDblWidth},
        {"relative, no region", "\x1b[?6h\x1b[3;1H\x1b#3", 3, ltDblHeightTop},
    };
    for (const Case& c : cases) {
        Screen s(c.Bytes);
        for (int r = 1; r <= 24; ++r)
            EXPECT_EQ(s.Emulator.LineAttr(r), r == c.Row ? c.Attr : ltNormal) << c.Name << ", row " << r;
    }
}

TEST(VT100Emulator, LongRenditionListsAreApplied)
{
    // 30000 arguments, the most a rendition takes: the last ones win.
    std::string list;
    // 29997 alternating 7s and 27s, ending on 7, plus "1;31;44" make 30000 arguments, so reverse
    // and bold are both left on when A is written.
    for (int i = 0; i < 29997; ++i)
        list += i % 2 ? "27;" : "7;";
    Screen s("\x1b[" + list + "1;31;44mA");
    EXPECT_EQ(s.B().GetCellAttrs(1, 1), CharAttr(tcaBold) | CharAttr(tcaReverse));
    EXPECT_EQ(s.B().GetCellForeColor(1, 1), 0x000080u);
    EXPECT_EQ(s.B().GetCellBackColor(1, 1), 0x800000u);
    EXPECT_EQ(s.B().GetCol(), 2);

    // One more is refused whole, and what follows is written plainly.
    Screen over("\x1b[" + list + "1;1;31;44mA");
    EXPECT_EQ(over.B().GetCellAttrs(1, 1), 0);
    EXPECT_EQ(over.B().GetCellForeColor(1, 1), SioSilver);
    EXPECT_EQ(over.Line(1), "A");
}

TEST(VT100Emulator, AttributesAndColoursReachTheCells)
{
    // Each group overrides the one before it: 0 clears everything, 27 and 25 clear reverse and
    // blink while 8 sets invisible, and 22, 24 and 28 clear bold, underline and invisible; C still
    // blinks, so HasBlinkingText is true.
    Screen s("\x1b[1;4;31;42mA\x1b[0mB\x1b[7;5mC\x1b[27;25;8mD\x1b[22;24;28;37;40mE");
    TSioTerminalBuffer& b = s.B();
    EXPECT_EQ(b.GetCellAttrs(1, 1), CharAttr(tcaBold) | CharAttr(tcaUnderline));
    EXPECT_EQ(b.GetCellForeColor(1, 1), 0x000080u); // maroon
    EXPECT_EQ(b.GetCellBackColor(1, 1), 0x008000u); // green
    EXPECT_EQ(b.GetCellAttrs(1, 2), 0);
    EXPECT_EQ(b.GetCellForeColor(1, 2), SioSilver);
    EXPECT_EQ(b.GetCellBackColor(1, 2), SioBlack);
    EXPECT_EQ(b.GetCellAttrs(1, 3), CharAttr(tcaReverse) | CharAttr(tcaBlink));
    EXPECT_EQ(b.GetCellAttrs(1, 4), CharAttr(tcaInvisible));
    EXPECT_EQ(b.GetCellAttrs(1, 5), 0);
    EXPECT_EQ(b.GetCellForeColor(1, 5), 0xC0C0C0u);
    EXPECT_TRUE(s.Emulator.HasBlinkingText());
}

TEST(VT100Emulator, ErasedCellsTakeTheCurrentBackground)
{
    // The erase fills every cell with the background current at that moment, so cells keep it
    // after the reset, while A takes the reset background.
    Screen s("\x1b[44m\x1b[2J\x1b[1;1H\x1b[0mA");
    EXPECT_EQ(s.B().GetCellBackColor(1, 1), SioBlack);
    EXPECT_EQ(s.B().GetCellBackColor(1, 2), 0x800000u); // navy, from the erase
    EXPECT_EQ(s.B().GetCellBackColor(24, 80), 0x800000u);
}

TEST(VT100Emulator, CharacterSetsAreRecordedPerCellAndShiftSelects)
{
    // ESC ) 0 puts the line set, recorded as 2, into G1; 'a' is written from G0 as set 0; SO
    // shifts to G1 for the first 'q' and SI shifts back for the second; ESC ( A puts set 1 into G0
    // for the '#'.
    Screen s("\x1b)0a\x0eq\x0fq\x1b(A#");
    TSioTerminalBuffer& b = s.B();
    EXPECT_EQ(b.GetCellCharSet(1, 1), 0);
    EXPECT_EQ(b.GetCellCharSet(1, 2), 2);
    EXPECT_EQ(b.GetCellCharSet(1, 3), 0);
    EXPECT_EQ(b.GetCellCharSet(1, 4), 1);
    EXPECT_TRUE(!s.Emulator.ShiftedOut());
    EXPECT_EQ(s.Emulator.G0(), 1);
    EXPECT_EQ(s.Emulator.G1(), 2);
}

TEST(VT100Emulator, PCLineDrawingBytesDrawFromTheLineSet)
{
    // PC box-drawing bytes are turned into line-set letters stored with set 2; with
    // DisplayUpperASCII on, the byte is stored as it is.
    Screen s(std::string("\xDA\xC4\xBF\x80"));
    EXPECT_EQ(s.Line(1), "lqk");
    EXPECT_EQ(s.B().GetCellCharSet(1, 1), 2);
    s.Emulator.DisplayUpperASCII = true;
    s.Feed("\x1b[2;1H\xC4");
    EXPECT_EQ(s.B().GetCellChar(2, 1), char(0xC4));
}

TEST(VT100Emulator, ModesFollowSetAndReset)
{
    // Mode sequences in order: cursor keys application, keypad application, insert, new line,
    // auto-repeat off, reverse screen, relative origin (the buffer's UseAbsAddress goes off), and
    // 132 columns. ESC c resets them, ?2l enters the mode where ANSIMode is false, and ESC <
    // leaves it.
    Screen s("\x1b[?1h\x1b=\x1b[4h\x1b[20h\x1b[?8l\x1b[?5h\x1b[?6h\x1b[?3h");
    EXPECT_TRUE(s.Emulator.CursorKeysApp());
    EXPECT_TRUE(s.Emulator.KeypadApp());
    EXPECT_TRUE(s.B().UseInsertMode);
    EXPECT_TRUE(s.B().UseNewLineMode);
    EXPECT_FALSE(s.Emulator.AutoRepeat());
    EXPECT_TRUE(s.Emulator.ReverseScreen());
    EXPECT_TRUE(s.Emulator.RelativeOrigin());
    EXPECT_FALSE(s.B().UseAbsAddress);
    EXPECT_EQ(s.B().GetColCount(), 132);
    s.Feed("\x1b"
           "c");
    EXPECT_FALSE(s.Emulator.CursorKeysApp());
    EXPECT_FALSE(s.B().UseInsertMode);
    EXPECT_TRUE(s.B().UseAbsAddress);
    EXPECT_EQ(s.B().GetColCount(), 80);
    s.Feed("\x1b[?2l");
    EXPECT_FALSE(s.Emulator.ANSIMode());
    s.Feed("\x1b<");
    EXPECT_TRUE(s.Emulator.ANSIMode());
}

TEST(VT100Emulator, DoubleWidthAndHeightMarkTheRow)
{
    // ESC #5 sets row 4 back to normal after its #6, and a line feed at the bottom carries row 1's
    // mark into scroll-back row 0.
    Screen s("\x1b#3\r\n\x1b#4\r\n\x1b#6\r\n\x1b#6\x1b#5");
    EXPECT_EQ(s.Emulator.LineAttr(1), ltDblHeightTop);
    EXPECT_EQ(s.Emulator.LineAttr(2), ltDblHeightBottom);
    EXPECT_EQ(s.Emulator.LineAttr(3), ltDblWidth);
    EXPECT_EQ(s.Emulator.LineAttr(4), ltNormal);
    // A line feed at the bottom scrolls the marks with the rows.
    s.Feed("\x1b[24;1H\n");
    EXPECT_EQ(s.Emulator.LineAttr(0), ltDblHeightTop);
}

TEST(VT100Emulator, LEDs)
{
    // Arguments 1 and 3 set bits 0 and 2, giving 0x5; 0 clears them all.
    Screen s("\x1b[1;3q");
    EXPECT_EQ(s.Emulator.LEDs(), 0x5);
    s.Feed("\x1b[0q");
    EXPECT_EQ(s.Emulator.LEDs(), 0);
}

// A terminal that records what the emulator sends to the port.
class RecordingHost : public TSioTerminalHost {
public:
    std::string Sent;
    bool Serves = true;
    bool HalfDuplex = false;
    TSioTerminalEmulator* Link = nullptr;

    bool GetHalfDuplex() const override { return HalfDuplex; }
    bool PortOpen() const override { return true; }
    bool PortServesThis() const override { return Serves; }
    void PortPutChar(char c) override { Sent += c; }
    void PortPutString(const std::string& s) override { Sent += s; }
    TSioColor GetColor() const override { return SioBlack; }
    void SetColor(TSioColor) override {}
    TSioColor GetFontColor() const override { return SioSilver; }
    void SetFontColor(TSioColor) override {}
    void SetCursorType(TSioCursorType) override {}
    void SetColumns(int) override {}
    void Repaint() override {}
    void Beep() override {}
    void EmulatorCursorMoved(int, int) override {}
    void SetEmulatorLink(TSioTerminalEmulator* e) override { Link = e; }
    TSioTerminalEmulator* GetEmulatorLink() const override { return Link; }
    TSioTerminalView GetView() const override { return {}; }
    bool PortLine(int& baud, int& parity, int& bits) const override
    {
        baud = 9600;
        parity = 2;
        bits = 7;
        return true;
    }
};

TEST(VT100Emulator, AnswersGoToThePortOnlyWhenItServesTheTerminal)
{
    RecordingHost host;
    Screen s;
    s.Emulator.teSetTerminal(&host);
    EXPECT_EQ(host.Link, &s.Emulator);
    // Replies in order: the cursor position 3;7, the status report, device attributes, the
    // parameters report, then the answerback text sent in answer to ENQ (0x05).
    s.Feed("\x1b[3;7H\x1b[6n\x1b[5n\x1b[c\x1b[x\x05");
    EXPECT_EQ(host.Sent, "\x1b[3;7R\x1b[0n\x1b[?1;0c\x1b[2;5;2;112;112;1;0xKIVOterm");
    host.Sent.clear();
    host.Serves = false;
    // While the port does not serve this terminal, requests are still parsed but nothing is sent.
    s.Feed("\x1b[6n\x05");
    EXPECT_EQ(host.Sent, "");
    s.Emulator.teSetTerminal(nullptr);
    EXPECT_EQ(host.Link, nullptr);
}

TEST(VT100Emulator, KeysFollowTheMapAndTheModes)
{
    RecordingHost host;
    Screen s;
    s.Emulator.teSetTerminal(&host);
    // Returns what was sent together with the code after KeyDown, which sets the code to 0 once it
    // has handled the key.
    auto key = [&](uint16_t code, uint32_t shift = 0) {
        host.Sent.clear();
        s.Emulator.KeyDown(code, shift);
        return std::make_pair(host.Sent, code);
    };
    EXPECT_EQ(key(0x25), std::make_pair(std::string("\x1b[D"), uint16_t(0)));
    // Cursor keys in application mode switch to the ESC O form; the keypad still sends digits
    // until ESC = puts it in application mode, too.
    s.Feed("\x1b[?1h");
    EXPECT_EQ(key(0x25).first, "\x1bOD");
    EXPECT_EQ(key(0x60).first, "0");
    s.Feed("\x1b=");
    EXPECT_EQ(key(0x60).first, "\x1bOp");
    EXPECT_EQ(key(0x70).first, "\x1bOP");
    // In the mode entered by ?2l the sequences drop the bracket, as ESC C and ESC ? p show; after
    // ESC <, Backspace sends DEL.
    s.Feed("\x1b[?2l");
    EXPECT_EQ(key(0x27).first, "\x1b"
                               "C");
    EXPECT_EQ(key(0x60).first, "\x1b?p");
    s.Feed("\x1b<");
    EXPECT_EQ(key(0x08).first, "\x7f");
    // An unmapped key is left to the default handling.
    EXPECT_EQ(key(0x41), std::make_pair(std::string(), uint16_t(0x41)));
    // Repeats are dropped while auto-repeat is off.
    s.Feed("\x1b[?8l");
    // The repeat bit marks an auto-repeated key; it is swallowed with nothing sent and the code
    // cleared.
    EXPECT_EQ(key(0x25 | SioKeyRepeatBit), std::make_pair(std::string(), uint16_t(0)));
    s.Emulator.teSetTerminal(nullptr);
}

TEST(VT100Emulator, HalfDuplexEchoesTypedCharactersButNotEscapeSequences)
{
    RecordingHost host;
    host.HalfDuplex = true;
    Screen s;
    s.Emulator.teSetTerminal(&host);
    char c = 'h';
    // In half duplex the typed character is echoed onto the screen, but the escape sequence from
    // the arrow key is only sent, so row 1 reads just "h".
    s.Emulator.KeyPress(c);
    uint16_t left = 0x25;
    s.Emulator.KeyDown(left, 0);
    EXPECT_EQ(host.Sent, "h\x1b[D");
    EXPECT_EQ(s.Line(1), "h");
    s.Emulator.teSetTerminal(nullptr);
}

TEST(VT100Emulator, ProcessCharHandlerReplacesBytes)
{
    Screen s;
    // Setting replace substitutes text for the byte, and clearing it drops the byte.
    s.Emulator.OnProcessChar = [](TSioTerminalEmulator*, char c, std::string& replace, TSioEmuCommandList&,
                                  TSioCharSource) {
        if (c == 'x')
            replace = "[ex]";
        else if (c == 'y')
            replace.clear();
    };
    s.Feed("axbyc");
    EXPECT_EQ(s.Line(1), "a[ex]bc");
}

TEST(VT100Emulator, TextRunsGiveTheSameScreenAsByteByByte)
{
    // Fragments of every kind, in an order drawn from a fixed seed: plain
    // text (short, to the margin, wrapping), controls, controls inside
    // sequences, high bytes, modes that change how text is written.
    const std::vector<std::string> fragments = {"hello",
                                                std::string(79, 'w'),
                                                std::string(80, 'x'),
                                                std::string(170, 'y'),
                                                "\r\n",
                                                "\n",
                                                "\b",
                                                "\t",
                                                "\x1b[1;31m",
                                                "\x1b[0m",
                                                "\x1b[5;70H",
                                                "\x1b[24;75H",
                                                "\x1b[4h",
                                                "\x1b[4l",
                                                "\x1b[?7l",
                                                "\x1b[?7h",
                                                "\x1b[3;20r",
                                                "\x1b[r",
                                                "\x1b[2\r0C",
                                                "\xC4\xB3\xDA",
                                                "\x1b(0lqk\x1b(B",
                                                "\x1b[K",
                                                "\x1b[2@",
                                                "\x1bM",
                                                "\x1b[?6h",
                                                "\x1b[?6l",
                                                "\x1b[20h",
                                                "\x1b[20l",
                                                "\x0e\x1b)0ab\x0f"};
    std::string script;
    // A fixed-seed linear congruential step picks each fragment from the higher bits, so the
    // 3000-fragment script is the same on every run.
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        script += fragments[(seed >> 16) % fragments.size()];
    }
    Screen fast, slow;
    // This empty handler, set only on slow, is the one difference between the two screens, and the
    // two must stay identical.
    slow.Emulator.OnProcessChar = [](TSioTerminalEmulator*, char, std::string&, TSioEmuCommandList&,
                                     TSioCharSource) {};
    // The script goes in 1000-byte slices, so sequences and text runs are cut across Feed calls;
    // the screens are compared after each slice, scroll-back rows included.
    for (size_t at = 0; at < script.size(); at += 1000) {
        fast.Feed(script.substr(at, 1000));
        slow.Feed(script.substr(at, 1000));
        ASSERT_EQ(fast.B().GetRow(), slow.B().GetRow()) << at;
        ASSERT_EQ(fast.B().GetCol(), slow.B().GetCol()) << at;
        ASSERT_EQ(fast.B().GetPendingWrap(), slow.B().GetPendingWrap()) << at;
        for (int r = -5; r <= 24; ++r) {
            ASSERT_EQ(fast.B().GetLineText(r), slow.B().GetLineText(r)) << at << ", row " << r;
            for (int c = 1; c <= 80; ++c) {
                ASSERT_EQ(fast.B().GetCellAttrs(r, c), slow.B().GetCellAttrs(r, c))
                    << at << ", " << r << "," << c;
                ASSERT_EQ(fast.B().GetCellForeColor(r, c), slow.B().GetCellForeColor(r, c)) << at;
                ASSERT_EQ(fast.B().GetCellCharSet(r, c), slow.B().GetCellCharSet(r, c)) << at;
            }
        }
    }
}

} // namespace
