/*
 * Exercises the wide message boxes and the input query: button sets, captions, icons, layout in
 * dialog units, Ctrl+C copying, keys inside the modal loop, help requests, and the answerer that
 * stands in for a user. Tests that show a box call WhenShown before ShowModal, so the action runs
 * from a timer inside the modal loop and must end the box; a 15-second guard ends it otherwise.
 * WideMessageDlg, WideShowMessage and WideInputQuery go to an answerer that records each request
 * in Boxes and returns Answer.
 */
#include "widgets/dialogs/UniDialogs.h"

#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/windows/Keyboard.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/core/UniClipboard.h"
#include "widgets/core/UniErrors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text outside any single-byte code page, used to check that wide strings pass through whole.
const WideString Wide = u"\u4E2D\u20AC";

class UniDialogsTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Registers the Uni controls once the base fixture is set up, so each test can build
        // dialogs.
        RegisterUniControls();
    }
    // Runs Action once the form shows (inside its modal loop).
    static void WhenShown(TCustomForm* Form, std::function<void()> Action)
    {
        // The timer has no parent, so it deletes itself with deleteLater once the form shows. It
        // polls every millisecond and stops before Action runs, so Action runs once.
        auto* timer = new QTimer;
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [Form, timer, Action] {
            if (!Form->GetShowing())
                return;
            timer->stop();
            timer->deleteLater();
            Action();
        });
        timer->start();
        // A box that the action failed to end does not hold the tests up.
        QTimer::singleShot(15000, Form, [Form] {
            if (Form->GetShowing()) {
                ADD_FAILURE() << "the box was still open";
                // Modal result -1 lets ShowModal return, so the test fails instead of hanging.
                Form->SetModalResult(-1);
            }
        });
    }
    // A key pressed on a control of the box, which gets the focus first.
    static void KeyOn(TWinControl* Control, int QtKey, Qt::KeyboardModifiers Modifiers, const QString& Text)
    {
        // Focus comes first so the key lands where a user would type it. The key is sent to the Qt
        // widget behind the control's handle.
        Control->SetFocus();
        guitest::Key(QtKey, Modifiers, Text, WidgetOf(Control->Handle()));
    }
};

std::vector<AnsiString> NamesOf(const TUniMessageForm* Form)
{
    std::vector<AnsiString> names;
    // Names in the form's own button order, which the tests compare with table order.
    for (TUniButton* b : Form->Buttons)
        names.push_back(b->GetName());
    return names;
}

TUniButton* Named(const TUniMessageForm* Form, const AnsiString& Name)
{
    // Returns null when no button has that name.
    for (TUniButton* b : Form->Buttons)
        if (b->GetName() == Name)
            return b;
    return nullptr;
}

// One set: the buttons asked for, the names expected from left to right, and the default and
// cancel buttons.
struct TButtonSetCase {
    const char* Name;
    TMsgDlgButtons Buttons;
    std::vector<AnsiString> Order;
    AnsiString Default;
    AnsiString Cancel; // "" when no button answers Escape
};

