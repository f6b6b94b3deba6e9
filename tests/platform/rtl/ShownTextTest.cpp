// The one rule for a text from outside on its way to the screen or a log:
// secrets masked with the length kept, control characters as escapes, cut
// to its room with "…" (never inside an escape or a pair of surrogates), the
// work bounded however large the text; and the conversion errors that quote
// such a text.
#include "platform/rtl/ShownText.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

const std::u16string Ellipsis = u"\u2026";

std::u16string Times(size_t count, char16_t c)
{
    return std::u16string(count, c);
}

TEST(ShownText, SecretsAreMaskedAndTheLengthKept)
{
    struct Case {
        AnsiString text, masked;
    } cases[] = {
        {"SET_PASSWORD secret", "SET_PASSWORD ******"},
        {"SET_PASSWORD=pw\r\nSET_SPEED 300", "SET_PASSWORD=**\r\nSET_SPEED 300"},
        {"LOGIN\r\nNAME_CRC=57393\r\nPASSWORD_CRC=8767", "LOGIN\r\nNAME_CRC=*****\r\nPASSWORD_CRC=****"},
        {"READ_PASSWORD=abc\r\n", "READ_PASSWORD=***\r\n"},
        {"READ_PASSWORD", "READ_PASSWORD"},
        {"SET_USER\r\nNAME_CRC=1\r\nPASSWORD_CRC=2\r\nACCESS_LEVEL=3\r\nSET_USER\r\nNAME_CRC=44\r\n",
         "SET_USER\r\nNAME_CRC=*\r\nPASSWORD_CRC=*\r\nACCESS_LEVEL=3\r\nSET_USER\r\nNAME_CRC=**\r\n"},
        {"SET_PASSWORD ", "SET_PASSWORD "},
        {"READ_PRINTER_VERSION", "READ_PRINTER_VERSION"},
        // Keys within a masked value, and again on the next line.
        {"PASSWORD=a PASSWORD=b\r\nPASSWORD=cd", "PASSWORD=************\r\nPASSWORD=**"},
        {"PASSWORD=PASSWORD=", "PASSWORD=*********"},
        {"SET_PASSWORD PASSWORD=x\nNAME_CRC=7", "SET_PASSWORD **********\nNAME_CRC=*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskSecrets(c.text), c.masked) << c.text;
        EXPECT_EQ(MaskSecrets(c.text).size(), c.text.size());
    }
}

// What a printer or a file sends, as a box, a caption or a line shows it.
TEST(ShownText, MaskedEscapedAndCut)
{
    const struct {
        const char* Name;
        AnsiString Text;
        TShownLines Lines;
        std::u16string Shown;
    } cases[] = {
        {"Plain", "ERROR:LABEL MEMORY FULL\r\n", TShownLines::One, u"ERROR:LABEL MEMORY FULL"},
        {"Password", "ERROR:PASSWORD=hunter2\r\n", TShownLines::One, u"ERROR:PASSWORD=*******"},
        {"PasswordInABox", "ERROR:X\r\nPASSWORD_CRC=1234\r\n", TShownLines::Kept,
         u"ERROR:X\nPASSWORD_CRC=****"},
        {"ControlBytes",
         AnsiString("A\x1B"
                    "B\x07"
                    "C\0D\x7F",
                    8),
         TShownLines::One, u"A\\x1BB\\x07C\\x00D\\x7F"},
        {"TerminalTitleAndClear", "\x1B]0;owned\x07\x1B[2J", TShownLines::One, u"\\x1B]0;owned\\x07\\x1B[2J"},
        {"LinesOnOneLine", "A\r\nB\tC", TShownLines::One, u"A\\r\\nB\\tC"},
        {"LoneCarriageReturnInABox", "A\rB", TShownLines::Kept, u"A\\rB"},
        {"OnlyALineEnd", "\r\n", TShownLines::One, u""},
        {"LongLine", AnsiString(5000, 'x'), TShownLines::One, Times(ShownTextLimit, u'x') + Ellipsis},
        {"LongBox", AnsiString(5000, 'x'), TShownLines::Kept, Times(ShownBoxTextLimit, u'x') + Ellipsis},
        {"Empty", "", TShownLines::Kept, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShownText(c.Text, c.Lines), WideString(c.Shown));
    }
}

// At the edge of the room: an escape, a pair of surrogates or a line that
// does not fit whole is left out, and "…" says so; what fits exactly is
// shown whole, without "…".
TEST(ShownText, AtItsLimitNothingIsCutInHalf)
{
    const size_t room = ShownTextLimit, box = ShownBoxTextLimit;
    const std::u16string face = u"\U0001F600"; // two UTF-16 units
    std::u16string twelveLines, thirteenLines;
    for (int i = 0; i < 12; ++i)
        twelveLines += u"L\r\n";
    thirteenLines = twelveLines + u"L\r\n";
    const struct {
        const char* Name;
        std::u16string Text;
        TShownLines Lines;
        std::u16string Shown;
    } cases[] = {
        // The fault that was: "…AAAA\x" at the end of a status line.
        {"EscapeThatDoesNotFit", Times(room - 1, u'A') + u"\x1B", TShownLines::One,
         Times(room - 1, u'A') + Ellipsis},
        {"EscapeOneShort", Times(room - 3, u'A') + u"\x1B", TShownLines::One,
         Times(room - 3, u'A') + Ellipsis},
        {"EscapeThatFitsExactly", Times(room - 4, u'A') + u"\x1B", TShownLines::One,
         Times(room - 4, u'A') + u"\\x1B"},
        {"EscapeThatFitsThenMore", Times(room - 4, u'A') + u"\x1BZ", TShownLines::One,
         Times(room - 4, u'A') + u"\\x1B" + Ellipsis},
        {"TabAtTheEdge", Times(room - 1, u'A') + u"\tB", TShownLines::One, Times(room - 1, u'A') + Ellipsis},
        {"TabThatFits", Times(room - 2, u'A') + u"\tB", TShownLines::One,
         Times(room - 2, u'A') + u"\\t" + Ellipsis},
        {"LongEscapeAtTheEdge", Times(room - 5, u'A') + u"\u202E", TShownLines::One,
         Times(room - 5, u'A') + Ellipsis},
        {"LongEscapeThatFits", Times(room - 6, u'A') + u"\u202E", TShownLines::One,
         Times(room - 6, u'A') + u"\\u202E"},
        {"SurrogatesAtTheEdge", Times(room - 1, u'A') + face + u"B", TShownLines::One,
         Times(room - 1, u'A') + Ellipsis},
        {"SurrogatesThatFit", Times(room - 2, u'A') + face, TShownLines::One, Times(room - 2, u'A') + face},
        {"ExactlyTheRoom", Times(room, u'A'), TShownLines::One, Times(room, u'A')},
        {"OneMore", Times(room + 1, u'A'), TShownLines::One, Times(room, u'A') + Ellipsis},
        {"ALineEndAfterTheRoom", Times(room, u'A') + u"\r\n", TShownLines::One, Times(room, u'A')},
        {"EscapeAtTheEdgeOfABox", Times(box - 1, u'A') + u"\x07", TShownLines::Kept,
         Times(box - 1, u'A') + Ellipsis},
        {"TwelveLines", twelveLines, TShownLines::Kept, u"L\nL\nL\nL\nL\nL\nL\nL\nL\nL\nL\nL"},
        {"ThirteenLines", thirteenLines, TShownLines::Kept, u"L\nL\nL\nL\nL\nL\nL\nL\nL\nL\nL\nL" + Ellipsis},
        {"ASecretAtTheEdge", Times(room - 12, u'A') + u"PASSWORD=hunter2", TShownLines::One,
         Times(room - 12, u'A') + u"PASSWORD=***" + Ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShownText(WideString(c.Text), c.Lines), WideString(c.Shown));
    }

    // Every control byte after every length of text around the edge: each
    // escape and each character is shown whole or not at all.
    for (int control = 0; control < 0x20; ++control) {
        const std::u16string escape = control == '\t'   ? u"\\t"
                                      : control == '\r' ? u"\\r"
                                      : control == '\n'
                                          ? u"\\n"
                                          : u"\\x" + std::u16string{u"0123456789ABCDEF"[control >> 4],
                                                                    u"0123456789ABCDEF"[control & 15]};
        for (size_t before = room - 9; before <= room; ++before) {
            std::u16string expected = Times(before, u'A');
            bool cut = false;
            for (const std::u16string& piece : {escape, escape, std::u16string(u"t"), std::u16string(u"a")}) {
                if (expected.size() + piece.size() > room) {
                    cut = true;
                    break;
                }
                expected += piece;
            }
            if (cut)
                expected += Ellipsis;
            EXPECT_EQ(ShownText(AnsiString(before, 'A') + char(control) + char(control) + "ta"),
                      WideString(expected))
                << control << " after " << before;
        }
    }
}

TEST(ShownText, HugeTextsCostNoMoreThanTheirRoom)
{
    // A hundred thousand lines: a box of a dozen.
    AnsiString lines;
    for (int i = 0; i < 100000; ++i)
        lines += "ERROR:1 NOT KNOWN COMMAND\r\n";
    const WideString box = ShownText(lines, TShownLines::Kept);
    EXPECT_EQ(std::count(box.begin(), box.end(), u'\n'), long(ShownLineLimit - 1));
    EXPECT_EQ(box.back(), u'\u2026');
    // Ten megabytes of control bytes: each escape is counted in the room.
    const WideString escaped = ShownText(AnsiString(10u << 20, '\x1B'));
    EXPECT_LE(escaped.size(), ShownTextLimit + 1);
    EXPECT_EQ(escaped.substr(0, 8), u"\\x1B\\x1B");
    EXPECT_EQ(escaped.substr(escaped.size() - 5), u"\\x1B\u2026");
    // The same through the wide door.
    EXPECT_EQ(ShownText(WideString(10u << 20, u'\x1B')), escaped);
}

// An 8-bit message (an exception's) cuts with "…" where the code page holds
// it, else with three dots; it is never a "?".
TEST(ShownText, AnsiTextsOfEveryCodePage)
{
    struct TPageBack {
        ~TPageBack() { SetAnsiCodePageForTesting(0); }
    } pageBack;
    for (const UINT page : {1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u, 932u, 936u,
                            949u, 950u, 65001u}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        const AnsiString shown = ShownAnsiText(AnsiString(500, 'x'));
        EXPECT_EQ(shown.find('?'), AnsiString::npos);
        const WideString back = AnsiToWide(shown);
        EXPECT_TRUE(back == Times(ShownTextLimit, u'x') + Ellipsis ||
                    back == Times(ShownTextLimit, u'x') + u"...");
    }
}

// A conversion error quotes what it could not read by the same rule: a
// password in it stays masked, a huge value is cut, and the error comes at
// once.
TEST(ShownText, ConversionErrorsQuoteTheValueByTheRule)
{
    const AnsiString huge = "1x\x1B[2J PASSWORD=hunter2 " + AnsiString(10u << 20, 'A');
    const struct {
        const char* Name;
        std::function<void(const AnsiString&)> Convert;
    } conversions[] = {
        {"StrToInt", [](const AnsiString& s) { StrToInt(s); }},
        {"StrToInt64", [](const AnsiString& s) { StrToInt64(s); }},
        {"StrToFloat", [](const AnsiString& s) { StrToFloat(s); }},
        {"StrToDate", [](const AnsiString& s) { StrToDate(s); }},
    };
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.Name);
        for (const AnsiString& value : {AnsiString("1x PASSWORD=hunter2"), huge}) {
            try {
                c.Convert(value);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError& error) {
                const AnsiString& message = error.Message;
                EXPECT_EQ(message.find("hunter2"), AnsiString::npos) << message;
                EXPECT_NE(message.find("'1x"), AnsiString::npos) << message;
                EXPECT_NE(message.find("PASSWORD=*"), AnsiString::npos) << message;
                EXPECT_EQ(message.find('\x1B'), AnsiString::npos) << message;
                EXPECT_LE(message.size(), ShownTextLimit + 60) << message.size();
            }
        }
    }
    // A value that is simply no number reads as before.
    try {
        StrToInt("abc");
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message, "'abc' is not a valid integer value");
    }
}

} // namespace
