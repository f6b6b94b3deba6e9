// The parser layer: bytes in, commands and arguments out.
#include "serial/terminal/SioVT100Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One completed command as the parser reports it: the result type, the command number and its
// arguments in order. The defaulted equality lets EXPECT_EQ compare whole event lists.
struct Event {
    TSioParserCmdType Type;
    int Command;
    std::vector<int32_t> Args;
    bool operator==(const Event&) const = default;
};

// Lets gtest print a mismatch: the type as its integer value and the arguments separated by
// spaces.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    os << "{" << int(e.Type) << ", " << e.Command << ", (";
    for (int32_t a : e.Args)
        os << a << " ";
    return os << ")}";
}

// The events of the bytes, leaving out pending bytes and plain characters.
std::vector<Event> Commands(TSioVT100Parser& p, const std::string& bytes)
{
    std::vector<Event> events;
    for (char c : bytes) {
        // Only pctComplete is recorded, so a text byte, an eight-bit byte or a refused sequence
        // leaves no trace in the list.
        TSioParserCmdType t = p.ProcessChar(c);
        if (t == pctComplete) {
            Event e{t, p.Command(), {}};
            // The arguments come from the parser's current state, not from the returned type, so
            // they are read right after the completing byte and before the next one is fed.
            for (int i = 0; i < p.ArgumentCount(); ++i)
                e.Args.push_back(p.tpGetArgument(i));
            events.push_back(e);
        }
    }
    return events;
}

struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<Event> Expected;
};

TEST(VT100Parser, SequencesGiveTheirCommandsAndArguments)
{
    // Each case gets a fresh parser. Omitted values show as defaults: CUP fills a row or column
    // with 1, CUU with 1, ED with 0. A leading ? becomes the argument -2 before the mode number,
    // FF comes out as ED 2, and HT and VT carry a count of 1. A CR inside a CSI completes at once
    // while the sequence goes on, so "1", CR, "2H" still gives CUP 12;1.
    const Case cases[] = {
        {"cursor position", "\x1b[5;H", {{pctComplete, vtCUP, {5, 1}}}},
        {"cursor position, both omitted", "\x1b[H", {{pctComplete, vtCUP, {1, 1}}}},
        {"cursor up default", "\x1b[A", {{pctComplete, vtCUU, {1}}}},
        {"cursor forward 12", "\x1b[12C", {{pctComplete, vtCUF, {12}}}},
        {"erase display default 0", "\x1b[J", {{pctComplete, vtED, {0}}}},
        {"erase line 2", "\x1b[2K", {{pctComplete, vtEL, {2}}}},
        {"too many arguments refused", "\x1b[1;2J", {}},
        {"SGR list", "\x1b[0;1;31;44m", {{pctComplete, vtSGR, {0, 1, 31, 44}}}},
        {"private mode set", "\x1b[?7h", {{pctComplete, vtSM, {-2, 7}}}},
        {"scroll region", "\x1b[5;10r", {{pctComplete, vtDECSTBM, {5, 10}}}},
        {"carriage return inside a sequence",
         "\x1b[1\r2H",
         {{pctComplete, vtCR, {}}, {pctComplete, vtCUP, {12, 1}}}},
        {"designate G0 line drawing", "\x1b(0", {{pctComplete, vtDesignate, {0, 0}}}},
        {"designate G1 UK", "\x1b)A", {{pctComplete, vtDesignate, {1, 65}}}},
        {"double height top", "\x1b#3", {{pctComplete, vtDECDHL, {0}}}},
        {"alignment", "\x1b#8", {{pctComplete, vtDECALN, {}}}},
        {"reset",
         "\x1b"
         "c",
         {{pctComplete, vtRIS, {}}}},
        {"conformance level 61 resets", "\x1b[61\"p", {{pctComplete, vtRIS, {}}}},
        {"keypad application", "\x1b=", {{pctComplete, vtSM, {-2, 999}}}},
        {"index and reverse index",
         "\x1b"
         "D\x1bM",
         {{pctComplete, vtIND, {}}, {pctComplete, vtRI, {}}}},
        {"controls",
         "\a\b\t\n\v\f\r\x0e\x0f",
         {{pctComplete, vtBEL, {}},
          {pctComplete, vtBS, {}},
          {pctComplete, vtHT, {1}},
          {pctComplete, vtLF, {}},
          {pctComplete, vtVT, {1}},
          {pctComplete, vtED, {2}},
          {pctComplete, vtCR, {}},
          {pctComplete, vtSO, {}},
          {pctComplete, vtSI, {}}}},
        {"unknown final byte ignored", "\x1b[5z", {}},
        {"bad byte inside arguments", "\x1b[5:3H", {}},
        {"number too large", "\x1b[99999999999H", {}},
    };
    for (const Case& c : cases) {
        TSioVT100Parser p;
        EXPECT_EQ(Commands(p, c.Bytes), c.Expected) << c.Name;
    }
}

