// Keys from Qt as the class library's messages: key-down, character and
// key-up for the focused control, the form's key preview, OnMessage first,
// Tab between controls, and Alt+letter (and plain letters on buttons) as
// dialog characters.
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/windows/Keyboard.h"
#include "platform/os/CodePages.h"

#include <QInputMethodEvent>

#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::GuiTest;

class KeyRoutingTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Dialog.reset(NewForm<TTestDialog>(Application));
        Dialog->Show();
    }
    void TearDown() override
    {
        Application->OnMessage = nullptr;
        Dialog.reset();
        GuiTest::TearDown();
    }
    void Focus(TWinControl* Control)
    {
        Control->SetFocus();
        ASSERT_TRUE(
            guitest::PumpUntil([&] { return QApplication::focusWidget() == WidgetOf(Control->Handle()); }));
    }
    // Records the key events of the form and of a control.
    void Record(TEdit* Edit)
    {
        Dialog->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            Log.push_back("form down " + Name(key));
        };
        Dialog->OnKeyPress = [this](TObject*, char& key) {
            Log.push_back("form press " + std::string(1, key));
        };
        Dialog->OnKeyUp = [this](TObject*, WORD& key, TShiftState) { Log.push_back("form up " + Name(key)); };
        Edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            Log.push_back("edit down " + Name(key));
        };
        Edit->OnKeyPress = [this](TObject*, char& key) {
            Log.push_back("edit press " + std::string(1, key));
        };
        Edit->OnKeyUp = [this](TObject*, WORD& key, TShiftState) { Log.push_back("edit up " + Name(key)); };
    }
    static std::string Name(WORD key)
    {
        return key >= 'A' && key <= 'Z' ? std::string(1, char(key)) : std::to_string(key);
    }
    std::unique_ptr<TTestDialog> Dialog;
    std::vector<std::string> Log;
};

TEST_F(KeyRoutingTest, AKeyReachesTheFormFirstWithKeyPreviewThenTheControl)
{
    Focus(Dialog->EditName);
    Record(Dialog->EditName);
    guitest::Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(Log, (std::vector<std::string>{"form down Q", "edit down Q", "form press q", "edit press q",
                                             "form up Q", "edit up Q"}));
    EXPECT_EQ(Dialog->EditName->GetText(), "q");
}

TEST_F(KeyRoutingTest, WithoutKeyPreviewTheFormSeesNothing)
{
    Dialog->SetKeyPreview(false);
    Focus(Dialog->EditName);
    Record(Dialog->EditName);
    guitest::Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(Log, (std::vector<std::string>{"edit down Q", "edit press q", "edit up Q"}));
}

TEST_F(KeyRoutingTest, TheFormCanSwallowACharacterBeforeTheControlSeesIt)
{
    Focus(Dialog->EditName);
    Record(Dialog->EditName);
    Dialog->OnKeyPress = [this](TObject*, char& key) {
        Log.push_back("form press " + std::string(1, key));
        if (key == 'z')
            key = 0;
    };
    guitest::Type("az");
    EXPECT_EQ(Dialog->EditName->GetText(), "a");
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "edit press z"), 0);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "edit press a"), 1);
}

TEST_F(KeyRoutingTest, AKeyDownSwallowedByThePreviewStillTypesItsCharacter)
{
    // As on Windows: the character message is already on its way.
    Focus(Dialog->EditName);
    Record(Dialog->EditName);
    Dialog->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        Log.push_back("form down " + Name(key));
        key = 0;
    };
    guitest::Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "edit down Q"), 0);
    EXPECT_EQ(Dialog->EditName->GetText(), "q");
}

TEST_F(KeyRoutingTest, OnMessageSeesTheKeyFirstAndMayTakeIt)
{
    Focus(Dialog->EditName);
    Record(Dialog->EditName);
    std::vector<UINT> messages;
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        messages.push_back(msg.message);
        handled = msg.message == WM_CHAR && msg.wParam == 'x';
    };
    guitest::Key(Qt::Key_X, Qt::NoModifier, "x");
    guitest::Key(Qt::Key_Y, Qt::NoModifier, "y");
    EXPECT_EQ(messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(Dialog->EditName->GetText(), "y");
}

