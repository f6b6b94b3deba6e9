// Pictures of the printer tool windows with content, for people to look at
// (build/test-output/tools-*.png).
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/FrameUser.h"
#include "label/Preferences.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

using namespace admintest;

namespace {

using ToolWindowPictures = PrinterToolsTest;

// Shows the window, does `act` in it as a user would, and keeps its picture.
void Shoot(TForm* form, const char* name, const std::function<void()>& act = {})
{
    form->Show();
    if (act)
        act();
    // Pumps pending events so the layout and painting caused by `act` are done before the grab;
    // otherwise the picture could show the window as it was before the act.
    testsupport::PumpReady();
    const QPixmap picture = WidgetOf(form->Handle())->grab();
    EXPECT_FALSE(picture.isNull()) << name;
    // The file goes under testsupport::TestOutput() with the given name, whose .png suffix sets
    // the format; the name also labels any failed check.
    EXPECT_TRUE(picture.save(QString::fromStdString((testsupport::TestOutput() / name).string()))) << name;
    // Hidden again so the next shot or test starts from a hidden window.
    form->Hide();
}

// Each tool window has a Close button in its own button row, and Escape
// closes it too, wherever the focus is in it.
TEST_F(ToolWindowPictures, TheCloseButtonAndEscapeCloseEachToolWindow)
{
    // Each window is paired with a click on its own close button, because FormSendFiles names it
    // ButtonClose while the others have ToolButtonClose.
    const struct {
        TForm* Window;
        std::function<void()> Close;
    } windows[] = {{FormPostview, [] { FormPostview->ToolButtonClose->Click(); }},
                   {FormMultiLabel, [] { FormMultiLabel->ToolButtonClose->Click(); }},
                   {FormUser, [] { FormUser->ToolButtonClose->Click(); }},
                   {FormSendFiles, [] { FormSendFiles->ButtonClose->Click(); }}};
    for (const auto& w : windows) {
        const AnsiString name = w.Window->GetName();
        w.Window->Show();
        // Stops here if the window did not show, since the close checks would then prove nothing.
        ASSERT_TRUE(w.Window->GetVisible()) << name;
        w.Close();
        EXPECT_FALSE(w.Window->GetVisible()) << name << ": Close left it open";

        // Shown again so that Escape has an open window to close.
        w.Window->Show();
        // In the user manager the focus is in a row's name box.
        QWidget* target = WidgetOf(w.Window->Handle());
        if (w.Window == FormUser) {
            // AddUserRow gives a negative number when no row can be added, so this guards the row
            // read next.
            ASSERT_GE(FormUser->AddUserRow(), 0);
            target = WidgetOf(FormUser->UserRows[0]->EditName->Handle());
        }
        // Press and release are both sent straight to the target, with no modifier, as a real key
        // stroke arrives.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        EXPECT_FALSE(w.Window->GetVisible()) << name << ": Escape left it open";
        // Hidden in case Escape failed, so the next window and later tests start from a hidden
        // state.
        w.Window->Hide();
    }
}

TEST_F(ToolWindowPictures, EachWindowWithContent)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    AnsiString reply;
    // A 300 by 200 label with two fields, a filled rectangle and an ellipse, gives the postview
    // something to draw.
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(
        "LABEL_TITLE Shelf\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 200\r\nFIELD 0\r\n"
        "DRAW_FILL_RECTANGLE\r\n  X=2\r\n  Y=2\r\n  WIDTH=12\r\n  HEIGHT=8\r\n"
        "FIELD 1\r\nDRAW_ELLIPSE\r\n  X=16\r\n  Y=4\r\n  X_RADIUS=6\r\n  Y_RADIUS=6\r\n  LINE_WIDTH=1\r\n",
        reply));

    Shoot(FormPostview, "tools-postview-1to1.png", [] { FormPostview->ToolButtonRatio11->Click(); });
    Shoot(FormPostview, "tools-postview-1to4.png", [] { FormPostview->ToolButtonRatio14->Click(); });
    // The font list is fetched from the printer first, then the default fonts.
    Shoot(FormFontManagement, "tools-font-management.png", [] {
        FormFontManagement->ButtonGetList->Click();
        FormFontManagement->ButtonDefaultFonts->Click();
    });

    // Showing reads the users file (its manager keeps the level in its box);
    // the rows typed come after.
    WriteBytes(Home->Home() / "Users.INI", "[1]\r\nName=Chief\r\nPassword=_CRC_1\r\nAccess=Manager\r\n");
    Shoot(FormUser, "tools-user-manager.png", [] {
        for (const char* name : {"Anna", "Boss", "Line 3"}) {
            FormUser->AddUserRow();
            // Free slots hold null. Only the row just added has an empty name, because earlier
            // rows have names, so each name lands in one row. Only "Boss" becomes a manager.
            for (TFrameUser* row : FormUser->UserRows)
                if (row && row->EditName->GetText().empty()) {
                    row->EditName->SetText(AnsiToWide(name));
                    row->EditPassword->SetText(u"secret");
                    row->EditPasswordNext->SetText(u"secret");
                    row->SetManager(std::string(name) == "Boss");
                }
        }
    });

    // The copy lets the USB folder point into the temporary home only while SendFiles runs; it is
    // put back before the shot.
    const TPreferences saved = Preferences;
    std::filesystem::create_directories(Home->Root / "usb");
    Preferences.DefaultUsbDirectory = UTF8Decode((Home->Root / "usb").string());
    FormSendFiles->SendFiles({AnsiToWide(MakeFile("labels/Shelf.vnl", "LABEL_TITLE Shelf\r\n")),
                              AnsiToWide(MakeFile("labels/Crate.vnl", "LABEL_TITLE Crate\r\n"))});
    Preferences = saved;
    Shoot(FormSendFiles, "tools-send-files.png");

    // The third name holds U+00C5, so a character outside ASCII shows in the list.
    FormMultiLabel->AddLabelFiles({u"/home/operator/labels/Shelf.vnl", u"/home/operator/labels/Crate.vnl",
                                   u"/home/operator/labels/Pallet \u00C5.vnl"});
    Shoot(FormMultiLabel, "tools-multi-label.png");
    // Either no box was shown, or a box said "over 256K".
    EXPECT_TRUE(Boxes.empty() || BoxSaid("over 256K"));
}

} // namespace