// AbortRetryIgnore defaults to Retry and has no cancel button. All eleven bits, (1 << 11) - 1 =
// 2047, put Yes and No before OK and Cancel and Help last, with OK as default and Cancel as
// cancel.
const TButtonSetCase ButtonSets[] = {
    {"OKAlone", MsgDlgButton(mbOK), {"OK"}, "OK", "OK"},
    {"YesNo", mbYesNo, {"Yes", "No"}, "Yes", "No"},
    {"YesNoCancel", mbYesNoCancel, {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
    {"OKCancel", mbOKCancel, {"OK", "Cancel"}, "OK", "Cancel"},
    {"AbortRetryIgnore", mbAbortRetryIgnore, {"Abort", "Retry", "Ignore"}, "Retry", ""},
    {"EveryButton",
     TMsgDlgButtons((1u << 11) - 1),
     {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"},
     "OK",
     "Cancel"},
};

class ButtonSetTest : public UniDialogsTest, public ::testing::WithParamInterface<TButtonSetCase> {};

TEST_P(ButtonSetTest, ButtonsStandInTableOrderWithTheirDefaultAndCancelButton)
{
    const TButtonSetCase& c = GetParam();
    std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(Wide, mtConfirmation, c.Buttons));
    EXPECT_EQ(NamesOf(form.get()), c.Order);
    int x = -1;
    int width = -1;
    for (TUniButton* b : form->Buttons) {
        // The default and the cancel flag must each sit only on the named button.
        EXPECT_EQ(b->GetDefault(), b->GetName() == c.Default) << b->GetName();
        EXPECT_EQ(b->Cancel, b->GetName() == c.Cancel) << b->GetName();
        // Left to right, all as wide as the widest, on one row.
        EXPECT_GT(b->GetLeft(), x);
        if (width >= 0) {
            EXPECT_EQ(b->GetWidth(), width);
        }
        width = b->GetWidth();
        x = b->GetLeft() + b->GetWidth();
        EXPECT_EQ(b->GetTop(), form->Buttons.front()->GetTop());
    }
    // The default button also holds the focus.
    if (!c.Default.empty()) {
        EXPECT_EQ(form->GetActiveControl(), Named(form.get(), c.Default));
    }
    // The row is centred in the client area (to a pixel of rounding).
    const int left = form->Buttons.front()->GetLeft();
    // The right margin is the client width minus the end of the last button; x ends there after
    // the loop.
    const int right = form->GetClientWidth() - x;
    EXPECT_LE(std::abs(left - right), 1);
}

INSTANTIATE_TEST_SUITE_P(Sets, ButtonSetTest, ::testing::ValuesIn(ButtonSets),
                         [](const ::testing::TestParamInfo<TButtonSetCase>& info) {
                             // The Name field gives the test instance names.
                             return std::string(info.param.Name);
                         });

TEST_F(UniDialogsTest, ButtonsCarryTheirCaptionsAndModalResults)
{
    struct TCase {
        TMsgDlgBtn Button;
        const char* Caption;
        int Result;
    };
    // Captions carry '&' before the access key, and OK and Cancel have none. Help has modal result
    // 0, so pressing it does not close the box.
    const TCase cases[] = {{mbYes, "&Yes", mrYes},
                           {mbNo, "&No", mrNo},
                           {mbOK, "OK", mrOk},
                           {mbCancel, "Cancel", mrCancel},
                           {mbAbort, "&Abort", mrAbort},
                           {mbRetry, "&Retry", mrRetry},
                           {mbIgnore, "&Ignore", mrIgnore},
                           {mbAll, "&All", mrAll},
                           {mbNoToAll, "N&o to All", mrNoToAll},
                           {mbYesToAll, "Yes to &All", mrYesToAll},
                           {mbHelp, "&Help", 0}};
    for (const TCase& c : cases) {
        std::unique_ptr<TUniMessageForm> form(
            WideCreateMessageDialog(u"x", mtCustom, MsgDlgButton(c.Button)));
        ASSERT_EQ(form->Buttons.size(), 1u);
        EXPECT_EQ(form->Buttons[0]->GetCaption(), AnsiToWide(c.Caption));
        EXPECT_EQ(form->Buttons[0]->ModalResult, c.Result) << c.Caption;
    }
}

TEST_F(UniDialogsTest, TypesGiveCaptionAndIconAndUnknownOnesAreInternalErrors)
{
    // mtCustom has no caption of its own, so the title is set to check that it takes the title.
    UniApplication()->SetTitle(u"Varnimo " + Wide);
    struct TCase {
        TMsgDlgType Type;
        WideString Caption;
        bool Icon;
    };
    const TCase cases[] = {{mtWarning, u"Warning", true},
                           {mtError, u"Error", true},
                           {mtInformation, u"Information", true},
                           {mtConfirmation, u"Confirm", true},
                           {mtCustom, u"Varnimo " + Wide, false}};
    // Typed boxes get a 32-pixel icon with a picture and put the message to its right; mtCustom
    // has no icon.
    for (const TCase& c : cases) {
        std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(u"m", c.Type, MsgDlgButton(mbOK)));
        EXPECT_EQ(form->GetCaption(), c.Caption);
        EXPECT_EQ(form->Image != nullptr, c.Icon) << int(c.Type);
        if (c.Icon) {
            EXPECT_EQ(form->Image->GetWidth(), 32);
            EXPECT_FALSE(form->Image->GetPicture()->GetGraphic()->Empty());
            // The message stands right of the picture.
            EXPECT_GE(form->Message->GetLeft(), form->Image->GetLeft() + 32);
        }
    }
    // Cleared so later tests see an empty title.
    UniApplication()->SetTitle(u"");
    try {
        // Values beyond the enumerations raise EUniInternalError with a message that names the
        // function.
        GetMessageCaption(TMsgDlgType(9));
        ADD_FAILURE() << "an unknown type was given a caption";
    } catch (const EUniInternalError& e) {
        EXPECT_EQ(AnsiString(e.what()), "Unexpected MsgType in GetMessageCaption.");
    }
    try {
        GetButtonCaption(TMsgDlgBtn(11));
        ADD_FAILURE() << "an unknown button was given a caption";
    } catch (const EUniInternalError& e) {
        EXPECT_EQ(AnsiString(e.what()), "Unexpected MsgDlgBtn in GetButtonCaption.");
    }
}

TEST_F(UniDialogsTest, TheWideMessageReachesTheLabelWholeAndLongOnesWrapWithinHalfTheScreen)
{
    std::unique_ptr<TUniMessageForm> shortBox(
        WideCreateMessageDialog(Wide, mtInformation, MsgDlgButton(mbOK)));
    EXPECT_EQ(shortBox->Message->GetCaption(), Wide);
    EXPECT_EQ(shortBox->Message->GetName(), "Message");

    WideString longText;
    // Sixty repeated words are enough to force at least three lines at half the screen width.
    for (int i = 0; i < 60; ++i)
        longText += u"word\u4E2D ";
    std::unique_ptr<TUniMessageForm> longBox(
        WideCreateMessageDialog(longText, mtInformation, MsgDlgButton(mbOK)));
    const int halfScreen = GetSystemMetrics(SM_CXSCREEN) / 2;
    EXPECT_LE(longBox->Message->GetWidth(), halfScreen);
    EXPECT_GE(longBox->Message->GetHeight(), 3 * shortBox->Message->GetHeight());
    // The client area holds the message and the buttons below it.
    const TUniButton* ok = longBox->Buttons.front();
    EXPECT_GT(ok->GetTop(), longBox->Message->GetTop() + longBox->Message->GetHeight());
    EXPECT_LE(ok->GetTop() + ok->GetHeight(), longBox->GetClientHeight());
    EXPECT_LE(longBox->Message->GetLeft() + longBox->Message->GetWidth(), longBox->GetClientWidth());

    // A tab is expanded to the next tab stop, so it takes more than a blank.
    std::unique_ptr<TUniMessageForm> blank(WideCreateMessageDialog(u"a b", mtCustom, MsgDlgButton(mbOK)));
    std::unique_ptr<TUniMessageForm> tab(WideCreateMessageDialog(u"a\tb", mtCustom, MsgDlgButton(mbOK)));
    EXPECT_GT(tab->Message->GetWidth(), blank->Message->GetWidth());
}

// A value of 200 characters without a blank wraps within half the screen
// like any other text; the box still copies it as given.
TEST_F(UniDialogsTest, ALongUnbrokenValueWrapsWithinTheBox)
{
    // 10 characters, 200 W's and 14 more, with no blank in the long run; ClipboardText must still
    // hold the text unchanged.
    const WideString text = u"The value " + WideString(200, u'W') + u" is no number.";
    std::unique_ptr<TUniMessageForm> box(WideCreateMessageDialog(text, mtError, MsgDlgButton(mbOK)));
    std::unique_ptr<TUniMessageForm> oneLine(WideCreateMessageDialog(u"W", mtError, MsgDlgButton(mbOK)));
    EXPECT_LE(box->Message->GetWidth(), GetSystemMetrics(SM_CXSCREEN) / 2);
    EXPECT_LE(box->Message->GetLeft() + box->Message->GetWidth(), box->GetClientWidth());
    EXPECT_GE(box->Message->GetHeight(), 3 * oneLine->Message->GetHeight());
    EXPECT_NE(box->ClipboardText().find(text), WideString::npos);
}

TEST_F(UniDialogsTest, LayoutIsInDialogUnitsOfTheFont)
{
    std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(u"x", mtCustom, MsgDlgButton(mbOK)));
    // MulDiv(14, du.Y, 8) converts 14 vertical units at du.Y pixels per 8, so du.Y = 16 gives a
    // 28-pixel button. Widths use du.X per 4.
    const TDialogUnits du = DialogUnitsOf(form->GetFont());
    ASSERT_GT(du.X, 0);
    ASSERT_GT(du.Y, 0);
    const TUniButton* ok = form->Buttons.front();
    EXPECT_EQ(ok->GetHeight(), MulDiv(14, du.Y, 8));
    EXPECT_GE(ok->GetWidth(), MulDiv(50, du.X, 4));
    EXPECT_EQ(form->Message->GetTop(), MulDiv(8, du.Y, 8));
    // Client height: text, spacing, button and a margin above and below.
    EXPECT_EQ(form->GetClientHeight(),
              form->Message->GetHeight() + MulDiv(10, du.Y, 8) + ok->GetHeight() + 2 * MulDiv(8, du.Y, 8));
    // A wider font gives wider dialog units.
    TFont big;
    // The form's font is copied and its size doubled; the wider characters must raise X.
    big.Assign(form->GetFont());
    big.SetSize(big.GetSize() * 2);
    EXPECT_GT(DialogUnitsOf(&big).X, du.X);
}

