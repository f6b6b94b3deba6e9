// The keyboard as a user works the program with it: the real program under
// the test's X server, keys through XTest. A menu opens by Alt and its
// underlined letter, Escape closes every dialog (the communications window
// wherever its focus is, About and the LED help too), Return presses a
// dialog's default button, a dialog opened again starts with its focus
// where it started the first time, Alt+Down opens a drop-down list, the
// focus Tab moves to a check box shows, and the first Save of a second new
// label proposes that label's own name, never the file the first was saved to.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using e2e::Bytes;
using e2e::Save;
using e2e::WaitUntil;

constexpr uint32_t KeyControl = 0xFFE3, KeyAlt = 0xFFE9, KeyShift = 0xFFE1, KeyReturn = 0xFF0D,
                   KeyEscape = 0xFF1B, KeyDown = 0xFF54, KeyTab = 0xFF09, KeyHome = 0xFF50, KeyEnd = 0xFF57;

// Where the layouts put the controls, in their windows' client coordinates.
// The main window's Parameters menu; in the favourites window ("Printers")
// its "New"; in the communications window its name box and, on the Setup
// page, the "Ping" button.
constexpr std::pair<int, int> MenuParameters{282, 8}, FavouritesNew{48, 307}, NameBox{390, 25},
    PingButton{55, 206};
// In the preferences window, the check box the window starts on ("Create
// (.bak) backup copies of labels when saving"; the login box above it shows
// only for a printer that takes logins) and the radio group after it.
const QRect BackupCheckBox(8, 30, 340, 17), GridSizeGroup(8, 56, 120, 80);

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        e2e::WriteFavouritePrinter(Home);
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u) << "no main window";
    }
    // Types the file's name into the file dialog and Return, once the dialog
    // has the input focus: a name the program loses fails here.
    void ChooseFile(uint32_t dialog, const std::filesystem::path& file)
    {
        ASSERT_TRUE(X.WaitForFocus(dialog)) << "the file dialog took no focus";
        X.TypeText(dialog, file.string() + "\r");
        if (!X.WaitUntilGone(dialog)) {
            Save(X.GrabScreen(), "keyboard-file-dialog-stayed.png");
            ADD_FAILURE() << "the file dialog took no name";
        }
    }
    // The titles on the screen, for a failure to name.
    std::string Titles() { return ::testing::PrintToString(X.VisibleTitles()); }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

// Alt and a menu's underlined letter open that menu, right after the start
// as later: Alt+F opens File (its "New" makes a label), Alt+H opens Help
// (its third item is "About").
TEST_F(Keyboard, AltAndAMenusLetterOpensThatMenu)
{
    X.PressKey(Window, 'f', {KeyAlt});
    ASSERT_TRUE(WaitUntil([&] { return X.PopupShown(); }, "a menu opened by Alt+F"))
        << "Alt+F opened no menu";
    Save(X.GrabScreen(), "keyboard-alt-f.png");
    X.TypeText(0, "n");
    ASSERT_TRUE(WaitUntil([&] { return !X.PopupShown(); }, "the menu closed by \"New\""));
    ASSERT_TRUE(e2e::FindWorkArea(e2e::PictureWhen(
        X, Window, [](const QImage& shot) { return e2e::FindWorkArea(shot).has_value(); },
        "a label window made by File > New")))
        << "Alt+F did not open the File menu: its New made no label";

    X.PressKey(Window, 'h', {KeyAlt});
    ASSERT_TRUE(WaitUntil([&] { return X.PopupShown(); }, "a menu opened by Alt+H"))
        << "Alt+H opened no menu";
    Save(X.GrabScreen(), "keyboard-alt-h.png");
    // The first item is the current one in a menu opened with the keys.
    X.PressKey(Window, KeyDown);
    X.PressKey(Window, KeyDown);
    X.PressKey(Window, KeyReturn);
    EXPECT_NE(X.WaitForWindow("About Varnimo Software"), 0u)
        << "Alt+H did not open the Help menu; on the screen: " << Titles();
}