TEST(VT100Parser, PrintableBytesAreCharactersAndHighBytesEightBit)
{
    TSioVT100Parser p;
    // Printable bytes are plain characters, while 0xB3 and DEL (127) count as eight-bit. ESC and
    // each byte of an unfinished CSI stay pending.
    EXPECT_EQ(p.ProcessChar('A'), pctChar);
    EXPECT_EQ(p.ProcessChar(char(0xB3)), pct8bitChar);
    EXPECT_EQ(p.ProcessChar(char(127)), pct8bitChar);
    EXPECT_EQ(p.ProcessChar(0x1b), pctPending);
    EXPECT_EQ(p.ProcessChar('['), pctPending);
    EXPECT_EQ(p.ProcessChar('1'), pctPending);
}

TEST(VT100Parser, VT52ModeAndItsCursorAddressing)
{
    TSioVT100Parser p;
    // Resetting private mode 2 switches the parser into VT52 mode, so this test keeps one parser
    // throughout.
    EXPECT_EQ(Commands(p, "\x1b[?2l"), (std::vector<Event>{{pctComplete, vtRM, {-2, 2}}}));
    EXPECT_TRUE(p.VT52Mode());
    // In VT52 mode, ESC Y takes the row and the column as single bytes: 37 gives 6 and 42 gives
    // 11, each the byte minus 31.
    EXPECT_EQ(Commands(p, std::string("\x1bY") + char(37) + char(42)),
              (std::vector<Event>{{pctComplete, vtCUP, {6, 11}}}));
    // Here ESC A is cursor up by 1, and ESC Z is reported as DA with the argument 52.
    EXPECT_EQ(Commands(p, "\x1b"
                          "A\x1bZ"),
              (std::vector<Event>{{pctComplete, vtCUU, {1}}, {pctComplete, vtDA, {52}}}));
    EXPECT_EQ(Commands(p, "\x1b<"), (std::vector<Event>{{pctComplete, vtSM, {-2, 2}}}));
    EXPECT_FALSE(p.VT52Mode());
}

TEST(VT100Parser, OverLongSequencesAreDroppedWholeAndParsingGoesOn)
{
    TSioVT100Parser p;
    // Endless digits, then a final byte: nothing but the final drop, and the
    // digits never show as text.
    std::string flood = "\x1b[" + std::string(100000, '7') + "H";
    // Counts the bytes reported as plain characters: none of the 100000 digits may leak out as
    // text.
    int chars = 0;
    for (char c : flood)
        chars += p.ProcessChar(c) == pctChar;
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(Commands(p, "\x1b[2J"), (std::vector<Event>{{pctComplete, vtED, {2}}}));

    // A rendition takes up to 30000 arguments; one more is refused.
    std::string many = "\x1b[";
    for (int i = 0; i < 29999; ++i)
        many += "1;";
    // The 29999 "1;" pairs plus "4m" make exactly 30000 arguments, the last being 4. With "4;m" an
    // empty 30001st argument is added, and nothing comes out.
    std::vector<Event> applied = Commands(p, many + "4m");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Command, vtSGR);
    EXPECT_EQ(applied[0].Args.size(), 30000u);
    EXPECT_EQ(applied[0].Args.back(), 4);
    EXPECT_TRUE(Commands(p, many + "4;m").empty());
    // So do the LEDs; a command of one argument refuses two.
    EXPECT_EQ(Commands(p, many + "4q").size(), 1u);
    // CUU takes one argument, so two are refused whole.
    EXPECT_TRUE(Commands(p, "\x1b[1;1A").empty());

    // Intermediate bytes after ESC ( without end, then a normal letter.
    std::string paren = "\x1b(" + std::string(10000, '!') + "B";
    EXPECT_TRUE(Commands(p, paren).empty());
    // After the flood of intermediate bytes and its final B, the next letter is plain text again.
    EXPECT_EQ(p.ProcessChar('x'), pctChar);
}