TEST_F(UniDialogsTest, CtrlCCopiesCaptionMessageAndButtonsWithABeep)
{
    std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(Wide, mtConfirmation, mbYesNo));
    // The divider is 27 dashes. Buttons show their captions without '&', each followed by three
    // blanks.
    const WideString divider = WideString(27, u'-') + u"\r\n";
    const WideString expected =
        divider + u"Confirm\r\n" + divider + Wide + u"\r\n" + divider + u"Yes   No   \r\n" + divider;
    EXPECT_EQ(form->ClipboardText(), expected);

    // The clipboard is seeded so that the first copy can be seen to replace it.
    UniClipboard()->SetAsWideText(u"before");
    const int beeps = MessageBeepCount();
    WhenShown(form.get(), [&] {
        TUniButton* yes = form->Buttons.front();
        // Ctrl+C over a button copies the box text and beeps.
        KeyOn(yes, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
        // Ctrl+Shift+C is not the copy key.
        UniClipboard()->SetAsWideText(UniClipboard()->GetAsWideText() + u"|");
        KeyOn(yes, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(3)));
        // Escape ends the box through No, the cancel button of Yes/No.
        KeyOn(yes, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    });
    EXPECT_EQ(form->ShowModal(), mrNo);
    EXPECT_EQ(UniClipboard()->GetAsWideText(), expected + u"|");
    // Exactly one beep, from Ctrl+C alone.
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

// A key with its modifiers and typed character, pressed on the focused control of a shown box, and
// the expected modal result.
struct TModalCase {
    const char* Name;
    TMsgDlgButtons Buttons;
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    QChar Typed;
    int Expected;
};

class ModalKeyTest : public UniDialogsTest, public ::testing::WithParamInterface<TModalCase> {};

TEST_P(ModalKeyTest, EnterPressesTheDefaultAndEscapeTheCancelButton)
{
    const TModalCase& c = GetParam();
    std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(Wide, mtWarning, c.Buttons));
    WhenShown(form.get(), [&] {
        // The active control is the default button, so the key goes there.
        auto* focused = qobject_cast<TWinControl*>(form->GetActiveControl());
        ASSERT_NE(focused, nullptr);
        KeyOn(focused, c.QtKey, c.Modifiers, QString(c.Typed));
    });
    EXPECT_EQ(form->ShowModal(), c.Expected);
}

