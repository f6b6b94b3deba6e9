// No text a user reads is fixed in English in the program's code: what the
// message boxes, captions, hints and log lines show comes from the message
// table or a window's language file, so that every language reaches it.
#include "tools/language-files/FixedTexts.h"
#include "localisation/MessageNumbers.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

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

// Every folder of the program is read, whatever lies beside it; its tests,
// tools and build folders are not.
TEST(FixedTexts, EveryFolderOfTheProgramIsRead)
{
    std::set<std::string> folders;
    for (const std::filesystem::path& path : ProgramSources(testsupport::SourceDir().string()))
        folders.insert(std::filesystem::relative(path, testsupport::SourceDir()).begin()->string());
    for (const char* folder : {"admin", "app", "diagnostics", "gauges", "label", "link", "localisation",
                               "net", "platform", "serial", "widgets"})
        EXPECT_EQ(folders.count(folder), 1u) << folder;
    for (const char* folder : {"tests", "tools", "bench", "build", "resources", "scripts", "cmake"})
        EXPECT_EQ(folders.count(folder), 0u) << folder;

    // A new folder of the program is read without being named anywhere.
    QTemporaryDir root;
    const std::filesystem::path top = root.path().toStdString();
    for (const char* file : {"newpart/deep/Window.cpp", "tests/WindowTest.cpp", "build/moc_Window.cpp"}) {
        std::filesystem::create_directories((top / file).parent_path());
        std::ofstream(top / file) << "void F() { LabelShowMessage(u\"Fixed in English.\"); }\n";
    }
    std::ofstream(top / "build" / "CMakeCache.txt") << "\n";
    std::vector<TFixedTextAllowance> stale;
    const std::vector<TFixedText> found = FindProgramFixedTexts(top.string(), {}, &stale);
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_EQ(found[0].File, "newpart/deep/Window.cpp");
}

TEST(FixedTexts, FindsTheTextsThatReachAUser)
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
    MessageBoxW(nullptr, text.c_str(), u"Confirm", MB_YESNO);
    _ListBox1->GetItems()->Add("Received " + std::to_string(size) + " from " + host);
    result.Problems.push_back("The place of the " + name + " tool bar is damaged.");
    step.Commands.push_back("READ_FOIL_LEFT");
    heading = u"Problem writing file. The disk is full.";
    const WideString caption = Title.empty() ? WideString(save ? u"Save As" : u"Open") : Title;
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
AnsiString Minutes(const AnsiString& reply)
{
    return reply + " minutes";
}
AnsiString Size(int kilobytes)
{
    return IntToStr(kilobytes) + " KB";
}
)src";
    const std::vector<TFixedText> found = FindFixedTexts("F.cpp", source);
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {4, "LabelShowMessage", "Please connect to a port first."},
        {8, "SetCaption", "Connected: "},
        {8, "SetCaption", ", sending"},
        // A unit is the language's too.
        {12, "SetCaption", "-- mm"},
        {14, "CommsError", "Disconnect Error: "},
        // A log line built inside another call, and the prompt of the
        // password question; an account key is no text.
        {16, "AddLogLine", "The mail password was moved."},
        {16, "AddLogLine", "It was kept."},
        {17, "AskOnce", "The mail password of \\\""},
        {17, "AskOnce", "\\\" is kept:"},
        // A box's caption, a line of a list on the screen, a problem kept
        // for showing (a printer command pushed is none).
        {19, "MessageBoxW", "Confirm"},
        {20, "Add", "Received "},
        {20, "Add", " from "},
        {21, "push_back", "The place of the "},
        {21, "push_back", " tool bar is damaged."},
        // A wide text that reads as words, wherever it stands, with the
        // other wide words of its statement.
        {23, "wide text", "Problem writing file. The disk is full."},
        {24, "wide text", "Save As"},
        {24, "wide text", "Open"},
        {26, "StoreText", "The password is kept in the desktop's secret store."},
        {38, "return", "\\\" is not a host name; no e-mail is sent."},
        // A word or unit a read-out puts after its value.
        {42, "return", " minutes"},
        {46, "return", " KB"},
    };
    ASSERT_EQ(found.size(), expected.size()) << Listed(found);
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Line, std::get<0>(expected[i])) << i;
        EXPECT_EQ(found[i].Call, std::get<1>(expected[i])) << i;
        EXPECT_EQ(found[i].Text, std::get<2>(expected[i])) << i;
    }
}

// What reads like words but is no user's text.
TEST(FixedTexts, PassesKeysTablesAndPictures)
{
    const std::string source = R"src(
constexpr TKeyEntry KeyTable[] = {
    {VK_CAPITAL, 0x3A, u"Caps Lock"}, {VK_NUMLOCK, 0x145, u"Num Lock"},
};
const std::vector<TAddedText> AddedTexts = {
    {520, u"Confirm"},
    {540, u"Problem writing file. The disk is full."},
};
AnsiString Stamp(TDateTime when)
{
    return FormatDateTime("ddddd tt", when);
}
AnsiString Reply(int limit)
{
    return "ERROR:PICTURES >" + Decimal(limit) + " NOT KNOWN COMMAND";
}
void G()
{
    _LabelCoord->SetCaption(AnsiToWide(FormatFloat("0.00 mm", value)));
    SetCaption(u"Varnimo.INI");
}
)src";
    const std::vector<TFixedText> found = FindFixedTexts("G.cpp", source);
    EXPECT_TRUE(found.empty()) << Listed(found);
}

} // namespace
