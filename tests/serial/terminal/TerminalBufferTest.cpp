// The screen buffer alone: wrap, scroll-back, regions, geometry, rendition
// and the changed region.
#include "serial/terminal/SioTerminalBuffer.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

// Trailing blanks are removed because GetLineText pads every row to the full width.
std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(TerminalBuffer, WrapWaitsForTheNextCharacter)
{
    // With the default delayed wrap, the 80th character leaves the cursor on column 80 with a
    // pending wrap; only the next printable wraps, so 'b' lands at 2,1 and the cursor moves to
    // 2,2.
    TSioTerminalBuffer b(false);
    b.WriteString(std::string(80, 'a'));
    EXPECT_EQ(b.GetCol(), 80);
    EXPECT_EQ(b.GetRow(), 1);
    EXPECT_TRUE(b.GetPendingWrap());
    b.WriteChar('b');
    EXPECT_EQ(b.GetCellChar(2, 1), 'b');
    EXPECT_EQ(b.GetRow(), 2);
    EXPECT_EQ(b.GetCol(), 2);

    TSioTerminalBuffer now(false);
    // Without the delay the 80th character wraps at once, leaving the cursor at 2,1 with nothing
    // yet written there.
    now.UseAutoWrapDelay = false;
    now.WriteString(std::string(80, 'a'));
    EXPECT_EQ(now.GetRow(), 2);
    EXPECT_EQ(now.GetCol(), 1);

    TSioTerminalBuffer never(false);
    never.UseAutoWrapDelay = false;
    // With wrapping off, each character past the margin overwrites column 80, so of "xyz" only the
    // last, 'z', remains and the row stays 1.
    never.UseAutoWrap = false;
    never.WriteString(std::string(79, 'a') + "xyz");
    EXPECT_EQ(never.GetRow(), 1);
    EXPECT_EQ(never.GetCellChar(1, 80), 'z');
}

TEST(TerminalBuffer, LineFeedAtTheBottomPushesTheTopRowIntoScrollBack)
{
    TSioTerminalBuffer b(false);
    b.WriteString("top");
    b.SetBackColor(0x123456);
    // A line feed on row 24 scrolls the whole screen: row 1 becomes scroll-back row 0, the empty
    // row 2 becomes row 1, and the new bottom row takes the current background 0x123456.
    b.SetCursorPosition(24, 1);
    b.DoLineFeed();
    EXPECT_EQ(Trimmed(b.GetLineText(0)), "top");
    EXPECT_EQ(Trimmed(b.GetLineText(1)), "");
    EXPECT_EQ(b.GetCellBackColor(24, 40), 0x123456u);
    EXPECT_EQ(b.GetRow(), 24);
}

TEST(TerminalBuffer, ScrollRegionConfinesScrolling)
{
    TSioTerminalBuffer b(false);
    // Rows 1 to 24 get 'A' to 'X' in column 1, so each row's letter shows where it moved.
    for (int r = 1; r <= 24; ++r) {
        b.SetCursorPosition(r, 1);
        b.WriteChar(char('A' + r - 1));
    }
    // Switching a region on moves the cursor to its top-left, 5,1.
    b.SetScrollRegion(5, 10);
    EXPECT_TRUE(b.GetUseScrollRegion());
    EXPECT_EQ(b.GetRow(), 5);
    EXPECT_EQ(b.GetCol(), 1);
    b.SetCursorPosition(10, 1);
    // A line feed on the region's last row scrolls rows 5-10 only: 'E' is lost rather than kept in
    // scroll-back (row 0 stays empty), 'F' moves up to 5, row 10 is blanked, and rows 4 and 11
    // keep 'D' and 'K'.
    b.DoLineFeed();
    EXPECT_EQ(b.GetCellChar(4, 1), 'D');
    EXPECT_EQ(b.GetCellChar(5, 1), 'F');
    EXPECT_EQ(b.GetCellChar(10, 1), ' ');
    EXPECT_EQ(b.GetCellChar(11, 1), 'K');
    EXPECT_EQ(Trimmed(b.GetLineText(0)), "");

    TSioTerminalBuffer c(false);
    c.SetCursorPosition(3, 3);
    // A one-row region is not taken, and 1..24 with no region before turns nothing on and leaves
    // the cursor at 3,3.
    c.SetScrollRegion(10, 10);
    EXPECT_FALSE(c.GetUseScrollRegion());
    c.SetScrollRegion(1, 24);
    EXPECT_FALSE(c.GetUseScrollRegion());
    EXPECT_EQ(c.GetRow(), 3);
}