// Enter presses the default button, and Escape presses the cancel button, which is OK when OK
// stands alone. Alt with an access letter presses the button that owns it: Alt+N picks No through
// '&No'.
INSTANTIATE_TEST_SUITE_P(
    Keys, ModalKeyTest,
    ::testing::Values(TModalCase{"EnterOnYesNo", mbYesNo, Qt::Key_Return, Qt::NoModifier, QChar(13), mrYes},
                      TModalCase{"EscapeOnYesNo", mbYesNo, Qt::Key_Escape, Qt::NoModifier, QChar(27), mrNo},
                      TModalCase{"EscapeOnOKAlone", MsgDlgButton(mbOK), Qt::Key_Escape, Qt::NoModifier,
                                 QChar(27), mrOk},
                      TModalCase{"AltNOnYesNo", mbYesNo, Qt::Key_N, Qt::AltModifier, QChar('n'), mrNo}),
    [](const ::testing::TestParamInfo<TModalCase>& info) { return std::string(info.param.Name); });

TEST_F(UniDialogsTest, TheAnswererPlaysTheUserOfEveryBox)
{
    UniApplication()->SetTitle(u"Varnimo");
    Answer = mrNo;
    // Returns the answerer's mrNo without any box being shown.
    EXPECT_EQ(WideMessageDlg(Wide, mtConfirmation, mbYesNoCancel, 7), mrNo);
    WideShowMessage(u"Done " + Wide);
    // '%d' formatted with 3 gives '3 labels'.
    WideShowMessageFmt(u"%d labels", {TVarRec(3)});
    ASSERT_EQ(Boxes.size(), 3u);

    EXPECT_EQ(Boxes[0].Kind, TMessageBoxRequest::MessageDlgKind);
    EXPECT_EQ(Boxes[0].Text, Wide);
    EXPECT_EQ(Boxes[0].Caption, u"Confirm");
    EXPECT_EQ(Boxes[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(Boxes[0].HelpContext, 7);
    // With no default given, Yes is the default and Cancel the cancel button, as in the button-set
    // table.
    EXPECT_EQ(Boxes[0].DefaultButton, mbYes);
    EXPECT_EQ(Boxes[0].CancelButton, mbCancel);

    // The plain box: the application title, no icon, OK as default and cancel.
    EXPECT_EQ(Boxes[1].Kind, TMessageBoxRequest::ShowMessageKind);
    EXPECT_EQ(Boxes[1].Text, u"Done " + Wide);
    EXPECT_EQ(Boxes[1].Caption, u"Varnimo");
    EXPECT_EQ(Boxes[1].DlgType, mtCustom);
    EXPECT_EQ(Boxes[1].Buttons, MsgDlgButton(mbOK));
    EXPECT_EQ(Boxes[1].DefaultButton, mbOK);
    EXPECT_EQ(Boxes[1].CancelButton, mbOK);
    EXPECT_EQ(Boxes[2].Text, u"3 labels");
    UniApplication()->SetTitle(u"");
}

TEST_F(UniDialogsTest, AGivenDefaultButtonWins)
{
    std::unique_ptr<TUniMessageForm> form(WideCreateMessageDialog(u"x", mtWarning, mbYesNoCancel, mbNo));
    // An explicit default overrides the one the set would choose.
    EXPECT_TRUE(Named(form.get(), "No")->GetDefault());
    EXPECT_FALSE(Named(form.get(), "Yes")->GetDefault());
    // Passed to the answerer request unchanged.
    WideMessageDlg(u"x", mtWarning, mbYesNoCancel, 0, mbCancel);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].DefaultButton, mbCancel);
}

