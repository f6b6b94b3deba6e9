// The main window's small services: numbers written with "." read in any
// locale, the keyword form of printer commands, and the trace hook.
#include "label/MainWindowServices.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommaLocale {
    CommaLocale() { FormatSettings.DecimalSeparator = ','; }
    ~CommaLocale() { FormatSettings = TFormatSettings(); }
};

TEST(StrToFloatDot, ReadsDotsInEveryLocale)
{
    {
        CommaLocale comma;
        char text[] = "12.5";
        EXPECT_DOUBLE_EQ(StrToFloatDot(text), 12.5);
        EXPECT_STREQ(text, "12,5"); // the caller's buffer was changed
        const AnsiString five = "5.";
        EXPECT_DOUBLE_EQ(AnsiStrToFloatDot(five), 5.0);
        EXPECT_EQ(five, "5."); // a copy was changed
        EXPECT_THROW(AnsiStrToFloatDot("1.2.3"), EConvertError);
    }
    char text[] = "12.5";
    EXPECT_DOUBLE_EQ(StrToFloatDot(text), 12.5);
    EXPECT_STREQ(text, "12.5");
    EXPECT_THROW(AnsiStrToFloatDot("1.2.3"), EConvertError);
    EXPECT_THROW(AnsiStrToFloatDot("abc"), EConvertError);
}

TEST(MainWindowServices, CommandsAreSentInTheirKeywordForm)
{
    const struct {
        const char* Escape;
        const char* Keyword;
        const char* Other;
        const char* Sent;
    } cases[] = {
        {"\x1BV", "READ_PRINTER_VERSION", "", "READ_PRINTER_VERSION"},
        {"", "TEST_FOIL_SOLENOID", "", "TEST_FOIL_SOLENOID"},
        {"R43P[1]", "LABEL_TITLE label", "", "LABEL_TITLE label"},
        // A command with no keyword form goes out in its escape form, never empty.
        {"\x1BR4199", "", "", "\x1BR4199"},
        {"\x1BR4113", "", "X", "\x1BR4113"},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCommand(c.Escape, c.Keyword, c.Other), c.Sent) << c.Keyword << " / " << c.Escape;
}

TEST(MainWindowServices, TraceScopesNameEntryAndLeave)
{
    std::vector<std::string> calls;
    SetTraceHook(
        [&](const AnsiString& text, bool entering) { calls.push_back((entering ? "+" : "-") + text); });
    try {
        TTraceScope scope("Delete");
        throw Exception("stop");
    } catch (const Exception&) {
    }
    SetTraceHook({});
    Trace("not seen", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"+Delete", "-Delete"}));
}

} // namespace
