/*
 * Tests that the wide-text controls carry whole UTF-16 text through to the Qt widgets under them,
 * while their 8-bit counterparts show the text after code-page conversion. The tests cover
 * captions and text that must survive a recreated window, text-change notifications, how WM_CHAR
 * packs characters above 255 into the high word, how hints are split and inherited, the hint
 * window, and the lifetime of the helper object that holds a control's wide text. Table-driven
 * loops run the same checks once for each kind of windowed control.
 */
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/dialogs/FindDialog.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/StaticText.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>

namespace {

using namespace unitest;

// What the Qt widget of a window shows as its text.
QString ShownText(TWinControl* Control)
{
    // Widget kinds are tried in order: line edit, plain text edit, button, then label. A label's
    // text is read as HTML and turned into plain text so markup does not count. Any other widget
    // gives its title if it is a top-level window and an empty string if not.
    QWidget* w = WidgetOf(Control->Handle());
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    return w->isWindow() ? w->windowTitle() : QString();
}

// Pairs a wide control's factory and text setter with the 8-bit control of the same kind, so each
// loop test runs once per kind.
struct TWindowedCase {
    const char* Name;
    std::function<TWinControl*(TUniForm* Form)> MakeUnicode;
    std::function<void(TWinControl* Control, const WideString& Text)> SetUnicode;
    std::function<TWinControl*(TUniForm* Form)> MakePlain;
};

// The control is owned by and parented to Form, with fixed bounds of 8,8 and size 160x60; its
// window handle is not forced here.
template <class T> TWinControl* On(TUniForm* Form)
{
    auto* control = new T(Form);
    control->SetParent(Form);
    control->SetBounds(8, 8, 160, 60);
    return control;
}

// The static_cast is valid only because each table row pairs this setter with the factory for the
// same T.
template <class T> void SetWideCaption(TWinControl* Control, const WideString& Text)
{
    static_cast<T*>(Control)->SetCaption(Text);
}

// Edits and memos take wide text through SetText, while the other kinds take it through
// SetCaption.
template <class T> void SetWideText(TWinControl* Control, const WideString& Text)
{
    static_cast<T*>(Control)->SetText(Text);
}

const TWindowedCase WindowedCases[] = {
    {"button", On<TUniButton>, SetWideCaption<TUniButton>, On<TButton>},
    {"check box", On<TUniCheckBox>, SetWideCaption<TUniCheckBox>, On<TCheckBox>},
    {"radio button", On<TUniRadioButton>, SetWideCaption<TUniRadioButton>, On<TRadioButton>},
    {"edit", On<TUniEdit>, SetWideText<TUniEdit>, On<TEdit>},
    {"memo", On<TUniMemo>, SetWideText<TUniMemo>, On<TMemo>},
    {"static text", On<TUniStaticText>, SetWideCaption<TUniStaticText>, On<TStaticText>},
};

TEST_F(UniTest, WideCaptionsReachTheWidgetWholeAndPlainControlsShowAQuestionMark)
{
    for (const TWindowedCase& c : WindowedCases) {
        SCOPED_TRACE(c.Name);
        TWinControl* wide = c.MakeUnicode(Form);
        c.SetUnicode(wide, Mixed);
        EXPECT_EQ(ShownText(wide), Q(Mixed));
        // The Qt widget shows the string whole, and the window reports itself as Unicode.
        EXPECT_TRUE(IsWindowUnicode(wide->Handle()));
        EXPECT_EQ(UniControl_GetText(wide), Mixed);
        // The class library's 8-bit view of the same text.
        EXPECT_EQ(wide->GetText(), WideToAnsi(Mixed));

        // The 8-bit control is fed the converted string, so it can only show what survives the
        // code page.
        TWinControl* plain = c.MakePlain(Form);
        plain->SetText(WideToAnsi(Mixed));
        EXPECT_EQ(ShownText(plain), MixedThroughCodePage);
        EXPECT_FALSE(IsWindowUnicode(plain->Handle()));
    }
}

TEST_F(UniTest, FormCaptionIsTheWindowTitleWholeAlsoAfterANewWindow)
{
    Form->SetCaption(Mixed);
    Form->HandleNeeded();
    EXPECT_EQ(ShownText(Form), Q(Mixed));
    // RecreateWnd destroys the window and makes a new one, so the title has to be put back from
    // the stored wide caption.
    Form->RecreateWnd();
    EXPECT_EQ(Form->GetCaption(), Mixed);
    EXPECT_EQ(ShownText(Form), Q(Mixed));

    TForm plain(nullptr);
    plain.SetCaption(WideToAnsi(Mixed));
    plain.HandleNeeded();
    EXPECT_EQ(ShownText(&plain), MixedThroughCodePage);
}

TEST_F(UniTest, TextAndHintSurviveANewWindow)
{
    for (const TWindowedCase& c : WindowedCases) {
        SCOPED_TRACE(c.Name);
        TWinControl* control = c.MakeUnicode(Form);
        // Set before the window exists, and after.
        c.SetUnicode(control, Chinese);
        // The short part is the text before the bar and the long part is Euro after it; both must
        // survive the new window.
        UniControl_SetHint(control, u"\u4E2D|" + Euro);
        control->HandleNeeded();
        EXPECT_EQ(UniControl_GetText(control), Chinese);
        c.SetUnicode(control, Mixed);
        const HWND before = control->Handle();
        control->RecreateWnd();
        control->HandleNeeded();
        // Checks that a new handle was really made, so the text checks after it test the restore
        // and not the old window.
        EXPECT_NE(control->Handle(), before);
        EXPECT_EQ(UniControl_GetText(control), Mixed);
        EXPECT_EQ(ShownText(control), Q(Mixed));
        EXPECT_EQ(UniControl_GetHint(control), u"\u4E2D|" + Euro);
        // Twice: the parked trap is taken again.
        control->RecreateWnd();
        control->HandleNeeded();
        EXPECT_EQ(ShownText(control), Q(Mixed));
    }
}

TEST_F(UniTest, SettingTheSameCaptionRaisesNoTextChange)
{
    auto* button = Make<TUniButton>();
    button->SetCaption(Mixed);
    button->HandleNeeded();
    int changes = 0;
    const TWndMethod old = button->WindowProc;
    // Counts CM_TEXTCHANGED and forwards every message to the previous WindowProc, or to WndProc
    // when there was none. The old value is put back afterwards because the lambda holds
    // references to locals.
    button->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_TEXTCHANGED)
            ++changes;
        old ? old(m) : button->WndProc(m);
    };
    button->SetCaption(Mixed);
    EXPECT_EQ(changes, 0);
    button->SetCaption(Chinese);
    EXPECT_EQ(changes, 1);
    button->WindowProc = old;
}