TEST(TerminalBuffer, ScrollRegionTestsItsSizeBeforeClampingToTheScreen)
{
    struct Case {
        int Top, Bottom;
        bool RegionBefore; // rows 5-10 already set
        bool On;
        int OriginRow, Row, Col; // Row and Col absolute
    };
    // The bounds are ordered and sized before they are clamped: 30..40 is ten rows, so it is a
    // region, which then clamps to the single row 24; a one-row request keeps an earlier region;
    // 1..24 switches an earlier region off and homes the cursor; the extreme pair acts as the
    // whole screen.
    const Case cases[] = {
        {5, 10, false, true, 5, 5, 1},    // the region's top-left
        {10, 5, false, true, 5, 5, 1},    // ordered first
        {7, 7, false, false, 1, 3, 3},    // one row: nothing at all
        {7, 7, true, true, 5, 3, 3},      // ... the old region stays
        {1, 24, false, false, 1, 3, 3},   // the whole screen, none before
        {1, 24, true, false, 1, 1, 1},    // ... switching one off homes
        {30, 40, false, true, 24, 24, 1}, // below the screen: one row, 24
        {40, 30, true, true, 24, 24, 1},  //
        {20, 99, false, true, 20, 20, 1}, // reaching below: clamped
        {-5, 3, false, true, 1, 1, 1},    // reaching above: clamped
        {-9, 0, false, true, 1, 1, 1},    // above the screen: one row, 1
        {INT32_MIN, INT32_MAX, false, false, 1, 3, 3},
    };
    for (const Case& c : cases) {
        TSioTerminalBuffer b(false);
        if (c.RegionBefore)
            b.SetScrollRegion(5, 10);
        // The cursor is set first, so a case that leaves it alone reads back as 3,3.
        b.SetCursorPosition(3, 3);
        b.SetScrollRegion(c.Top, c.Bottom);
        std::string name = std::to_string(c.Top) + ".." + std::to_string(c.Bottom);
        EXPECT_EQ(b.GetUseScrollRegion(), c.On) << name;
        // The origin row is the region's top while one is on, 24 for the 30..40 case, and 1
        // otherwise.
        EXPECT_EQ(b.GetOriginRow(), c.OriginRow) << name;
        EXPECT_EQ(b.GetRow(), c.Row) << name;
        EXPECT_EQ(b.GetCol(), c.Col) << name;
    }
}

TEST(TerminalBuffer, RowAndColumnSettersClampToTheArrayWithoutOverflow)
{
    struct Case {
        bool Relative;
        int Row, Col;
        int AbsRow, AbsCol; // where the cursor lands, screen rows from 1
    };
    // Absolute rows clamp to 24 below and to the top of scroll-back, -175 here, above; relative
    // rows count from the region's top, so 1 is 5, 7 is 11 and 0 is 4, and are clamped to the
    // whole array rather than to the region; the extreme values must not overflow.
    const Case cases[] = {
        {false, 99, 99, 24, 80},
        {false, INT32_MAX, INT32_MAX, 24, 80},
        {false, INT32_MIN, INT32_MIN, -175, 1}, // the top of the scroll-back
        {false, -3, 5, -3, 5},                  // rows 0 and below are scroll-back
        // Relative to a region of rows 5-10, but clamped to the array, not
        // to the region.
        {true, 1, 1, 5, 1},
        {true, 6, 1, 10, 1},
        {true, 7, 1, 11, 1},
        {true, 99, 1, 24, 1},
        {true, INT32_MAX, INT32_MAX, 24, 80},
        {true, 0, 1, 4, 1},
        {true, INT32_MIN, 1, -175, 1},
    };
    for (const Case& c : cases) {
        TSioTerminalBuffer b(false);
        b.SetScrollRegion(5, 10);
        // UseAbsAddress off makes SetCursorPosition count from the region's top; it is turned back
        // on before reading so the getters report absolute rows.
        b.UseAbsAddress = !c.Relative;
        b.SetCursorPosition(c.Row, c.Col);
        b.UseAbsAddress = true;
        std::string name =
            std::to_string(c.Row) + "," + std::to_string(c.Col) + (c.Relative ? " relative" : "");
        EXPECT_EQ(b.GetRow(), c.AbsRow) << name;
        EXPECT_EQ(b.GetCol(), c.AbsCol) << name;
    }
}

