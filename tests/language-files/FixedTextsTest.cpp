// No text a user reads is fixed in English in the program's code: what the
// message boxes, captions, hints and log lines show comes from the message
// table or a window's language file, so that every language reaches it.
#include "tools/language-files/FixedTexts.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Listed(const std::vector<TFixedText>& texts)
{
    std::ostringstream out;
    for (const TFixedText& text : texts)
        out << text.File << ":" << text.Line << ": " << text.Call << "(\"" << text.Text << "\")\n";
    return out.str();
}

TEST(FixedTexts, TheProgramShowsNoTextFixedInEnglish)
{
    std::vector<TFixedTextAllowance> stale;
    const std::vector<TFixedText> found =
        FindProgramFixedTexts(testsupport::SourceDir().string(), FixedTextAllowances(), &stale);
    EXPECT_TRUE(found.empty()) << Listed(found)
                               << "Put each text into localisation/MessageTexts.cpp (or the window's layout) "
                                  "and show it with MessageText(...).";
    for (const TFixedTextAllowance& allowance : stale)
        ADD_FAILURE() << allowance.File << ": \"" << allowance.Begins << "\" is gone: remove its allowance";
}

TEST(FixedTexts, FindsLiteralsInTheShowingCallsOnly)
{
    const std::string source = R"src(
void F()
{
    LabelShowMessage(u"Please connect to a port first.");
    LabelShowMessage(MessageText(TextConnectFirst, {name}));
    // LabelShowMessage(u"A call in a comment is no call");
    Log("LabelShowMessage(u\"nor in a string\")");
    _LabelConnection->SetCaption(
        u"Connected: " + AnsiToWide(line) +
        (Sending() ? u", sending" : u""));
    _LabelLow->SetCaption(AnsiToWide(Field("READ_LOW_VOLTAGE")));
    label->SetCaption(u"-- mm");
    Say(WideToAnsi(Format("%d", {count})));
    CommsError(AnsiToWide("Disconnect Error: " + TcpErrorText(code)));
    LabelShowMessage(MessageText(TextFileNotWritten, {u"Varnimo.INI"}));
    AddLogLine(MonitorLogLine(Now(), stored ? u"The mail password was moved." : u"It was kept."));
    password = PasswordStore.AskOnce(key, u"The mail password of \"" + user + u"\" is kept:");
    password = PasswordStore.AskOnce(AccountKey(u"smtp"), prompt);
}
const char16_t* const StoreText =
    u"The password is kept in the desktop's "
    u"secret store.";
constexpr const char16_t* BitmapExtension = u".bmp";
constexpr const char16_t* ListSection = u"List";
constexpr const char16_t* WidestPointerText = u" X : -0000.00 mm Y : -0000.00 mm";
WideString Problem(const AnsiString& host)
{
    if (host.empty())
        return u"";
    if (host == "-")
        return u".vnl";
    return u"\"" + AnsiToWide(host) + u"\" is not a host name; no e-mail is sent.";
}
)src";
    std::vector<TFixedText> found = FindFixedTexts("F.cpp", source);
    ASSERT_EQ(found.size(), 10u) << Listed(found);
    // Text constants and returned messages are found first, then the calls
    // in their order.
    EXPECT_EQ(found[0].Line, 20);
    EXPECT_EQ(found[0].Call, "StoreText");
    EXPECT_EQ(found[0].Text, "The password is kept in the desktop's secret store.");
    EXPECT_EQ(found[1].Call, "return");
    EXPECT_EQ(found[1].Text, "\\\" is not a host name; no e-mail is sent.");
    found.erase(found.begin(), found.begin() + 2);
    EXPECT_EQ(found[0].Line, 4);
    EXPECT_EQ(found[0].Call, "LabelShowMessage");
    EXPECT_EQ(found[0].Text, "Please connect to a port first.");
    EXPECT_EQ(found[1].Line, 8);
    EXPECT_EQ(found[1].Text, "Connected: ");
    EXPECT_EQ(found[2].Text, ", sending");
    EXPECT_EQ(found[3].Call, "CommsError");
    EXPECT_EQ(found[3].Text, "Disconnect Error: ");
    // A log line built inside another call, and the prompt of the password
    // question; an account key is no text.
    EXPECT_EQ(found[4].Call, "AddLogLine");
    EXPECT_EQ(found[4].Text, "The mail password was moved.");
    EXPECT_EQ(found[5].Text, "It was kept.");
    EXPECT_EQ(found[6].Call, "AskOnce");
    EXPECT_EQ(found[6].Text, "The mail password of \\\"");
    EXPECT_EQ(found[7].Text, "\\\" is kept:");
}

} // namespace