TEST_F(UniTest, AGraphicControlsWideCaptionGivesWayToAnEightBitChange)
{
    auto* label = Make<TUniLabel>();
    label->SetCaption(Mixed);
    EXPECT_EQ(label->GetCaption(), Mixed);
    // The class library changes the 8-bit caption behind the wide one's back.
    static_cast<TControl*>(label)->SetText("plain");
    EXPECT_EQ(label->GetCaption(), u"plain");

    TLabel plain(Form);
    plain.SetCaption(WideToAnsi(Mixed));
    EXPECT_EQ(AnsiToQString(plain.GetCaption()), MixedThroughCodePage);
}

struct TCharCase {
    WPARAM In;
    WPARAM Safe;
    WideChar Wide;
};

TEST(UniCharMessages, CharactersAbove255TravelInTheHighWord)
{
    // Codes up to 0xFF pass unchanged. For higher codes the low word becomes 0xFF and the
    // character moves to the high word, so 0x4E2D becomes 0x4E2D00FF.
    const TCharCase cases[] = {
        {'a', 'a', u'a'},
        {0xFF, 0xFF, 0xFF},
        {0x100, 0x010000FF, 0x100},
        {0x4E2D, 0x4E2D00FF, 0x4E2D},
        {0xFFFE, 0xFFFE00FF, 0xFFFE},
    };
    for (const TCharCase& c : cases) {
        SCOPED_TRACE(c.In);
        TMessage m{WM_CHAR, c.In, 0, 0};
        MakeWMCharMsgSafeForAnsi(m);
        EXPECT_EQ(m.WParam, c.Safe);
        EXPECT_EQ(GetWideCharFromWMCharMsg(m), c.Wide);
        // RestoreWMCharMsg undoes the packing and gives back the original WParam.
        RestoreWMCharMsg(m);
        EXPECT_EQ(m.WParam, c.In);
        TMessage set{WM_CHAR, 0, 0, 0};
        SetWideCharForWMCharMsg(set, c.Wide);
        EXPECT_EQ(set.WParam, c.Safe);
    }
    // Only WM_CHAR is accepted, and a WParam whose high word is already set, such as 0x00010041,
    // is rejected.
    TMessage other{WM_KEYDOWN, 0x4E2D, 0, 0};
    EXPECT_THROW(MakeWMCharMsgSafeForAnsi(other), EUniInternalError);
    TMessage dirty{WM_CHAR, 0x00010041, 0, 0};
    EXPECT_THROW(MakeWMCharMsgSafeForAnsi(dirty), EUniInternalError);
}

