// Typing in Japanese, Chinese and Korean as such a user does: the real
// program started in the language (so labels are kept in its double-byte
// code page), kanji, hanzi or hangul typed through X key events (each
// character's keysym, as a keyboard or xdotool sends it) into the content box
// of an internal-font text, and the label printed to the printer simulator:
// the text reaches the printer as the code page's bytes, whole, never as
// "・" (81 45) or "?". The same for a session in UTF-8 (VARNIMO_CODEPAGE=65001),
// whose letters are sequences of two to four bytes: never U+FFFD (EF BF BD).
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using e2e::Save;
using e2e::WaitUntil;

constexpr uint32_t KeyControl = 0xFFE3, KeyAlt = 0xFFE9;

struct TTypingCase {
    const char* Name;
    const char* Language; // as the settings keep it
    const char* CodePage; // VARNIMO_CODEPAGE; nullptr: the language's own page
    const char32_t* Typed;
    const char* Bytes; // what the printer receives, in the session's code page
};

const TTypingCase TypingCases[] = {
    {"JAPANESE", "JAPANESE", nullptr, U"\u8CDE\u5473\u671F\u9650", "\x8F\xDC\x96\xA1\x8A\xFA\x8C\xC0"},
    {"CHINESE", "CHINESE", nullptr, U"\u4FDD\u8D28\u671F\u81F3", "\xB1\xA3\xD6\xCA\xC6\xDA\xD6\xC1"},
    {"KOREAN", "KOREAN", nullptr, U"\uC720\uD1B5\uAE30\uD55C", "\xC0\xAF\xC5\xEB\xB1\xE2\xC7\xD1"},
    {"UTF8", "ENGLISH", "65001", U"\u00E9\u017C", "\xC3\xA9\xC5\xBC"},
};

void PrintTo(const TTypingCase& c, std::ostream* os)
{
    *os << c.Name;
}

// A text of the program in a language, from the repository's language files
// (the section's line for the language): the text editor's title.
std::string LanguageText(const std::string& language, const std::string& window, const std::string& section)
{
    std::ifstream in(testsupport::SourceDir() / "resources" / "language" / language / (window + ".ini"));
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.rfind(language + "=", 0) == 0)
            return line.substr(language.size() + 1);
    }
    return {};
}

// The first request whose body is a label.
std::optional<testsupport::SimRequest> LabelRequest(const testsupport::PrinterSim& sim)
{
    for (const testsupport::SimRequest& request : sim.Requests())
        if (request.Body.rfind("LABEL_TITLE", 0) == 0)
            return request;
    return std::nullopt;
}

class DoubleByteTyping : public ::testing::TestWithParam<TTypingCase> {};

TEST_P(DoubleByteTyping, TypedCharactersReachThePrinterInTheirCodePage)
{
    const TTypingCase& c = GetParam();
    testsupport::TempHome home;
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    ASSERT_GT(sim.Port(), 0);
    std::ofstream(home.Home() / "Port.ini")
        << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\n"
           "Settings="
        << sim.Port() << "\r\nTimeout=30\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\nLanguage=" << c.Language
        << "\r\n";
    const std::string editorTitle = LanguageText(c.Language, "FormTextPreview", "FormTextPreview Caption");
    ASSERT_FALSE(editorTitle.empty()) << "no title of the text editor in " << c.Language;
    const std::string name = std::string(c.Name);

    QProcess program;
    e2e::StopOnExit stop(program);
    e2e::X11Session x;
    QStringList environment;
    if (c.CodePage)
        environment << QString("VARNIMO_CODEPAGE=") + c.CodePage;
    const uint32_t window = e2e::StartMainWindow(program, x, environment);
    ASSERT_NE(window, 0u) << "no main window";

    // A new label; the text tool, and a click on the label opens the text editor.
    x.PressKey(window, 'n', {KeyControl});
    std::optional<QPoint> area;
    ASSERT_TRUE(WaitUntil([&] { return (area = e2e::FindWorkArea(x.Grab(window))).has_value(); },
                          "a new label's work area"))
        << "New made no label window";
    const QPoint textTool = e2e::ShapeTool(1);
    x.Click(window, textTool.x(), textTool.y());
    const QImage screen = x.GrabScreen();
    x.Click(window, area->x() + 60, area->y() + 60);
    const uint32_t editor = x.WaitForWindow(editorTitle);
    ASSERT_NE(editor, 0u) << "no text editor \"" << editorTitle
                          << "\"; on the screen: " << ::testing::PrintToString(x.VisibleTitles());

    // The characters typed into the content box (an internal-font text is
    // the editor's first kind), as keys of their keysyms.
    // Typed once the box shows it has the focus (a window just opened may
    // not take keys yet).
    const QRect box(310, 44, 344, 180);
    const QImage unfocused = e2e::PaintedPicture(x, editor, screen);
    x.Click(editor, 480, 130);
    const QImage before = e2e::PictureChangedFrom(x, editor, unfocused, "the content box focused", box);
    x.TypeCharacters(editor, c.Typed);
    Save(e2e::PictureChangedFrom(x, editor, before, "the characters typed"),
         "double-byte-typed-" + name + ".png");
    x.PressKey(editor, 'o', {KeyAlt});
    ASSERT_TRUE(x.WaitUntilGone(editor)) << "the text was not taken";

    // File > Print.
    ASSERT_TRUE(e2e::ChooseFromMenu(x, window, {20, 8}, "p")) << "the File menu did not open and close";
    std::optional<testsupport::SimRequest> label;
    ASSERT_TRUE(
        WaitUntil([&] { return (label = LabelRequest(sim)).has_value(); }, "the label at the printer"))
        << "no label reached the printer";
    Save(x.Grab(window), "double-byte-printed-" + name + ".png");
    const std::string& body = label->Body;
    EXPECT_NE(body.find(c.Bytes), std::string::npos) << "the text's bytes are not on the wire:\n" << body;
    const size_t text = body.find("TEXT=");
    ASSERT_NE(text, std::string::npos) << body;
    const std::string line = body.substr(text, body.find('\r', text) - text);
    EXPECT_EQ(line.find("\x81\x45"), std::string::npos) << "a character became \"・\": " << line;
    EXPECT_EQ(line.find('?'), std::string::npos) << "a character became \"?\": " << line;
    EXPECT_EQ(line.find("\xEF\xBF\xBD"), std::string::npos) << "a character became U+FFFD: " << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, DoubleByteTyping, ::testing::ValuesIn(TypingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