// Escape closes the communications window, with the focus in the name box
// as on a button; nothing typed in it is kept.
TEST_F(Keyboard, EscapeClosesTheCommunicationsWindowFromAnyFocus)
{
    const uint32_t favourites = e2e::OpenFromMenu(X, Window, MenuParameters, "c", "Printers");
    ASSERT_NE(favourites, 0u) << "Parameters > Communications opened no favourites window";
    struct Focus {
        const char* Where;
        std::function<void(uint32_t)> Give;
    };
    const Focus focuses[] = {
        {"the name box",
         [&](uint32_t window) {
             X.Click(window, NameBox.first, NameBox.second);
             X.TypeText(window, "Line 9");
         }},
        // Pressed and let go beside it: the button has the focus, not a click.
        {"a button", [&](uint32_t window) { X.Drag(window, PingButton.first, PingButton.second, 300, 300); }},
    };
    for (const Focus& focus : focuses) {
        SCOPED_TRACE(focus.Where);
        X.Click(favourites, FavouritesNew.first, FavouritesNew.second);
        const uint32_t communications = X.WaitForWindow("Communications setup");
        ASSERT_NE(communications, 0u) << "New opened no communications window; on the screen: " << Titles();
        e2e::PaintedPicture(X, communications, X.GrabScreen());
        focus.Give(communications);
        X.PressKey(communications, KeyEscape);
        EXPECT_TRUE(X.WaitUntilGone(communications)) << "Escape left the communications window open";
        if (X.Viewable(communications))
            ASSERT_TRUE(X.CloseUntilGone(communications));
    }
    // Nothing was stored: the favourites window lists only the printer it had.
    EXPECT_EQ(Bytes(Home.Home() / "Port.ini").find("Line 9"), std::string::npos);
}

// Escape closes the About window and the LED help as it closes every other
// dialog, though neither has a Cancel button.
TEST_F(Keyboard, EscapeClosesAboutAndTheLedHelp)
{
    const struct {
        const char* Title;
        int Item; // in the Help menu: Manual, LEDs, About
    } dialogs[] = {{"About Varnimo Software", 2}, {"Printer front LED help", 1}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.Title);
        X.PressKey(Window, 'h', {KeyAlt});
        ASSERT_TRUE(WaitUntil([&] { return X.PopupShown(); }, "the Help menu opened by Alt+H"));
        for (int i = 0; i < dialog.Item; ++i)
            X.PressKey(Window, KeyDown);
        X.PressKey(Window, KeyReturn);
        const uint32_t window = X.WaitForWindow(dialog.Title);
        ASSERT_NE(window, 0u) << "the Help menu did not open it; on the screen: " << Titles();
        ASSERT_TRUE(X.WaitForFocus(window));
        X.PressKey(window, KeyEscape);
        EXPECT_TRUE(X.WaitUntilGone(window)) << "Escape left it open";
        if (X.Viewable(window))
            ASSERT_TRUE(X.CloseUntilGone(window));
    }
}

