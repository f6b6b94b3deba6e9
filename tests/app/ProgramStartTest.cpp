// The program's start as its entry runs it: the main window and the few
// windows it needs at once; every other window is made when first used, and
// then shows the current language, takes the settings read at start and is
// wired to the windows it works with, as if it had been made at start.
#include "tests/platform/gui/GuiTestSupport.h"

#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "admin/FormNetwork.h"
#include "admin/FormParameters.h"
#include "admin/FormPostview.h"
#include "admin/FormSecurity.h"
#include "admin/PrinterCommands.h"
#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/ProgramStart.h"
#include "app/SettingsFile.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormTextPreview.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/FormLEDHelp.h"
#include "label/FormDither.h"
#include "label/VariableText.h"
#include "link/PrinterLink.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/FormChangeLanguage.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/os/ProfileStrings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// The text a window's language file gives a section in a language.
WideString FileText(const char* window, const AnsiString& section, const char* language)
{
    std::optional<TIniDocument> file = LoadLanguageDocument(LanguageFilePath(window));
    return file ? LanguageValue(*file, section, language) : WideString();
}

// Closes the modal window `window` points to each time it shows (a command
// shows it, made when first needed), counting the times.
template <class TWindow> class TModalCloser {
public:
    explicit TModalCloser(TWindow*& window) : Window(window)
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (Window && Window->GetShowing()) {
                ++Shown;
                Window->SetModalResult(mrCancel);
            }
        });
        Timer.start();
    }
    int Shown = 0;

private:
    TWindow*& Window;
    QTimer Timer;
};

class ProgramStartTest : public apptest::ProgramTest {
protected:
    // The start over a settings file of these lines.
    void StartWithSettings(const char* settings)
    {
        fs::create_directories(Home.Config());
        std::ofstream(Home.Config() / "Varnimo.INI") << settings;
        Start();
    }
};

// The start makes the main window alone; the rest waits for its first use.
TEST_F(ProgramStartTest, TheStartMakesOnlyTheWindowsItNeeds)
{
    Start();
    EXPECT_TRUE(FormMain && FormMain->GetVisible());
    const std::set<AnsiString> made = [] {
        std::set<AnsiString> names;
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* form = qobject_cast<TCustomForm*>(Application->Components(i)))
                names.insert(form->GetName());
        return names;
    }();
    EXPECT_EQ(made, (std::set<AnsiString>{"FormMain"}));
    for (const void* window : {static_cast<void*>(FormDiagnostics), static_cast<void*>(FormAbout),
                               static_cast<void*>(FormPreferences), static_cast<void*>(FormTextPreview),
                               static_cast<void*>(FormParameters), static_cast<void*>(FormLEDHelp),
                               static_cast<void*>(FormNetwork), static_cast<void*>(FormDeveloper),
                               static_cast<void*>(FormPostview), static_cast<void*>(FormCommunications),
                               static_cast<void*>(FormFavourites)})
        EXPECT_EQ(window, nullptr);
}

// The printer link reads the current connection from the communications
// window: the first read makes the window, in the language chosen, with its
// layout's connection. The communication set-up command then shows the
// favourites window, which edits favourites in that same window.
TEST_F(ProgramStartTest, TheLinkMakesTheCommunicationsWindowWhenItFirstReadsTheConnection)
{
    Start();
    ChangeLanguage("GERMAN");
    ASSERT_EQ(FormCommunications, nullptr);
    EXPECT_EQ(PrinterLink.Controls->CommunicateUsing(), 0);
    EXPECT_EQ(PrinterLink.Controls->BaudRateText(), "9600");
    ASSERT_NE(FormCommunications, nullptr);
    EXPECT_EQ(FormCommunications->Owner, Application);
    EXPECT_EQ(FormCommunications->GetCaption(),
              FileText("FormCommunications", "FormCommunications Caption", "GERMAN"));

    TModalCloser<TFormFavourites> closer(FormFavourites);
    FormMain->Item("Communications1")->Click();
    EXPECT_EQ(closer.Shown, 1);
    ASSERT_NE(FormFavourites, nullptr);
    EXPECT_EQ(FormFavourites->Communications, FormCommunications);
    EXPECT_EQ(FormFavourites->GetCaption(), FileText("FormFavourites", "FormFavourites Caption", "GERMAN"));
}