TEST(TerminalBuffer, EraseCharsRunsOnToTheRegionEnd)
{
    // Returns a fresh buffer with row r filled with 80 copies of letter r; the unique_ptr lets b
    // be replaced by a new filled buffer for each part.
    auto filled = [] {
        auto b = std::make_unique<TSioTerminalBuffer>(false);
        for (int r = 1; r <= 24; ++r) {
            b->SetCursorPosition(r, 1);
            b->WriteString(std::string(80, char('A' + r - 1)));
        }
        return b;
    };
    auto b = filled();
    b->SetCursorPosition(2, 75);
    // From 2,75 the count runs on over rows: 6 cells of row 2, all of rows 3-5, then 54 of row 6,
    // while the cursor stays put.
    b->EraseChars(300); // 6 + 80 + 80 + 80 + 54
    EXPECT_EQ(Trimmed(b->GetLineText(2)), std::string(74, 'B'));
    EXPECT_EQ(Trimmed(b->GetLineText(5)), "");
    EXPECT_EQ(b->GetLineText(6), std::string(54, ' ') + std::string(26, 'F'));
    EXPECT_EQ(b->GetRow(), 2);
    EXPECT_EQ(b->GetCol(), 75);

    b = filled();
    b->SetCursorPosition(20, 3);
    // INT32_MAX stops at the end of the screen without overflowing: row 20 keeps its first two
    // cells, rows 21-24 are cleared, and row 19 is untouched.
    b->EraseChars(INT32_MAX);
    EXPECT_EQ(Trimmed(b->GetLineText(20)), "TT");
    EXPECT_EQ(Trimmed(b->GetLineText(24)), "");
    EXPECT_EQ(b->GetLineText(19), std::string(80, 'S'));

    b = filled();
    b->SetScrollRegion(3, 5);
    b->SetCursorPosition(4, 10);
    // Inside a 3-5 region the erase stops at the region's last row, so row 6 keeps its 'F's.
    b->EraseChars(INT32_MAX);
    EXPECT_EQ(Trimmed(b->GetLineText(4)), std::string(9, 'D'));
    EXPECT_EQ(Trimmed(b->GetLineText(5)), "");
    EXPECT_EQ(b->GetLineText(6), std::string(80, 'F'));

    // Below the region the cursor's own row is still erased.
    b->SetCursorPosition(8, 79);
    // From 8,79 only columns 79 and 80 are cleared; the remaining three do not run onto row 9.
    b->EraseChars(5);
    EXPECT_EQ(b->GetLineText(8), std::string(78, 'H') + "  ");
    EXPECT_EQ(b->GetLineText(9), std::string(80, 'I'));
}

TEST(TerminalBuffer, GeometryLimits)
{
    TSioTerminalBuffer b(false);
    // 300 rows is past the limit and is ignored, while SetSVRowCount(10) also brings GetRowCount
    // down to 10.
    b.SetRowCount(300);
    EXPECT_EQ(b.GetRowCount(), 24);
    b.SetSVRowCount(10);
    EXPECT_EQ(b.GetRowCount(), 10);
    // Sizes of 1 throw and leave the geometry as it was, so columns are still 80.
    EXPECT_THROW(b.SetColCount(1), Exception);
    EXPECT_THROW(b.SetRowCount(1), Exception);
    EXPECT_THROW(b.SetSVRowCount(1), Exception);
    EXPECT_EQ(b.GetColCount(), 80);
    // 300 columns are accepted and the last of them can be addressed and written.
    b.SetColCount(300);
    b.SetCursorPosition(1, 300);
    b.WriteChar('w');
    EXPECT_EQ(b.GetCellChar(1, 300), 'w');
}