// The communications window opened again by New, after an Escape that
// closed it with the focus on its Ping button, starts with the focus in its
// name box: a name typed at once is the new printer's (a space pings
// nothing). Alt+Down opens the printer types; Return in the window presses
// "Store setup", and Return on the new row of "Printers" presses "Use
// Selected", which makes it the current printer the settings keep.
TEST_F(Keyboard, ReturnTakesTheDefaultButtonAndADialogOpensWithItsFirstFocus)
{
    const uint32_t favourites = e2e::OpenFromMenu(X, Window, MenuParameters, "c", "Printers");
    ASSERT_NE(favourites, 0u) << "Parameters > Communications opened no favourites window";
    X.Click(favourites, FavouritesNew.first, FavouritesNew.second);
    uint32_t communications = X.WaitForWindow("Communications setup");
    ASSERT_NE(communications, 0u) << "New opened no communications window; on the screen: " << Titles();
    e2e::PaintedPicture(X, communications, X.GrabScreen());
    // Pressed and let go beside it: the button has the focus, not a click.
    X.Drag(communications, PingButton.first, PingButton.second, 300, 300);
    X.PressKey(communications, KeyEscape);
    ASSERT_TRUE(X.WaitUntilGone(communications)) << "Escape left the communications window open";

    const QImage screen = X.GrabScreen();
    X.Click(favourites, FavouritesNew.first, FavouritesNew.second);
    communications = X.WaitForWindow("Communications setup");
    ASSERT_NE(communications, 0u) << "New opened no communications window the second time";
    Save(e2e::PaintedPicture(X, communications, screen), "keyboard-communications-again.png");
    ASSERT_TRUE(X.WaitForFocus(communications));
    X.TypeText(communications, "Line 7");
    // Tab to the printer types; Alt+Down opens them, Home and Return take the first.
    X.PressKey(communications, KeyTab);
    X.PressKey(communications, KeyDown, {KeyAlt});
    ASSERT_TRUE(WaitUntil([&] { return X.PopupShown(); }, "the printer types opened by Alt+Down"))
        << "Alt+Down opened no list";
    X.PressKey(communications, KeyHome);
    X.PressKey(communications, KeyReturn);
    ASSERT_TRUE(WaitUntil([&] { return !X.PopupShown(); }, "the printer types closed by Return"));
    Save(X.Grab(communications), "keyboard-communications-typed.png");
    X.PressKey(communications, KeyReturn);
    if (!X.WaitUntilGone(communications)) {
        Save(X.Grab(communications), "keyboard-communications-stayed.png");
        ADD_FAILURE() << "Return did not press Store setup";
        ASSERT_TRUE(X.CloseUntilGone(communications));
    }

    // Back in "Printers" (its focus on New): Shift+Tab to the list, End to
    // its last row, the new one, and Return.
    ASSERT_TRUE(X.WaitForFocus(favourites));
    X.PressKey(favourites, KeyTab, {KeyShift});
    X.PressKey(favourites, KeyEnd);
    X.PressKey(favourites, KeyReturn);
    if (!X.WaitUntilGone(favourites)) {
        Save(X.Grab(favourites), "keyboard-printers-stayed.png");
        ADD_FAILURE() << "Return on a row of Printers did not press Use Selected";
        ASSERT_TRUE(X.CloseUntilGone(favourites));
    }
    EXPECT_NE(Bytes(Home.Home() / "Port.ini").find("Name=Line 7\r\n"), std::string::npos)
        << "the name typed at once was not the new printer's: " << Bytes(Home.Home() / "Port.ini");
    // The program's end writes the current printer into its settings.
    ASSERT_TRUE(X.CloseUntilGone(Window));
    ASSERT_TRUE(Program.waitForFinished(e2e::StartMs));
    EXPECT_NE(Bytes(Home.Config() / "Varnimo.INI").find("Favourite=Line 7"), std::string::npos)
        << "Use Selected did not make the new printer the current one";
}

// A check box the Tab key moved the focus to carries a mark that it does
// not have once the focus has gone on, and so does a radio button: a
// keyboard user sees where Tab went.
TEST_F(Keyboard, TheCheckBoxTabMovesTheFocusToShowsIt)
{
    const uint32_t preferences = e2e::OpenFromMenu(X, Window, MenuParameters, "r", "Preferences");
    ASSERT_NE(preferences, 0u) << "Parameters > Preferences opened no window";
    const QImage opened = e2e::PaintedPicture(X, preferences, X.GrabScreen());
    ASSERT_TRUE(X.WaitForFocus(preferences));
    // The window starts on the check box; Tab goes to the grid size's chosen
    // radio button, Shift+Tab back to the check box.
    X.PressKey(preferences, KeyTab);
    const QImage without =
        e2e::PictureChangedFrom(X, preferences, opened, "the radio button marked", GridSizeGroup);
    X.PressKey(preferences, KeyTab, {KeyShift});
    const QImage with =
        e2e::PictureChangedFrom(X, preferences, without, "the check box marked", BackupCheckBox);
    Save(with, "keyboard-check-box-focused.png");
    Save(without, "keyboard-check-box-not-focused.png");
    EXPECT_NE(without.copy(GridSizeGroup), opened.copy(GridSizeGroup))
        << "the radio button with the focus looks as it does without it";
    EXPECT_NE(with.copy(BackupCheckBox), without.copy(BackupCheckBox))
        << "the check box with the focus looks as it does without it";
    X.PressKey(preferences, KeyEscape);
    EXPECT_TRUE(X.WaitUntilGone(preferences));
}