TEST_F(UniDialogsTest, TheHelpButtonAsksForTheBoxsHelpTopic)
{
    std::vector<intptr_t> asked;
    // Help requests reach OnHelp as HELP_CONTEXT, with the form's HelpContext as data.
    Application->OnHelp = [&](WORD command, intptr_t data, bool&) {
        EXPECT_EQ(command, HELP_CONTEXT);
        asked.push_back(data);
        return true;
    };
    std::unique_ptr<TUniMessageForm> form(
        WideCreateMessageDialog(u"x", mtError, mbOKCancel | MsgDlgButton(mbHelp)));
    // Set after creation, and 42 is still what the click reports.
    form->HelpContext = 42;
    TUniButton* help = Named(form.get(), "Help");
    ASSERT_NE(help, nullptr);
    WhenShown(form.get(), [&] {
        guitest::Click(WidgetOf(help->Handle()));
        // Help does not end the box.
        EXPECT_TRUE(form->GetShowing());
        guitest::Click(WidgetOf(Named(form.get(), "Cancel")->Handle()));
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // Cleared before the vector it captures goes out of scope.
    Application->OnHelp = nullptr;
    EXPECT_EQ(asked, std::vector<intptr_t>{42});
}

TEST_F(UniDialogsTest, InputQueryTakesAtMost255CharactersAndCancelKeepsTheValue)
{
    // Through the answerer: OK stores what it typed (held to 255), Cancel not.
    WideString value = Wide;
    Answer = mrOk;
    std::vector<WideString> offered;
    // Replaces the answerer so it records the value each query offers and types 300 characters.
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& r) {
        Boxes.push_back(r);
        offered.push_back(*r.Value);
        *r.Value = WideString(300, u'\u4E2D');
        return Answer;
    });
    EXPECT_TRUE(WideInputQuery(u"Title", u"Name:", value));
    // Only 255 of the 300 characters are kept.
    EXPECT_EQ(value, WideString(255, u'\u4E2D'));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageBoxRequest::InputQueryKind);
    EXPECT_EQ(Boxes[0].Caption, u"Title");
    EXPECT_EQ(Boxes[0].Text, u"Name:");

    Answer = mrCancel;
    value = Wide;
    EXPECT_FALSE(WideInputQuery(u"Title", u"Name:", value));
    // Cancel leaves the caller's value untouched.
    EXPECT_EQ(value, Wide);
    // A cancelled WideInputBox returns its default, and offered shows the default was put in the
    // field.
    EXPECT_EQ(WideInputBox(u"Title", u"Name:", u"default"), u"default");
    EXPECT_EQ(offered, (std::vector<WideString>{Wide, Wide, u"default"}));
}