// The printer the settings chose is the current printer from the start: the
// communications window holds its connection and the status bar names it.
TEST_F(ProgramStartTest, ThePrinterTheSettingsChoseIsCurrentFromTheStart)
{
    std::ofstream(Home.Home() / "Port.ini") << "[Slot1]\r\nName=Line 4\r\nPrinter=Zelt 64e\r\n"
                                               "Address=10.0.0.5\r\nSettings=1024\r\nTimeout=20\r\n";
    StartWithSettings("[General]\r\nCrosshairs=FALSE\r\n[Communications]\r\nFavourite=Line 4\r\n");
    ASSERT_NE(FormCommunications, nullptr);
    EXPECT_EQ(FormCommunications->CommunicateUsing(), 1);
    EXPECT_EQ(PrinterLink.Controls->NetworkIPAddress(), "10.0.0.5");
    EXPECT_EQ(PrinterLink.Controls->SocketPort(), "1024");
    EXPECT_EQ(PrinterLink.Controls->NetworkTimeoutText(), "20");
    const WideString connection = FormMain->_StatusBarMainPageStatus->Panel(1)->GetText(); // the connection
    EXPECT_NE(connection.find(u"10.0.0.5"), WideString::npos) << WideToAnsi(connection);
}

// The progress bar stands over its panel of the status bar when the main
// window first shows: the first painting finds it in place and leaves it
// there, so the window is painted once, not a second time after it.
TEST_F(ProgramStartTest, TheProgressBarStandsInItsPanelBeforeTheFirstPainting)
{
    RegisterLayoutClasses();
    CreateLongLivedWindows();
    FormMain->Show();
    const auto bounds = [](const TRect& r) {
        return std::array<int, 4>{r.Left, r.Top, r.Width(), r.Height()};
    };
    const TRect panel = FormMain->_StatusBarMainPageStatus->PanelRect(3); // the progress panel
    const std::array<int, 4> placed = bounds(FormMain->ProgressBar->BoundsRect());
    EXPECT_EQ(placed, (std::array<int, 4>{panel.Left, panel.Top, 300, panel.Height()}));
    guitest::Settle();
    EXPECT_EQ(bounds(FormMain->ProgressBar->BoundsRect()), placed);
}

// A command makes its window the first time; the next time it shows the same
// one. A window that goes is made anew, never followed once freed.
TEST_F(ProgramStartTest, ACommandMakesItsWindowOnceAndAFreedOneIsMadeAgain)
{
    Start();
    FormMain->ToolButtonDeveloperClick(FormMain);
    ASSERT_NE(FormDeveloper, nullptr);
    EXPECT_TRUE(FormDeveloper->GetVisible());
    EXPECT_EQ(FormDeveloper->Owner, Application);
    TFormDeveloper* first = FormDeveloper;
    FormDeveloper->Hide();
    FormMain->ToolButtonDeveloperClick(FormMain);
    EXPECT_EQ(FormDeveloper, first);
    FormDeveloper->Hide();

    // About is modal: it is closed once it shows.
    TModalCloser<TFormAbout> closer(FormAbout);
    FormMain->Item("AboutVarnimo1")->Click();
    EXPECT_EQ(closer.Shown, 1);
    ASSERT_NE(FormAbout, nullptr);
    delete FormAbout;
    EXPECT_EQ(FormAbout, nullptr);
    FormMain->Item("AboutVarnimo1")->Click();
    EXPECT_EQ(closer.Shown, 2);
    EXPECT_NE(FormAbout, nullptr);
}

