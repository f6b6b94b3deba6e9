/*
 * Exercises TSioStr, a growable string with a cursor: copying, deleting and inserting, growing
 * past its maximum, bounded cursor moves, guarded character access, searching, assigning and
 * resizing. Copy, Delete, Insert, Pos and GotoPos count positions from 1, while GetChar and
 * SetChar count from 0, and several calls move the shared cursor that later checks read.
 */
#include "serial/SioStr.h"

#include <gtest/gtest.h>

namespace {

// Make gives the string room for maxLen characters; a longer text makes it grow.
TSioStr Make(const std::string& text, int32_t maxLen = 10)
{
    TSioStr s(maxLen);
    s.Append(text);
    return s;
}

TEST(SioStr, CopyDeleteInsert)
{
    TSioStr s = Make("abc");
    EXPECT_EQ(s.Copy(1, 100), "abc");
    // Copy moves the cursor to its start position, so CurPos reads 2 afterwards.
    EXPECT_EQ(s.Copy(2, 1), "b");
    EXPECT_EQ(s.CurPos(), 2);
    EXPECT_EQ(s.Copy(4, 1), "");
    EXPECT_EQ(s.Copy(0, 1), "");
    s.Delete(2, 100);
    EXPECT_EQ(s.GetText(), "a");

    s = Make("ace");
    // Insert puts text before the given position: "ace" with "b" at 2 and then "d" at 4 gives
    // "abcde"; position 6, one past the end, is refused.
    s.Insert("b", 2);
    s.Insert("d", 4);
    EXPECT_EQ(s.GetText(), "abcde");
    s.Insert("x", 6); // past the end: nothing
    s.Insert("", 1);
    EXPECT_EQ(s.GetText(), "abcde");
    s.Prepend(">");
    EXPECT_EQ(s.GetText(), ">abcde");

    TSioStr empty(5);
    empty.Prepend("x"); // inserting needs a character to go before
    EXPECT_EQ(empty.GetText(), "");
}

TEST(SioStr, GrowsOnDemandAndKeepsTheCursorInside)
{
    TSioStr s(2);
    // Appending past the maximum raises it to the new length (3, then 1003), with a buffer one
    // byte larger than that.
    s.Append("abc");
    EXPECT_EQ(s.GetMaxLen(), 3);
    s.Last();
    EXPECT_EQ(s.GetCurChar(), 'c');
    s.Append(std::string(1000, 'x'));
    EXPECT_EQ(s.GetLen(), 1003);
    EXPECT_EQ(s.GetMaxLen(), 1003);
    EXPECT_EQ(s.GetBuffLen(), 1004);
    EXPECT_EQ(s.GetCurChar(), 'c'); // an index, still valid after growth
    // SetLen(2) cuts the text and pulls the cursor back to its end, where GetCurChar reads '\0';
    // the later SetLen(50) does not lengthen the text.
    s.SetLen(2);
    EXPECT_EQ(s.GetText(), "ab");
    EXPECT_EQ(s.GetCurChar(), '\0'); // pulled back to the end of the text
    s.SetLen(50);
    EXPECT_EQ(s.GetText(), "ab");
}

TEST(SioStr, CursorMovesAreBounded)
{
    TSioStr s = Make("abcdef");
    s.Last();
    // From 'f', MoveBy(-2) lands on 'd'; any move past either end stops at the first character or
    // one past the last.
    s.MoveBy(-2);
    EXPECT_EQ(s.GetCurChar(), 'd');
    s.MoveBy(-100);
    EXPECT_EQ(s.GetCurChar(), 'a');
    s.Prev();
    EXPECT_EQ(s.GetCurChar(), 'a');
    s.MoveBy(1000);
    EXPECT_EQ(s.GetCurChar(), '\0');
    s.GotoPos(3);
    EXPECT_EQ(s.GetCurChar(), 'c');
    s.Next();
    EXPECT_EQ(s.GetCurChar(), 'd');
    s.First();
    EXPECT_EQ(s.GetCurChar(), 'a');
}

TEST(SioStr, CharactersOutsideTheTextAreNeitherReadNorWritten)
{
    TSioStr s = Make("abc");
    EXPECT_EQ(s.GetChar(0), 'a');
    EXPECT_EQ(s.GetChar(3), '\0');
    EXPECT_EQ(s.GetChar(-1), '\0');
    s.SetChar(1, 'X');
    s.SetChar(3, 'Y');
    s.SetChar(-5, 'Y');
    EXPECT_EQ(s.GetText(), "aXc");
}

TEST(SioStr, SearchAndAssign)
{
    TSioStr s = Make("abcabc");
    EXPECT_EQ(s.Pos("ca"), 3);
    EXPECT_EQ(s.GetCurChar(), 'c');
    // PosIdx searches from a start position: from 2 the next "abc" is at 4, while a start past the
    // end, or a miss, gives 0.
    EXPECT_EQ(s.PosIdx("abc", 2), 4);
    EXPECT_EQ(s.PosIdx("abc", 7), 0);
    EXPECT_EQ(s.Pos("zz"), 0);

    TSioStr copy(1);
    // Assign copies the text, the maximum length and the cursor, which stays at 4, where the last
    // successful search left it.
    copy.Assign(s);
    EXPECT_EQ(copy.GetText(), "abcabc");
    EXPECT_EQ(copy.GetMaxLen(), s.GetMaxLen());
    EXPECT_EQ(copy.GetCurChar(), 'a');
    EXPECT_EQ(copy.CurPos(), 4);

    TSioStr other = Make("xy");
    s.AppendTSioStr(other);
    // AppendBuff returns the new length: 9 after "xy" and "z".
    EXPECT_EQ(s.AppendBuff("z"), 9);
    EXPECT_EQ(s.GetText(), "abcabcxyz");
    s.Clear();
    EXPECT_EQ(s.GetLen(), 0);
}

TEST(SioStr, ResizeAndMaxLen)
{
    TSioStr s = Make("abcdef");
    // Resize(4) sets the maximum to 4 but keeps only three characters, and SetMaxLen clears the
    // text even at an unchanged size; with a maximum of 0, Append still grows the string.
    s.Resize(4);
    EXPECT_EQ(s.GetText(), "abc");
    EXPECT_EQ(s.GetMaxLen(), 4);
    s.SetMaxLen(4);
    EXPECT_EQ(s.GetText(), "");
    s.Resize(0);
    EXPECT_EQ(s.GetMaxLen(), 0);
    s.Append("q");
    EXPECT_EQ(s.GetText(), "q");
}

} // namespace