TEST_F(KeyRoutingTest, TabMovesTheFocusInTabOrderWithExitAndEnter)
{
    Focus(Dialog->CheckBoxKeep);
    std::vector<std::string> events;
    Dialog->CheckBoxKeep->OnExit = [&](TObject*) { events.push_back("exit keep"); };
    Dialog->ButtonCancel->OnEnter = [&](TObject*) { events.push_back("enter cancel"); };
    Dialog->ButtonCancel->OnExit = [&](TObject*) { events.push_back("exit cancel"); };
    Dialog->ButtonOK->OnEnter = [&](TObject*) { events.push_back("enter ok"); };
    guitest::Key(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Dialog->GetActiveControl(), Dialog->ButtonCancel);
    EXPECT_TRUE(Dialog->ButtonCancel->Focused());
    guitest::Key(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Dialog->GetActiveControl(), Dialog->ButtonOK);
    EXPECT_EQ(events, (std::vector<std::string>{"exit keep", "enter cancel", "exit cancel", "enter ok"}));
    // Shift+Tab goes back.
    guitest::Key(Qt::Key_Backtab, Qt::ShiftModifier, "\t");
    EXPECT_EQ(Dialog->GetActiveControl(), Dialog->ButtonCancel);
}

TEST_F(KeyRoutingTest, AltAndAHotKeyLetterActsOnTheControlWithThatCaption)
{
    Focus(Dialog->CheckBoxKeep);
    // A label's hot key focuses its FocusControl.
    guitest::Key(Qt::Key_N, Qt::AltModifier, "n");
    EXPECT_EQ(Dialog->GetActiveControl(), Dialog->EditName);
    EXPECT_EQ(Dialog->EditName->GetText(), "") << "the letter is not typed";
    // A check box's hot key focuses and toggles it.
    guitest::Key(Qt::Key_K, Qt::AltModifier, "k");
    EXPECT_EQ(Dialog->GetActiveControl(), Dialog->CheckBoxKeep);
    EXPECT_TRUE(Dialog->CheckBoxKeep->IsChecked());
    // A button's hot key clicks it.
    int clicks = 0;
    Dialog->ButtonCancel->OnClick = [&](TObject*) { ++clicks; };
    guitest::Key(Qt::Key_C, Qt::AltModifier, "c");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Dialog->GetModalResult(), mrCancel);
}