// After a switch, a window made later shows the language chosen, and the
// message tables other windows' files carry are in it before those windows
// are made.
TEST_F(ProgramStartTest, AWindowMadeAfterALanguageSwitchShowsThatLanguage)
{
    Start();
    const WideString englishAbout = FileText("FormAbout", "FormAbout Caption", "ENGLISH");
    const WideString germanAbout = FileText("FormAbout", "FormAbout Caption", "GERMAN");
    const WideString germanMessage = FileText(MessageTextsWindow, ExtraTextSection(82), "GERMAN");
    const WideString germanParameter = FileText(ParameterNamesWindow, ExtraTextSection(1), "GERMAN");
    ASSERT_FALSE(germanAbout.empty());
    ASSERT_NE(germanAbout, englishAbout);
    ASSERT_FALSE(germanMessage.empty());
    ASSERT_FALSE(germanParameter.empty());

    ChangeLanguage("GERMAN");
    EXPECT_EQ(FormParameters, nullptr);
    EXPECT_EQ(FormDiagnostics, nullptr);
    EXPECT_EQ(MessageTexts[82], germanMessage);
    EXPECT_EQ(ParameterNames[1], germanParameter);
    EXPECT_EQ(OnDemand(FormAbout)->GetCaption(), germanAbout);
    EXPECT_EQ(OnDemand(FormDiagnostics)->GetCaption(),
              FileText("FormDiagnostics", "FormDiagnostics Caption", "GERMAN"));

    // Back in English, a window made now keeps its own texts.
    ChangeLanguage("ENGLISH");
    EXPECT_EQ(OnDemand(FormBarcode)->GetCaption(), FileText("FormBarcode", "FormBarcode Caption", "ENGLISH"));
    EXPECT_EQ(FormAbout->GetCaption(), englishAbout);
}

// The scope set-up the settings file holds reaches the diagnostics window
// when it is made, and goes back to the file unchanged while it is not.
TEST_F(ProgramStartTest, TheScopeSetUpFromTheSettingsReachesTheDiagnosticsMadeLater)
{
    StartWithSettings(
        "[General]\r\nCrosshairs=FALSE\r\n[Scope]\r\nHead Down=FALSE\r\nSpeed Direction=TRUE\r\n");
    ASSERT_EQ(FormDiagnostics, nullptr);
    FormMain->WriteSettings();
    EXPECT_EQ(ReadIniString("Scope", "Head Down", "Varnimo.INI"), "FALSE");
    EXPECT_EQ(ReadIniString("Scope", "Speed Direction", "Varnimo.INI"), "TRUE");

    OnDemand(FormDiagnostics);
    EXPECT_FALSE(FormDiagnostics->CheckBoxShowHeadDown->IsChecked());
    EXPECT_TRUE(FormDiagnostics->CheckBoxSpeedDirection->IsChecked());
    EXPECT_TRUE(FormDiagnostics->CheckBoxShowLegend->IsChecked());
}

// Without a settings file, the file written at the end says what the
// diagnostics window's boxes show, made or not.
TEST_F(ProgramStartTest, WithoutSettingsTheScopeSetUpIsTheWindowsOwn)
{
    Start();
    const TSettingsValues unmade = FormMain->CurrentSettings();
    OnDemand(FormDiagnostics);
    const auto boxes = FormDiagnostics->ScopeSetupBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(unmade.ScopeTraces[i], boxes[i]->IsChecked()) << ScopeTraceKeys[i];
}

// A first start has no recent files: its File menu lists none (no empty
// numbered entries) and one line stands before Exit. The first label used is
// listed between two lines.
TEST_F(ProgramStartTest, AFirstStartListsNoRecentFilesInTheFileMenu)
{
    Start();
    ASSERT_FALSE(fs::exists(Home.Config() / "Varnimo.INI"));
    auto* fileItem = qobject_cast<TMenuItem*>(FormMain->FindComponent("File1"));
    ASSERT_NE(fileItem, nullptr);
    QMenu* file = fileItem->EnsureSubMenu();
    // What the menu shows, a line as "-".
    auto shown = [file] {
        std::vector<std::string> entries;
        for (QAction* action : file->actions())
            if (action->isVisible())
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return entries;
    };
    const std::vector<std::string> first = shown();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[first.size() - 2], "-");
    EXPECT_NE(first[first.size() - 3], "-") << "two lines and nothing between them";
    for (const std::string& entry : first)
        EXPECT_FALSE(entry.size() >= 2 && entry[0] == '&' && std::isdigit(static_cast<unsigned char>(entry[1])))
            << "an empty recent-file entry: " << entry;

    FormMain->UpdateRecentFiles(u"/l/One.VNL");
    const std::vector<std::string> used = shown();
    ASSERT_EQ(used.size(), first.size() + 2);
    EXPECT_EQ(used[used.size() - 4], "-");
    EXPECT_EQ(used[used.size() - 3], "&1. /l/One.VNL");
    EXPECT_EQ(used[used.size() - 2], "-");
}