TEST_F(UniTest, ACharacterAbove255TypedIntoAUnicodeEditArrivesWholeAndKeyPressSees255)
{
    auto* edit = Make<TUniEdit>();
    std::vector<int> seen;
    // The cast to unsigned char records 255 as 255 and not as a negative char.
    edit->OnKeyPress = [&](TObject*, char& Key) { seen.push_back(static_cast<unsigned char>(Key)); };
    Form->Show();
    edit->SetFocus();
    guitest::Type(Q(u"a" + Chinese + Euro), WidgetOf(edit->Handle()));
    EXPECT_EQ(edit->GetText(), u"a" + Chinese + Euro);
    // A Unicode window gets UTF-16 units: both characters are above 255.
    EXPECT_EQ(seen, (std::vector<int>{'a', 255, 255}));

    auto* plain = Make<TEdit>(8, 40);
    plain->SetFocus();
    guitest::Type(Q(Chinese), WidgetOf(plain->Handle()));
    // An 8-bit edit receives the character as a question mark.
    EXPECT_EQ(plain->GetText(), "?");
}

TEST_F(UniTest, AKeyPressHandlerCanStillSwallowAWideCharacter)
{
    auto* edit = Make<TUniEdit>();
    // Clearing Key when it is 255 drops the wide character, while 'b' still passes.
    edit->OnKeyPress = [&](TObject*, char& Key) {
        if (static_cast<unsigned char>(Key) == 255)
            Key = 0;
    };
    Form->Show();
    edit->SetFocus();
    guitest::Type(Q(u"b" + Chinese), WidgetOf(edit->Handle()));
    EXPECT_EQ(edit->GetText(), u"b");
}