TEST_F(KeyRoutingTest, ALetterOnAControlThatTypesNothingIsADialogCharacter)
{
    Focus(Dialog->ButtonOK);
    int clicks = 0;
    Dialog->ButtonCancel->OnClick = [&](TObject*) { ++clicks; };
    guitest::Key(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(clicks, 1);
    // In an edit the same letter is just typed.
    Focus(Dialog->EditName);
    guitest::Key(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Dialog->EditName->GetText(), "c");
}

TEST_F(KeyRoutingTest, NavigationKeysMoveTheCaretOfAnEdit)
{
    Focus(Dialog->EditName);
    guitest::Type("abc");
    guitest::Key(Qt::Key_Left);
    guitest::Key(Qt::Key_Left);
    guitest::Type("X");
    guitest::Key(Qt::Key_Delete);
    guitest::Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(Dialog->EditName->GetText(), "ac");
}

TEST_F(KeyRoutingTest, InputMethodTextArrivesAsCharactersInTheWindowsCodePage)
{
    Focus(Dialog->EditName);
    guitest::Type("a");
    std::vector<int> pressed;
    Dialog->EditName->OnKeyPress = [&](TObject*, char& key) {
        pressed.push_back(static_cast<unsigned char>(key));
    };
    // What the input method composed: e with acute accent, the euro sign
    // (both in the code page) and a Chinese character (not in it).
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u00E9\u20AC\u4E2D"));
    QApplication::sendEvent(QApplication::focusWidget(), &composed);
    EXPECT_EQ(pressed, (std::vector<int>{0xE9, 0x80, '?'}));
    EXPECT_EQ(Dialog->EditName->GetText(), "a\xE9\x80?");
    // A composition still going on types nothing.
    QInputMethodEvent preedit(QString::fromUtf8("\u4E2D"), {});
    QApplication::sendEvent(QApplication::focusWidget(), &preedit);
    EXPECT_EQ(Dialog->EditName->GetText(), "a\xE9\x80?");
}

// A character of several bytes reaches an 8-bit edit whole, typed on the
// keyboard or committed by an input method, as a window of that page
// receives it on Windows: a double-byte page's lead byte and then its trail
// byte, UTF-8's two or three bytes in turn, each a character of its own to
// the key events.
struct TDoubleByteCase {
    const char* Name;
    UINT Page;
    const char16_t* Text;
    const char* Bytes;
};

const TDoubleByteCase DoubleByteCases[] = {
    {"Japanese", 932, u"\u6F22\u5B57 A\u30BD", "\x8A\xBF\x8E\x9A A\x83\x5C"},
    {"Chinese", 936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
    {"Korean", 949, u"\uD55C\uAE00", "\xC7\xD1\xB1\xDB"},
    {"Utf8", CP_UTF8, u"\u00E9 \u017C\u4E2D", "\xC3\xA9 \xC5\xBC\xE4\xB8\xAD"},
};

class DoubleByteKeys : public KeyRoutingTest, public ::testing::WithParamInterface<TDoubleByteCase> {
protected:
    void TearDown() override
    {
        SetAnsiCodePageForTesting(0);
        KeyRoutingTest::TearDown();
    }
};

TEST_P(DoubleByteKeys, ReachAnAnsiEditWholeTypedOrComposed)
{
    const TDoubleByteCase& c = GetParam();
    ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
    Focus(Dialog->EditName);
    std::string pressed;
    Dialog->EditName->OnKeyPress = [&](TObject*, char& key) { pressed += key; };
    const QString text = QString::fromStdU16String(c.Text);

    guitest::Type(text);
    EXPECT_EQ(Dialog->EditName->GetText(), c.Bytes) << "typed";
    EXPECT_EQ(pressed, c.Bytes) << "the key events of the typed characters";

    Dialog->EditName->SetText("");
    pressed.clear();
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &composed);
    EXPECT_EQ(Dialog->EditName->GetText(), c.Bytes) << "composed";
    EXPECT_EQ(pressed, c.Bytes) << "the key events of the composed characters";
}

// A character beyond U+FFFF comes from the keyboard as one key of two UTF-16
// units; an 8-bit window of a UTF-8 page gets its four bytes, not two halves
// that the page cannot hold.
TEST_F(DoubleByteKeys, AUtf8WindowGetsACharacterBeyondTheBasicPlaneWhole)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(CP_UTF8));
    Focus(Dialog->EditName);
    std::string pressed;
    Dialog->EditName->OnKeyPress = [&](TObject*, char& key) { pressed += key; };
    guitest::Key(Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"\U0001F600"));
    EXPECT_EQ(pressed, "\xF0\x9F\x98\x80");
}

INSTANTIATE_TEST_SUITE_P(Pages, DoubleByteKeys, ::testing::ValuesIn(DoubleByteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KeyRoutingTest, KeyboardStateFollowsTheKeysHeldDown)
{
    Focus(Dialog->EditName);
    bool shiftDownInKeyDown = false;
    Dialog->EditName->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == 'A')
            shiftDownInKeyDown = GetKeyState(VK_SHIFT) < 0;
    };
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &shift);
    guitest::Key(Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_TRUE(shiftDownInKeyDown);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &shiftUp);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeyRoutingTest, PeekMessageLooksIntoAndTakesFromThePostedMessages)
{
    const HWND edit = Dialog->EditName->Handle();
    const HWND form = Dialog->Handle();
    guitest::Settle();
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, edit, WM_USER, WM_USER + 10, PM_REMOVE));
    std::vector<UINT> seen;
    const TWndMethod old = Dialog->EditName->WindowProc;
    Dialog->EditName->WindowProc = [&](TMessage& m) {
        if (m.Msg >= WM_USER && m.Msg <= WM_USER + 10)
            seen.push_back(UINT(m.WParam));
        old(m);
    };
    PostMessage(edit, WM_USER + 1, 1, 0);
    PostMessage(form, WM_USER + 2, 2, 0);
    PostMessage(edit, WM_USER + 3, 3, 0);
    // Looking leaves the message where it is.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, edit);
    EXPECT_EQ(msg.message, WM_USER + 1);
    // A window and a range pick among them; removing takes it for good.
    ASSERT_TRUE(PeekMessage(&msg, edit, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&msg, form, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // What was not taken still arrives, in order; the taken one never does.
    guitest::Settle();
    EXPECT_EQ(seen, (std::vector<UINT>{1}));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    Dialog->EditName->WindowProc = old;
}

} // namespace