// The parameters window, made when first shown, mirrors the printer's LED
// through the LED help window, which is made for it.
TEST_F(ProgramStartTest, TheParametersWindowDrawsItsLEDThroughTheLEDHelp)
{
    Start();
    OnDemand(FormParameters);
    ASSERT_TRUE(FormParameters->ShowLEDSequence);
    EXPECT_EQ(FormLEDHelp, nullptr);
    FormParameters->ShowLEDSequence(1, FormParameters->_ImageLEDSimulation, FormParameters->_TimerLED);
    EXPECT_NE(FormLEDHelp, nullptr);
    EXPECT_GT(FormParameters->_ImageLEDSimulation->GetPicture()->GetBitmap()->GetWidth(), 0);
}

// The preferences dialog, made when first chosen, shows the preferences the
// settings file gave, its debug box acts on the main window's panel at once,
// and what is chosen in it goes back to the settings file.
TEST_F(ProgramStartTest, ThePreferencesMadeWhenFirstChosenShowAndKeepTheSettings)
{
    StartWithSettings(
        "[General]\r\nCrosshairs=FALSE\r\n[Preferences]\r\nRuler Colour=Green\r\nBox Label=TRUE\r\n");
    ASSERT_EQ(FormPreferences, nullptr);
    int shownColour = -1;
    bool shownBox = false, panelAtOnce = false;
    auto* answer = new QTimer;
    answer->setInterval(10);
    QObject::connect(answer, &QTimer::timeout, [&] {
        if (!FormPreferences || !FormPreferences->GetShowing())
            return;
        answer->stop();
        shownColour = FormPreferences->RadioGroupRulerColour->GetItemIndex();
        shownBox = FormPreferences->CheckBoxBlackAroundLabel->IsChecked();
        FormPreferences->CheckBoxDebugWindow->SetCheckedState(true);
        panelAtOnce = FormMain->_PanelDebug->GetVisible();
        FormPreferences->RadioGroupRulerColour->SetItemIndex(3);
        FormPreferences->SetModalResult(mrOk);
    });
    answer->start();
    FormMain->Item("Preferences1")->Click();
    delete answer;
    ASSERT_NE(FormPreferences, nullptr);
    EXPECT_EQ(FormPreferences->Owner, Application);
    EXPECT_EQ(shownColour, 2);
    EXPECT_TRUE(shownBox);
    EXPECT_TRUE(panelAtOnce);
    FormMain->WriteSettings();
    EXPECT_EQ(ReadIniString("Preferences", "Ruler Colour", "Varnimo.INI"), "Blue");
    EXPECT_EQ(ReadIniString("Preferences", "Box Label", "Varnimo.INI"), "TRUE");
}

// The developer tools visit every window of the program, made or not yet.
TEST_F(ProgramStartTest, TheDeveloperToolsSeeEveryWindow)
{
    Start();
    std::set<AnsiString> names;
    for (TUniForm* form : ProgramWindows())
        names.insert(form->GetName());
    for (const char* name :
         {"FormMain",       "FormTextPreview",  "FormBarcode",        "FormLabelData",  "FormPreferences",
          "FormSizeShape",  "FormVariableText", "FormAbout",          "FormParameters", "FormCommunications",
          "FormFavourites", "FormSecurity",     "FormDiagnostics",    "FormLEDHelp",    "FormDither",
          "FormNetwork",    "FormPostview",     "FormFontManagement", "FormUser",       "FormSendFiles",
          "FormMultiLabel", "FormDeveloper",    "FormChangeLanguage"})
        EXPECT_EQ(names.count(name), 1u) << name;
    // Made once: a second visit makes none again.
    const int count = Application->ComponentCount();
    ProgramWindows();
    EXPECT_EQ(Application->ComponentCount(), count);
}

} // namespace