TEST(TerminalBuffer, InvalidRectIsTheUnionOnce)
{
    TSioTerminalBuffer b(false);
    TSioRect r;
    // Drains any changed region left over from construction, so only the two writes below count.
    while (b.GetInvalidRect(r)) {
    }
    b.SetCursorPosition(2, 3);
    b.WriteChar('x');
    b.SetCursorPosition(5, 10);
    b.WriteChar('y');
    // The two cells at 2,3 and 5,10 merge into one bounding rectangle, reported once and then
    // cleared; HasDisplayChanged is also false afterwards.
    ASSERT_TRUE(b.GetInvalidRect(r));
    EXPECT_EQ(r.Left, 3);
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.Right, 10);
    EXPECT_EQ(r.Bottom, 5);
    EXPECT_FALSE(b.GetInvalidRect(r));
    EXPECT_FALSE(b.HasDisplayChanged());
}

TEST(TerminalBuffer, EraseScreenKeepsScrollBackAndEraseAllDoesNot)
{
    TSioTerminalBuffer b(false);
    b.WriteString("kept");
    // EraseScreen pushes all 24 rows into scroll-back, so "kept" from row 1 reappears at 1 - 24 =
    // -23; EraseAll clears that too and homes the cursor.
    b.EraseScreen();
    EXPECT_EQ(Trimmed(b.GetLineText(1)), "");
    EXPECT_EQ(Trimmed(b.GetLineText(-23)), "kept");
    b.EraseAll();
    EXPECT_EQ(Trimmed(b.GetLineText(-23)), "");
    EXPECT_EQ(b.GetRow(), 1);
    EXPECT_EQ(b.GetCol(), 1);
}

TEST(TerminalBuffer, DefaultColourChangesRepaintCellsHoldingTheOld)
{
    TSioTerminalBuffer b(false);
    b.SetForeColor(0x00FF00);
    b.WriteChar('g');
    // Changing the default foreground leaves cells written in an explicit colour alone, while the
    // untouched cell at 24,80, which held the old default, now reports the new one.
    b.SetDefForeColor(0x0000FF);
    EXPECT_EQ(b.GetCellForeColor(1, 1), 0x00FF00u);
    b.EraseLine();
    EXPECT_EQ(b.GetCellForeColor(1, 2), 0x00FF00u); // cleared cells take the current colour
    EXPECT_EQ(b.GetCellForeColor(24, 80), 0x0000FFu);
}

TEST(TerminalBuffer, CursorMovedEventCarriesExternalPosition)
{
    TSioTerminalBuffer b(false);
    int row = 0, col = 0;
    // The handler gets the new position in screen terms, here 7,9; HasCursorMoved reports a move
    // once and then resets.
    b.OnCursorMoved = [&](TSioTerminalBuffer*, int r, int c) {
        row = r;
        col = c;
    };
    b.SetCursorPosition(7, 9);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 9);
    EXPECT_TRUE(b.HasCursorMoved());
    EXPECT_FALSE(b.HasCursorMoved());
    b.DoCarriageReturn();
    EXPECT_EQ(col, 1);
}

TEST(TerminalBuffer, TabsAndInsertMode)
{
    TSioTerminalBuffer b(false);
    // Default tab stops fall every eight columns, so a tab from 1 reaches 9 and a back tab returns
    // to 1; from 79 a tab stops at the last column, 80.
    b.DoHorzTab();
    EXPECT_EQ(b.GetCol(), 9);
    b.DoBackHorzTab();
    EXPECT_EQ(b.GetCol(), 1);
    b.SetCol(79);
    b.DoHorzTab();
    EXPECT_EQ(b.GetCol(), 80);
    b.SetCursorPosition(1, 1);
    b.WriteString("ace");
    b.SetCol(2);
    // In insert mode the rest of the row shifts right, so 'b' written at column 2 turns "ace" into
    // "abce".
    b.UseInsertMode = true;
    b.WriteChar('b');
    EXPECT_EQ(Trimmed(b.GetLineText(1)), "abce");
}