TEST(VT100Parser, APendingSequenceHoldsBoundedMemory)
{
    // Separators, digits and intermediate bytes without end: the sequence
    // is dropped once past its bound, and its memory stays bounded by it.
    const size_t bound =
        TSioVT100Parser::MaxSequence * 2 + TSioVT100Parser::MaxArguments * sizeof(int32_t) * 2;
    for (char filler : {';', '9', ' '}) {
        TSioVT100Parser p;
        std::string flood = "\x1b[" + std::string(TSioVT100Parser::MaxSequence * 3, filler);
        for (char c : flood)
            p.ProcessChar(c);
        EXPECT_LE(p.Capacity(), bound) << filler;
        // The m and the A that follow the dropped flood complete nothing, and the next CUP parses
        // as usual.
        EXPECT_EQ(Commands(p, "mA\x1b[4;2H"), (std::vector<Event>{{pctComplete, vtCUP, {4, 2}}})) << filler;
    }
    // Just under the bound, 30000 empty arguments are still one rendition.
    TSioVT100Parser p;
    // The 29999 separators make 30000 empty arguments, each read as 0.
    std::vector<Event> events = Commands(p, "\x1b[" + std::string(29999, ';') + "m");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Args, std::vector<int32_t>(30000, 0));
}

TEST(VT100Parser, TextRunsLeaveTheParserAsSingleCharactersWould)
{
    const std::string text = "plain text";
    for (const std::string& before :
         {std::string(), std::string("\x1b[1m"), std::string("\r\n"), std::string("x")}) {
        // The same prefix brings both parsers to the same state. One takes the text as a run, the
        // other byte by byte, and afterwards their command, sequence, state and the parse of an ED
        // must match.
        TSioVT100Parser bulk, single;
        Commands(bulk, before);
        Commands(single, before);
        size_t taken = bulk.TakeText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        for (char c : text)
            EXPECT_EQ(single.ProcessChar(c), pctChar);
        EXPECT_EQ(taken, text.size());
        EXPECT_EQ(bulk.Command(), single.Command());
        EXPECT_EQ(bulk.tpGetSequence(), single.tpGetSequence());
        EXPECT_EQ(bulk.State(), single.State());
        EXPECT_EQ(Commands(bulk, "\x1b[2J"), Commands(single, "\x1b[2J"));
    }
    // Not inside a sequence, and not past a control or a high byte.
    TSioVT100Parser p;
    Commands(p, "\x1b[1");
    // Inside a pending CSI, TakeText takes nothing and leaves the digits to ProcessChar.
    EXPECT_EQ(p.TakeText(reinterpret_cast<const uint8_t*>("23"), 2), 0u);
    TSioVT100Parser q;
    // A run stops before a control byte, so only "ab" is taken; it stops before a high byte in the
    // same way.
    EXPECT_EQ(q.TakeText(reinterpret_cast<const uint8_t*>("ab\rcd"), 5), 2u);
    EXPECT_EQ(q.TakeText(reinterpret_cast<const uint8_t*>("a\xB3"), 2), 1u);
}

} // namespace
