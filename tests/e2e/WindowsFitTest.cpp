// Every window of the program opened once at the fonts of the test's X
// server (the fonts a Debian desktop has), in English and in every language
// the program offers, each chosen through the program's "Language" menu: no
// control cut off by its parent, no text wider than its control (buttons,
// speed buttons, tool buttons that show captions, tabs), no text running
// into its neighbour. The pictures of every window in every language stay
// in the test output folder ("windows-fit-<language>-FormDiagnostics.png").
#include "tests/e2e/LanguageFixture.h"
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The windows every language's round must open.
const char* const Windows[] = {
    "FormMain",        "FormTextPreview",  "FormBarcode",  "FormLabelData",      "FormPreferences",
    "FormSizeShape",   "FormVariableText", "FormAbout",    "FormCommunications", "FormFavourites",
    "FormSecurity",    "FormLEDHelp",      "FormDither",   "FormLabel",          "FormParameters",
    "FormDiagnostics", "FormNetwork",      "FormPostview", "FormFontManagement", "FormUser",
    "FormSendFiles",   "FormMultiLabel"};

class WindowsFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A favourite printer, so that a label window opens too.
        e2e::WriteFavouritePrinter(Home);
    }
    // Runs the measuring program, which opens every window in every offered
    // language and writes its report as "<name>.txt".
    void Measure(const QString& name)
    {
        const fs::path file = testsupport::TestOutput() / (name.toStdString() + ".txt");
        fs::remove(file);
        QProcess program;
        e2e::StartProgram(program, {name}, e2e::ProgramPath("WINDOWS_FIT"));
        ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
        e2e::StopOnExit stop(program);
        ASSERT_TRUE(program.waitForFinished(600000)) << "the windows did not all open and close";
        std::ifstream in(file);
        Report = QString::fromStdString(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        ExitCode = program.exitCode();
    }
    // Each language's part of the report, in the order measured.
    QStringList Rounds() const
    {
        // A round begins a line; a message's text may hold the word too.
        QStringList rounds = Report.split(QRegularExpression(QStringLiteral("(?:^|\n)language ")));
        rounds.removeFirst();
        return rounds;
    }
    // The report names each language it measured, each window it opened and
    // each control that is cut off.
    void ExpectEveryWindowWholeIn(const std::vector<std::string>& languages)
    {
        const QStringList rounds = Rounds();
        ASSERT_EQ(rounds.size(), qsizetype(languages.size())) << Report.toStdString();
        for (size_t i = 0; i < languages.size(); ++i) {
            const QString& round = rounds[qsizetype(i)];
            EXPECT_TRUE(round.startsWith(QString::fromStdString(languages[i]) + "\n"))
                << languages[i] << " was not measured in its turn";
            for (const char* window : Windows)
                EXPECT_TRUE(round.contains(QStringLiteral("window %1 ").arg(window)))
                    << window << " did not open in " << languages[i];
        }
        EXPECT_TRUE(Report.contains("\n0 faults")) << Report.toStdString();
        EXPECT_EQ(ExitCode, 0) << Report.toStdString();
    }
    testsupport::TempHome Home;
    QString Report;
    int ExitCode = -1;
};

// The languages the program ships offered: English first, then each other
// one "Language.ini" sets offered, as the menu lists them.
TEST_F(WindowsFit, EveryWindowShowsEveryTextWholeInEveryOfferedLanguage)
{
    std::vector<std::string> languages = {"ENGLISH"};
    for (const std::string& language : e2e::OfferedLanguages())
        languages.push_back(language);
    Measure(QStringLiteral("windows-fit"));
    ExpectEveryWindowWholeIn(languages);
}

// Texts longer than the English ones, in three scripts, chosen while the
// main window and a label window show: the windows grow for them. The texts
// are test data, not translations: every English text with a word of the
// script in front and as much again as a third of it behind.
TEST_F(WindowsFit, WindowsGrowForTheLongerTextsOfALanguageChosenFromTheMenu)
{
    struct TScript {
        const char* Key;
        std::string Word, Letter; // UTF-8
    };
    const TScript scripts[] = {{"GERMAN", "\xC3\x84\xC3\x9F ", "\xC3\xBC"},
                               {"RUSSIAN", "\xD0\x96\xD1\x8F ", "\xD1\x8B"},
                               {"JAPANESE", "\xE6\x97\xA5\xE6\x9C\xAC ", "\xE8\xAA\x9E"}};
    std::vector<e2e::TFixtureLanguage> languages;
    for (const TScript& script : scripts)
        languages.push_back({script.Key, [script](const std::string& english) {
                                 std::string text = e2e::WithMark(english, script.Word);
                                 // A quoted text keeps its blanks at its ends.
                                 if (english.empty() || english.front() == '"')
                                     return text;
                                 for (size_t i = 0; i < english.size() / 3; ++i)
                                     text += script.Letter;
                                 return text;
                             }});
    e2e::WriteLanguageFixture(Home.Home(), languages);
    Measure(QStringLiteral("windows-fit-longer"));
    ExpectEveryWindowWholeIn({"ENGLISH", "GERMAN", "RUSSIAN", "JAPANESE"});
}

} // namespace
