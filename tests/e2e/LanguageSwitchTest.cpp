// The whole user interface in other scripts: the real program, its language
// chosen from the "&Language" menu with the keys, German, Russian, Japanese
// and back to English, the main dialogs opened in each and photographed.
//
// The languages' texts here are test data, not translations: every English
// text of the program with a word of the language's script in front, so
// that each text shows whether it arrived, whole and in a font that has its
// characters.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using e2e::Pause;
using e2e::Save;
namespace fs = std::filesystem;

constexpr uint32_t KeyLeft = 0xFF51, KeyDown = 0xFF54, KeyReturn = 0xFF0D;
constexpr int HelpMenu = 1, LanguageMenu = 2, ParametersMenu = 3;

struct TScript {
    const char* Key;
    const char* Mark; // UTF-8, put before every English text
    const char* FontLanguage;
};
const TScript Scripts[] = {{"GERMAN", "\xC3\x84\xC3\x9F ", "de"},
                           {"RUSSIAN", "\xD0\x96\xD1\x8F ", "ru"},
                           {"JAPANESE", "\xE6\x97\xA5\xE6\x9C\xAC ", "ja"}};

std::string WithMark(const std::string& english, const std::string& mark)
{
    if (english.empty())
        return english;
    // A quoted text (blanks at its ends) keeps its quotes outside.
    if (english.size() >= 2 && english.front() == '"' && english.back() == '"')
        return "\"" + mark + english.substr(1);
    return mark + english;
}

// The data folder's language files: every window's English texts from the
// repository's master, and for each script the marked texts.
void WriteLanguageFixture(const fs::path& home)
{
    const fs::path master = fs::path(VARNIMO_SOURCE_DIR) / "resources" / "language" / "ENGLISH";
    fs::create_directories(home / "language");
    for (const fs::directory_entry& entry : fs::directory_iterator(master)) {
        std::ifstream in(entry.path());
        std::ofstream out(home / "language" / entry.path().filename(), std::ios::binary);
        out << "\xEF\xBB\xBF";
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[') {
                out << line << "\r\n";
            } else if (line.rfind("ENGLISH=", 0) == 0) {
                const std::string english = line.substr(8);
                out << line << "\r\n";
                for (const TScript& script : Scripts)
                    out << script.Key << "=" << WithMark(english, script.Mark) << "\r\n";
            }
        }
    }
    std::ofstream(home / "language" / "Language.ini", std::ios::binary)
        << "[Language]\r\nGERMAN=TRUE\r\nRUSSIAN=TRUE\r\nJAPANESE=TRUE\r\n";
}

// The menu bar and the tool bars, where the texts are.
QImage Bars(const QImage& shot)
{
    return shot.copy(0, 0, shot.width(), 100);
}

// Dark pixels in the menu bar left of its right end: its titles show
// there, not folded away behind the bar's "more" button.
int MenuBarInk(const QImage& shot)
{
    int ink = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < std::min(shot.width(), 1000); ++x)
            ink += qGray(shot.pixel(x, y)) < 100;
    return ink;
}

bool FontFor(const char* language)
{
    QProcess list;
    list.start("fc-list", {QString(":lang=") + language, "family"});
    return list.waitForFinished(10000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

class LanguageSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLanguageFixture(Home.Home());
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u);
    }
    // Opens a menu of the menu bar with the keys: the File menu with a
    // click on its title, then `lefts` menus to the left of it, round to the
    // last (Help, then Language, then Parameters: the menus a window without
    // a label has enabled). The first item of the menu is then chosen.
    void OpenMenu(int lefts)
    {
        X.Click(Window, 14, 8);
        Pause(300);
        for (int i = 0; i < lefts; ++i) {
            X.PressKey(Window, KeyLeft);
            Pause(200);
        }
    }
    // Chooses item `index` of the menu `lefts` to the left of File.
    void ChooseItem(int lefts, int index)
    {
        OpenMenu(lefts);
        for (int i = 0; i < index; ++i) {
            X.PressKey(Window, KeyDown);
            Pause(100);
        }
        X.PressKey(Window, KeyReturn);
        Pause(500);
    }
    // Opens a dialog from a menu, waits for its title, photographs it and
    // closes it.
    void Dialog(int lefts, int index, const std::string& title, const std::string& shot)
    {
        ChooseItem(lefts, index);
        const uint32_t dialog = X.WaitForWindow(title, 10000);
        ASSERT_NE(dialog, 0u) << "no window \"" << title
                              << "\"; on the screen: " << ::testing::PrintToString(X.VisibleTitles());
        Pause(400);
        Save(X.Grab(dialog), shot);
        X.Close(dialog);
        ASSERT_TRUE(X.WaitUntilGone(dialog, 5000)) << title;
        Pause(300);
    }
    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(LanguageSwitch, GermanRussianJapaneseAndBackToEnglishThroughTheMenu)
{
    for (const TScript& script : Scripts)
        ASSERT_TRUE(FontFor(script.FontLanguage))
            << "no font for \"" << script.FontLanguage << "\": scripts/install-deps installs them";
    Save(X.Grab(Window), "language-english-main.png");
    const QImage english = X.Grab(Window);

    struct TStep {
        int Index;
        std::string Mark, Name;
    };
    const TStep steps[] = {{1, Scripts[0].Mark, "german"},
                           {2, Scripts[1].Mark, "russian"},
                           {3, Scripts[2].Mark, "japanese"},
                           {0, "", "english-again"}};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        ChooseItem(LanguageMenu, step.Index);
        // The window system gets the title whole: no "?" for a character.
        const uint32_t main = X.WaitForWindow(step.Mark + "Varnimo", 10000);
        ASSERT_EQ(main, Window) << ::testing::PrintToString(X.VisibleTitles());
        const QImage shot = X.Grab(Window);
        Save(shot, "language-" + step.Name + "-main.png");
        EXPECT_GT(MenuBarInk(shot), 200) << "the menu bar shows no titles";
        if (step.Mark.empty())
            EXPECT_EQ(Bars(shot), Bars(english)) << "English again looks as at the start";
        else
            EXPECT_NE(Bars(shot), Bars(english)) << "the menus and tool bars look as in English";
        Dialog(HelpMenu, 2, step.Mark + "About Varnimo Software", "language-" + step.Name + "-about.png");
        Dialog(ParametersMenu, 1, step.Mark + "Preferences", "language-" + step.Name + "-preferences.png");
        Dialog(ParametersMenu, 0, step.Mark + "Printers", "language-" + step.Name + "-printers.png");
    }
}

} // namespace
