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
}
)src";
    const std::vector<TFixedText> found = FindFixedTexts("F.cpp", source);
    ASSERT_EQ(found.size(), 4u) << Listed(found);
    EXPECT_EQ(found[0].Line, 4);
    EXPECT_EQ(found[0].Call, "LabelShowMessage");
    EXPECT_EQ(found[0].Text, "Please connect to a port first.");
    EXPECT_EQ(found[1].Line, 8);
    EXPECT_EQ(found[1].Text, "Connected: ");
    EXPECT_EQ(found[2].Text, ", sending");
    EXPECT_EQ(found[3].Call, "CommsError");
    EXPECT_EQ(found[3].Text, "Disconnect Error: ");
}

} // namespace
