// The teletype emulator, the command set and the receive queue.
#include "serial/terminal/SioByteQueue.h"
#include "serial/terminal/SioTTYEmulator.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Passes the string's bytes to the emulator tagged as port input (csPort), so the tests take the
// same path as data received from the line.
void Feed(TSioTerminalEmulator& e, const std::string& bytes)
{
    e.ProcessBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), csPort);
}

// Drops only trailing spaces, because the buffer pads each line with blanks out to the column
// count; leading blanks stay and still count.
std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(TTYEmulator, WritesPrintablesAndIgnoresOtherControls)
{
    TSioTTYEmulator e(nullptr);
    // CR returns to column 1 and LF moves down a row, so after "A\r\n" the cursor sits at row 2,
    // column 1.
    Feed(e, "A\r\n");
    EXPECT_EQ(e.Buffer()->GetCellChar(1, 1), 'A');
    EXPECT_EQ(e.Buffer()->GetRow(), 2);
    EXPECT_EQ(e.Buffer()->GetCol(), 1);
    // The teletype handles CR, LF, tab and backspace but drops other controls, so form feed and
    // ESC leave no mark and "[2J" shows as text; worked through: x,[,2,J,y fill columns 1-5, the
    // tab goes from 6 to 9, z lands on 9 and the backspace lets Z overwrite it.
    Feed(e, "x\f\x1b[2Jy\tz\bZ");
    EXPECT_EQ(Trimmed(e.Buffer()->GetLineText(2)), "x[2Jy   Z");
}

TEST(TTYEmulator, ProcessCharHandlerCanSuppressAndAddCommands)
{
    TSioTTYEmulator e(nullptr);
    Feed(e, "old");
    // The handler sees each byte before it is written: clearing replace suppresses 's', and for
    // 'n' the added erase runs before "new" is written, which is why "new" survives on row 1 while
    // "old" is gone.
    e.OnProcessChar = [](TSioTerminalEmulator*, char c, std::string& replace, TSioEmuCommandList& commands,
                         TSioCharSource) {
        if (c == 's')
            replace.clear();
        if (c == 'n') {
            commands.AddCommand(ecEraseAll);
            replace = "new";
        }
    };
    Feed(e, "sn");
    EXPECT_EQ(Trimmed(e.Buffer()->GetLineText(1)), "new");
}

TEST(EmuCommandParams, TypedReadsByNameThenPosition)
{
    TSioEmuCommandList list;
    // AddCommand returns the new command so arguments chain onto it: one named integer, then three
    // positional values.
    list.AddCommand(ecCursorPos)
        .AddNamedIntegerArg("Col", 7)
        .AddIntegerArg(3)
        .AddStringArg("Yes")
        .AddStringArg("maybe");
    const TSioEmuCommandParams& p = list.Items[0].Params;
    // A name that exists is read by name, and the position argument is ignored.
    EXPECT_EQ(p.GetIntegerValue("Col", 5, 1), 7);
    // "Row" is not present, so position 1 is read; positions count from 0 and include the named
    // argument, so this is the 3.
    EXPECT_EQ(p.GetIntegerValue("Row", 1, 1), 3);
    // A position past the last argument gives the default.
    EXPECT_EQ(p.GetIntegerValue("", 9, 42), 42);
    // The string "Yes" at position 2 reads as true, while "maybe" at position 3 is not a boolean
    // and gives back whatever default is passed.
    EXPECT_TRUE(p.GetBooleanValue("", 2, false));
    EXPECT_TRUE(p.GetBooleanValue("", 3, true));
    EXPECT_FALSE(p.GetBooleanValue("", 3, false));
    // A string that is not a number gives the default rather than a parse of it.
    EXPECT_EQ(p.GetIntegerValue("", 2, -1), -1);
    // Positional arguments have no name, yet the empty name still matches none of them.
    EXPECT_EQ(p.FindName(""), -1);
}

TEST(EmuCommands, RunOnTheBuffer)
{
    TSioTTYEmulator e(nullptr);
    TSioEmuCommandList list;
    list.AddCommand(ecCursorPos).AddNamedIntegerArg("Row", 3).AddNamedIntegerArg("Col", 4);
    list.AddCommand(ecAddBold);
    list.AddCommand(ecWriteString).AddStringArg("hi");
    list.AddCommand(ecSetScrollRegion);
    // The commands run in list order on the buffer: cursor to 3,4, bold on, "hi" written, and a
    // scroll-region command with no arguments leaves no region on.
    e.teProcessCommandList(list);
    EXPECT_EQ(e.Buffer()->GetCellChar(3, 4), 'h');
    // Column 5 holds the 'i', written while bold was set.
    EXPECT_EQ(e.Buffer()->GetCellAttrs(3, 5), CharAttr(tcaBold));
    EXPECT_FALSE(e.Buffer()->GetUseScrollRegion());
    e.teProcessCommand(ecDECALN, nullptr);
    // DECALN fills every cell with 'E', checked here at the last cell 24,80.
    EXPECT_EQ(e.Buffer()->GetCellChar(24, 80), 'E');
    // A command value outside the named ones must simply be ignored without throwing.
    e.teProcessCommand(TSioEmuCommand(200), nullptr);
}

TEST(ByteQueue, UnderflowRaisesAndKeepsTheBytes)
{
    TSioByteQueue q;
    q.Put("0123456789", 10);
    try {
        // Asking for 11 of 10 bytes throws with both counts in the message and removes nothing, as
        // the next checks show.
        q.Remove(11);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Not enough data in queue (10 bytes) to satisfy read request (11 bytes)");
    }
    EXPECT_EQ(q.Count(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.Peek(4)), 4), "0123");
}

TEST(ByteQueue, GrowsKeepsOrderAndDropsPastItsLimit)
{
    // The second argument caps the queue at 1000 bytes, as the large Put below shows.
    TSioByteQueue q(64, 1000);
    std::string all;
    for (int i = 0; i < 300; ++i) {
        char c = char('a' + i % 26);
        q.Put(&c, 1);
        all += c;
        // Every seventh byte three are removed, so puts and removes interleave; all mirrors the
        // queue, ending with 300 - 42 * 3 = 174 bytes.
        if (i % 7 == 6) {
            q.Remove(3);
            all.erase(0, 3);
        }
    }
    // Peek hands back the whole count as one run of bytes, which must equal the mirror in order
    // after growth and removals.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.Peek(q.Count())), q.Count()), all);
    std::string big(2000, 'x');
    // Put returns how many bytes it kept: 1000 - 174 = 826 fit, and the other 1174 are counted as
    // dropped.
    size_t kept = q.Put(big.data(), big.size());
    EXPECT_EQ(q.Count(), 1000u);
    EXPECT_EQ(kept, 1000u - all.size());
    // TakeDropped returns the dropped count and resets it, so the second call gives 0.
    EXPECT_EQ(q.TakeDropped(), 2000u - kept);
    EXPECT_EQ(q.TakeDropped(), 0u);
}

} // namespace