// Everything a write leaves behind, to compare two ways of writing.
std::string State(TSioTerminalBuffer& b)
{
    // A trailing "+" marks a pending wrap, which a run write must leave exactly as single writes
    // do.
    std::string s = std::to_string(b.GetRow()) + "," + std::to_string(b.GetCol()) +
                    (b.GetPendingWrap() ? "+" : "") + "\n";
    // Rows from -2 are included so text scrolled into scroll-back is compared as well.
    for (int r = -2; r <= b.GetRowCount(); ++r) {
        s += b.GetLineText(r) + "|";
        for (int c = 1; c <= b.GetColCount(); ++c)
            s += std::to_string(b.GetCellAttrs(r, c)) + std::to_string(b.GetCellForeColor(r, c)) + " ";
        s += "\n";
    }
    TSioRect rect;
    // Reading the changed region also clears it; it is added only when there is one.
    if (b.GetInvalidRect(rect))
        s += std::to_string(rect.Left) + " " + std::to_string(rect.Top) + " " + std::to_string(rect.Right) +
             " " + std::to_string(rect.Bottom);
    return s;
}

TEST(TerminalBuffer, WritingARunEqualsWritingEachCharacter)
{
    struct Case {
        const char* Name;
        std::function<void(TSioTerminalBuffer&)> Setup;
    };
    // Each case puts the buffer into a mode or position before the write; with lengths 79, 80 and
    // 81 straddling the margin and the full 249-character text covering more than three rows,
    // wrap, scroll and insert paths are all reached.
    const Case cases[] = {
        {"defaults", [](TSioTerminalBuffer&) {}},
        {"wrap at once", [](TSioTerminalBuffer& b) { b.UseAutoWrapDelay = false; }},
        {"no wrap",
         [](TSioTerminalBuffer& b) {
             b.UseAutoWrapDelay = false;
             b.UseAutoWrap = false;
         }},
        {"no wrap, delayed", [](TSioTerminalBuffer& b) { b.UseAutoWrap = false; }},
        {"insert mode", [](TSioTerminalBuffer& b) { b.UseInsertMode = true; }},
        {"region at the bottom",
         [](TSioTerminalBuffer& b) {
             b.SetScrollRegion(20, 23);
             b.SetCursorPosition(23, 70);
         }},
        {"in the scroll-back", [](TSioTerminalBuffer& b) { b.SetCursorPosition(-1, 75); }},
        {"pending wrap first",
         [](TSioTerminalBuffer& b) {
             b.SetCursorPosition(24, 80);
             b.WriteChar('p');
         }},
    };
    const std::string text = "The quick brown fox jumps over the lazy dog, " + std::string(200, '#') + " end";
    // Both values of the constructor flag are run through every case and length.
    for (bool wide : {false, true})
        for (const Case& c : cases)
            for (size_t length : {size_t(1), size_t(35), size_t(79), size_t(80), size_t(81), text.size()}) {
                TSioTerminalBuffer run(wide), single(wide);
                for (TSioTerminalBuffer* b : {&run, &single}) {
                    b->SetCursorPosition(3, 10);
                    b->WriteString("previous line contents");
                    b->SetForeColor(0x123456);
                    b->SetCharAttrs(CharAttr(tcaBold));
                    c.Setup(*b);
                    TSioRect r;
                    // Discards the changed region left by the setup, so State compares only what
                    // the write itself leaves.
                    b->GetInvalidRect(r);
                }
                // WriteChars writes the run in one call and must end in exactly the same state as
                // one WriteChar per character.
                run.WriteChars(text.data(), length);
                for (size_t i = 0; i < length; ++i)
                    single.WriteChar(text[i]);
                EXPECT_EQ(State(run), State(single)) << c.Name << ", " << length << (wide ? ", wide" : "");
            }
}

} // namespace