TEST_F(UniDialogsTest, TheRealInputQueryFormEditsTheValue)
{
    std::unique_ptr<TUniForm> form(WideCreateInputQueryForm(u"Title " + Wide, u"Name:", Wide));
    auto* edit = qobject_cast<TUniEdit*>(form->FindComponent("Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), Wide);
    EXPECT_EQ(edit->GetMaxLength(), 255);
    EXPECT_EQ(form->GetCaption(), u"Title " + Wide);
    auto* ok = qobject_cast<TUniButton*>(form->FindComponent("OK"));
    auto* cancel = qobject_cast<TUniButton*>(form->FindComponent("Cancel"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(ok->GetDefault());
    EXPECT_TRUE(cancel->Cancel);
    // 13 pixels of margin lie below the buttons.
    EXPECT_EQ(form->GetClientHeight(), cancel->GetTop() + cancel->GetHeight() + 13);
    EXPECT_GT(ok->GetTop(), edit->GetTop() + edit->GetHeight());

    WhenShown(form.get(), [&] {
        // The edit has the focus with its text all selected: typing replaces it.
        edit->SetFocus();
        // Typing replaces the selected initial value, and Return presses OK as the default.
        guitest::Type(QString::fromUtf8("\u0416z"), WidgetOf(edit->Handle()));
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", WidgetOf(edit->Handle()));
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(edit->GetText(), u"\u0416z");
}

} // namespace