// The open find dialog's keys go to it; a wide character typed in its find
// field arrives whole.
TEST_F(UniTest, TheOpenFindDialogTakesItsKeysAndItsFieldTakesWideCharacters)
{
    auto* app = UniApplication();
    ASSERT_NE(app, nullptr);
    MSG escape{nullptr, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    // With no dialog open, Escape is not treated as a dialog message.
    EXPECT_FALSE(app->IsDlgMsg(escape));
    TFindDialog find(nullptr);
    ASSERT_TRUE(find.Execute());
    HWND field = nullptr;
    // The find field is located among the dialog's child windows by its control id.
    for (HWND child : WindowFromHandle(find.Handle())->Children)
        if (GetWindowLongPtr(child, GWL_ID) == FindIdFindWhat)
            field = child;
    ASSERT_NE(field, nullptr);
    guitest::Type(Q(u"z" + Chinese), WidgetOf(field));
    EXPECT_EQ(GetWindowTextWide(field), u"z" + Chinese);
    // Once the key is aimed at the field, IsDlgMsg handles it, the dialog closes, and the
    // application's dialog handle is cleared.
    escape.hwnd = field;
    EXPECT_TRUE(app->IsDlgMsg(escape));
    EXPECT_FALSE(find.IsOpen());
    EXPECT_EQ(Application->GetDialogHandle(), nullptr);
}

struct THintCase {
    WideString Hint;
    WideString Short;
    WideString Long;
};

TEST(UniHints, ShortAndLongParts)
{
    // The split is at the first bar only, so the long part keeps "|x". Without a bar, both parts
    // are the whole hint. A leading bar gives an empty short part.
    const THintCase cases[] = {
        {u"Save|Saves the label", u"Save", u"Saves the label"},
        {u"\u4E2D|\u20AC|x", u"\u4E2D", u"\u20AC|x"},
        {u"whole", u"whole", u"whole"},
        {u"|long only", u"", u"long only"},
        {u"", u"", u""},
    };
    for (const THintCase& c : cases) {
        EXPECT_EQ(WideGetShortHint(c.Hint), c.Short);
        EXPECT_EQ(WideGetLongHint(c.Hint), c.Long);
    }
}

TEST_F(UniTest, AHintIsTakenFromTheFirstParentThatHasOne)
{
    auto* group = Make<TUniGroupBox>(8, 8, 200, 100);
    auto* button = new TUniButton(Form);
    button->SetParent(group);
    // The hint stays empty until some ancestor has one, and the nearest one wins: the button's own
    // hint over the group's, and the group's over the form's.
    EXPECT_EQ(WideGetHint(button), u"");
    Form->SetHint(Mixed);
    EXPECT_EQ(WideGetHint(button), Mixed);
    group->SetHint(Chinese);
    EXPECT_EQ(WideGetHint(button), Chinese);
    button->SetHint(Euro);
    EXPECT_EQ(WideGetHint(button), Euro);
}

TEST_F(UniTest, HintShowGivesTheHintWindowTheWideShortHint)
{
    auto* button = Make<TUniButton>();
    button->SetHint(Mixed + u"|long");
    button->HandleNeeded();
    THintInfo info;
    info.HintControl = button;
    info.HintWindowClass = &THintWindow::staticMetaObject;
    info.HintStr = "whatever";
    // CM_HINTSHOW swaps in the wide hint window class, points HintData at the info, and puts the
    // 8-bit short hint in HintStr.
    button->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_EQ(info.HintWindowClass, &TUniCustomHintWindow::staticMetaObject);
    EXPECT_EQ(info.HintData, &info);
    EXPECT_EQ(info.HintStr, WideToAnsi(Mixed));
    EXPECT_EQ(WideHintOf(info), Mixed);
    // A handler that changed the hint gets it shown as it left it.
    info.HintStr = "changed";
    EXPECT_EQ(WideHintOf(info), u"changed");

    TUniHintWindow window(nullptr);
    window.ActivateHint(TRect(0, 0, 10, 10), Mixed);
    EXPECT_EQ(window.GetCaption(), Mixed);
    const TRect r = window.CalcHintRect(300, Mixed, nullptr);
    // Only lower bounds are checked, because the size depends on the font.
    EXPECT_GT(r.Right, 6);
    EXPECT_GT(r.Bottom, 2);
}

TEST_F(UniTest, ANonUnicodeWindowCannotBeSubClassed)
{
    auto* plain = Make<TButton>();
    plain->HandleNeeded();
    // Subclassing requires a Unicode window, so an 8-bit button's handle is refused.
    EXPECT_THROW(SubClassUnicodeControl(plain, "x"), EUniInternalError);
}

TEST_F(UniTest, HelpersAreMadeOnWriteOnlyAndGoWithTheirControl)
{
    auto* label = new TUniLabel(nullptr);
    // Reading the caption does not create a helper; only writing it does.
    EXPECT_EQ(label->GetCaption(), u"");
    EXPECT_EQ(FindWideControlHelper(label), nullptr);
    label->SetCaption(Chinese);
    EXPECT_NE(FindWideControlHelper(label), nullptr);
    delete label;
    // A new label finds no helper, even if it takes over the freed address, which shows the helper
    // went away with the deleted label.
    auto* other = new TUniLabel(nullptr);
    EXPECT_EQ(FindWideControlHelper(other), nullptr);
    delete other;
}

} // namespace