// Two new labels: the first saved as "essai.VNL"; the first Save of the
// second proposes its own title in the same folder, so that Return saves it
// there and "essai.VNL" keeps the first label. A file that exists is
// replaced only on a Yes: Return keeps it.
TEST_F(Keyboard, TheSecondLabelsFirstSaveNeverProposesTheFirstLabelsFile)
{
    const std::filesystem::path first = Home.Home() / "essai.VNL", kept = Home.Home() / "kept.VNL",
                                second = Home.Home() / "Untitled2.VNL";
    std::ofstream(kept) << "LABEL_TITLE kept\r\n";
    // A new label with a rectangle on it (an empty label is not saved): its
    // work area shown without the rectangle of the label before.
    auto newLabel = [&] {
        const QImage before = X.Grab(Window);
        X.PressKey(Window, 'n', {KeyControl});
        std::optional<QPoint> area;
        QRect box;
        auto boxAt = [](QPoint corner) {
            return QRect(e2e::LabelPoint(corner, {5, 5}), e2e::LabelPoint(corner, {20, 15}))
                .adjusted(-3, -3, 3, 3);
        };
        QImage shot = e2e::PictureWhen(
            X, Window,
            [&](const QImage& s) {
                return s != before && (area = e2e::FindWorkArea(s)) &&
                       e2e::BlackPixels(s, box = boxAt(*area)) < box.width() / 2;
            },
            "a new label's blank work area");
        if (!area)
            Save(shot, "keyboard-no-new-label.png");
        ASSERT_TRUE(area) << "Ctrl+N made no label window";
        const int ink = e2e::BlackPixels(shot, box);
        const QPoint tool = e2e::ShapeTool(e2e::RectangleTool);
        X.Click(Window, tool.x(), tool.y());
        X.Drag(Window, box.left() + 3, box.top() + 3, box.right() - 3, box.bottom() - 3);
        e2e::PictureWhen(
            X, Window, [&](const QImage& s) { return e2e::BlackPixels(s, box) > ink + box.width() / 2; },
            "the rectangle drawn");
    };
    auto saveDialog = [&] {
        X.PressKey(Window, 's', {KeyControl});
        return X.WaitForWindow("Save As");
    };
    ASSERT_NO_FATAL_FAILURE(newLabel());
    uint32_t dialog = saveDialog();
    ASSERT_NE(dialog, 0u) << "Ctrl+S opened no save dialog";
    ChooseFile(dialog, first);
    if (!WaitUntil([&] { return !Bytes(first).empty(); }, "essai.VNL written")) {
        Save(X.GrabScreen(), "keyboard-first-not-written.png");
        FAIL() << "essai.VNL not written; on the screen: " << Titles();
    }
    const std::string firstBytes = Bytes(first);

    ASSERT_NO_FATAL_FAILURE(newLabel());
    // A file that exists, named: the question's Return keeps it.
    dialog = saveDialog();
    ASSERT_NE(dialog, 0u) << "Ctrl+S opened no save dialog for the second label";
    ChooseFile(dialog, kept);
    const uint32_t question = X.WaitForWindow("Confirm");
    ASSERT_NE(question, 0u) << "no question for a file that exists; on the screen: " << Titles();
    Save(X.Grab(question), "keyboard-replace-question.png");
    X.PressKey(question, KeyReturn);
    ASSERT_TRUE(X.WaitUntilGone(question));
    EXPECT_EQ(Bytes(kept), "LABEL_TITLE kept\r\n") << "Return replaced a file that existed";

    // Save again, Return at once: the label's own name, in the folder saved in last.
    dialog = saveDialog();
    ASSERT_NE(dialog, 0u) << "Ctrl+S opened no save dialog the second time";
    Save(X.Grab(dialog), "keyboard-second-save.png");
    X.PressKey(dialog, KeyReturn);
    EXPECT_TRUE(X.WaitUntilGone(dialog)) << "the save dialog stayed; on the screen: " << Titles();
    ASSERT_TRUE(WaitUntil([&] { return !Bytes(second).empty(); }, "Untitled2.VNL written"))
        << "the second label was not saved under its own name; on the screen: " << Titles();
    EXPECT_EQ(Bytes(first), firstBytes) << "the second label was saved over the first";
    EXPECT_EQ(X.Windows("Confirm").size(), 0u);
}

} // namespace
