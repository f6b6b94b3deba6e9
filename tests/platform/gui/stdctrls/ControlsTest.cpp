// The standard controls: events that run for changes made by the program as
// well as by the user, limits, lists of lines and radio groups.
#include "tests/platform/gui/DrawnText.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/rtl/Conversions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <memory>

namespace {

using guitest::GuiTest;

class ControlsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Dialog.reset(NewForm<TTestDialog>(Application));
    }
    void TearDown() override
    {
        Dialog.reset();
        GuiTest::TearDown();
    }
    // Shows the dialog and gives the control the keyboard focus.
    void Focus(TWinControl* Control)
    {
        Dialog->Show();
        Control->SetFocus();
        ASSERT_TRUE(
            guitest::PumpUntil([&] { return QApplication::focusWidget() == WidgetOf(Control->Handle()); }));
    }
    std::unique_ptr<TTestDialog> Dialog;
};

TEST_F(ControlsTest, OnChangeRunsForTextSetByTheProgramWithOrWithoutAWindow)
{
    TEdit* edit = Dialog->EditName;
    std::vector<std::string> changes;
    edit->OnChange = [&](TObject*) { changes.push_back(edit->GetText()); };
    edit->SetText("before");
    EXPECT_FALSE(edit->HandleAllocated());
    edit->HandleNeeded();
    edit->SetText("after");
    edit->SetText("after");
    edit->Clear();
    EXPECT_EQ(changes, (std::vector<std::string>{"before", "after", ""}));
}

TEST_F(ControlsTest, OnChangeRunsForWhatTheUserTypes)
{
    TEdit* edit = Dialog->EditName;
    Focus(edit);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    guitest::Type("ab");
    EXPECT_EQ(edit->GetText(), "ab");
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, MaxLengthStopsTypingAtTheLimit)
{
    TEdit* edit = Dialog->EditName;
    Focus(edit);
    guitest::Type("abcdefghijklm");
    EXPECT_EQ(edit->GetText(), "abcdefghij");
}

TEST_F(ControlsTest, APasswordCharacterHidesTheTextButKeepsIt)
{
    TEdit* edit = Dialog->EditName;
    edit->SetPasswordChar('*');
    edit->SetText("secret");
    edit->HandleNeeded();
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->GetText(), "secret");
    edit->SetPasswordChar(0);
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
}

TEST_F(ControlsTest, AKeyPressHandlerChangesOrSwallowsTheTypedCharacter)
{
    TEdit* edit = Dialog->EditName;
    Focus(edit);
    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x')
            key = 0;
        else if (key >= 'a' && key <= 'z')
            key = char(key - 'a' + 'A');
    };
    guitest::Type("axb");
    EXPECT_EQ(edit->GetText(), "AB");
}

TEST_F(ControlsTest, MemoLinesFollowTheTextAndDropATrailingEmptyLine)
{
    auto* memo = new TMemo(Dialog.get());
    memo->SetParent(Dialog.get());
    std::vector<std::string> texts;
    memo->OnChange = [&](TObject*) { texts.push_back(memo->GetText()); };
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "with a window" : "without a window");
        if (windowed)
            memo->HandleNeeded();
        memo->GetLines()->Clear();
        memo->GetLines()->Add("one");
        memo->GetLines()->Add("two");
        EXPECT_EQ(memo->GetText(), "one\r\ntwo\r\n");
        EXPECT_EQ(memo->GetLines()->Count(), 2);
        memo->GetLines()->Insert(1, "between");
        EXPECT_EQ(memo->GetLines()->Strings(1), "between");
        memo->GetLines()->Delete(0);
        EXPECT_EQ(memo->GetText(), "between\r\ntwo\r\n");
        // Line breaks of any kind become CR LF.
        memo->GetLines()->SetText("a\nb\rc");
        EXPECT_EQ(memo->GetText(), "a\r\nb\r\nc");
        EXPECT_EQ(memo->GetLines()->Count(), 3);
    }
    auto* widget = qobject_cast<QPlainTextEdit*>(WidgetOf(memo->Handle()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->toPlainText(), "a\nb\nc");
    EXPECT_EQ(texts.back(), "a\r\nb\r\nc");
}

// A log that only grows: a line added at the end costs the same whatever the
// memo holds, reads as Add's would, and a bound keeps the latest lines.
TEST_F(ControlsTest, MemoAppendedLinesReadAsAddedOnesWithinTheirBound)
{
    auto* added = new TMemo(Dialog.get());
    auto* appended = new TMemo(Dialog.get());
    for (TMemo* memo : {added, appended}) {
        memo->SetParent(Dialog.get());
        memo->HandleNeeded();
    }
    // Each line added is told as a change.
    int changes = 0;
    appended->OnChange = [&](TObject*) { ++changes; };
    const std::vector<WideString> lines = {u"one", u"", u"two\r\nparts", u"caf\u00e9 \u65e5"};
    for (const WideString& line : lines) {
        added->GetLines()->Add(WideToAnsi(line));
        appended->AppendLine(line);
    }
    // An 8-bit window keeps what its code page holds, as Add does.
    EXPECT_EQ(appended->GetText(), added->GetText());
    EXPECT_EQ(appended->GetLines()->Count(), added->GetLines()->Count());
    EXPECT_EQ(appended->GetLines()->Count(), 5);
    EXPECT_EQ(changes, 4);
    // After a text whose last line is not ended, the line comes after a break.
    appended->GetLines()->SetText("a\r\nb");
    appended->AppendLine(u"c");
    EXPECT_EQ(appended->GetText(), "a\r\nb\r\nc");
    EXPECT_EQ(appended->GetLines()->Count(), 3);

    appended->GetLines()->Clear();
    appended->SetMaxLines(100);
    for (int i = 0; i < 1000; ++i)
        appended->AppendLine(AnsiToWide("line " + std::to_string(i)));
    EXPECT_EQ(appended->GetLines()->Count(), 100);
    EXPECT_EQ(appended->GetLines()->Strings(0), "line 900");
    EXPECT_EQ(appended->GetLines()->Strings(99), "line 999");
    // A full memo takes a line of three lines: the three oldest go, each
    // append is one change, the caret and the view stay at the end, and the
    // scroll bar, whose range and place stay the same, is left alone.
    auto* widget = qobject_cast<QPlainTextEdit*>(WidgetOf(appended->Handle()));
    ASSERT_NE(widget, nullptr);
    int rangeChanges = 0;
    QObject::connect(widget->verticalScrollBar(), &QScrollBar::rangeChanged, [&] { ++rangeChanges; });
    changes = 0;
    appended->AppendLine(u"first\r\nsecond\nthird");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rangeChanges, 0);
    EXPECT_EQ(appended->GetLines()->Count(), 100);
    EXPECT_EQ(appended->GetLines()->Strings(0), "line 903");
    EXPECT_EQ(appended->GetLines()->Strings(99), "third");
    EXPECT_TRUE(widget->textCursor().atEnd());
    EXPECT_EQ(widget->verticalScrollBar()->value(), widget->verticalScrollBar()->maximum());
    EXPECT_TRUE(widget->viewport()->rect().contains(widget->cursorRect()))
        << widget->cursorRect().y() << " in " << widget->viewport()->height();
    // A caret the user put elsewhere goes to the end with the next line.
    QTextCursor start = widget->textCursor();
    start.setPosition(0);
    widget->setTextCursor(start);
    appended->AppendLine(u"last");
    EXPECT_TRUE(widget->textCursor().atEnd());
    EXPECT_EQ(appended->GetLines()->Strings(99), "last");
    EXPECT_EQ(appended->GetLines()->Strings(0), "line 904");

    // With a length limit too: the oldest lines make room first, and only
    // what still goes past the limit is cut, as typed text is.
    auto* limited = new TMemo(Dialog.get());
    limited->SetParent(Dialog.get());
    limited->HandleNeeded();
    limited->SetMaxLines(2);
    limited->SetMaxLength(12);
    for (const char16_t* line : {u"aaaa", u"bbbb", u"cccc"})
        limited->AppendLine(line);
    EXPECT_EQ(limited->GetText(), "bbbb\r\ncccc\r\n");
    limited->AppendLine(u"dddddd");
    EXPECT_EQ(limited->GetText(), "cccc\r\ndddddd");
}

TEST_F(ControlsTest, RadioGroupItemIndexSetByTheProgramRunsOnClick)
{
    TRadioGroup* group = Dialog->RadioGroupMode;
    std::vector<int> clicks;
    group->OnClick = [&](TObject*) { clicks.push_back(group->GetItemIndex()); };
    group->SetItemIndex(2);
    group->SetItemIndex(2);
    group->SetItemIndex(0);
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
    EXPECT_TRUE(group->GetButton(0)->IsChecked());
    EXPECT_FALSE(group->GetButton(2)->IsChecked());
}

TEST_F(ControlsTest, RadioGroupClampsItsIndexAndColumns)
{
    TRadioGroup* group = Dialog->RadioGroupMode;
    struct Row {
        int Set;
        int Expected;
    };
    for (const Row& row : {Row{7, 2}, Row{-5, -1}, Row{1, 1}, Row{3, 2}}) {
        group->SetItemIndex(row.Set);
        EXPECT_EQ(group->GetItemIndex(), row.Expected) << "ItemIndex := " << row.Set;
    }
    for (const Row& row : {Row{0, 1}, Row{20, 16}, Row{3, 3}}) {
        group->SetColumns(row.Set);
        EXPECT_EQ(group->GetColumns(), row.Expected) << "Columns := " << row.Set;
    }
}

TEST_F(ControlsTest, RadioGroupArrangesItsButtonsInColumns)
{
    TRadioGroup* group = Dialog->RadioGroupMode;
    group->SetBounds(0, 0, 310, 120);
    group->GetItems()->SetText("a\nb\nc\nd\ne\nf\ng");
    group->SetColumns(3);
    ASSERT_EQ(group->ButtonCount(), 7);
    // Seven items in three columns: three, three and one.
    const int width = (310 - 10) / 3;
    std::vector<int> lefts, tops;
    for (int i = 0; i < 7; ++i) {
        lefts.push_back(group->GetButton(i)->GetLeft());
        tops.push_back(group->GetButton(i)->GetTop());
        EXPECT_EQ(group->GetButton(i)->GetWidth(), width);
    }
    EXPECT_EQ(lefts, (std::vector<int>{8, 8, 8, 8 + width, 8 + width, 8 + width, 8 + 2 * width}));
    EXPECT_EQ(tops[0], tops[3]);
    EXPECT_EQ(tops[1], tops[4]);
    EXPECT_EQ(tops[0], tops[6]);
    EXPECT_LT(tops[0], tops[1]);
}

TEST_F(ControlsTest, ClickingARadioButtonOfTheGroupSelectsItsItem)
{
    TRadioGroup* group = Dialog->RadioGroupMode;
    Dialog->Show();
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    guitest::Click(WidgetOf(group->GetButton(2)->Handle()));
    EXPECT_EQ(group->GetItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(group->GetButton(2)->IsChecked());
    EXPECT_FALSE(group->GetButton(1)->IsChecked());
}

TEST_F(ControlsTest, RemovingItemsKeepsTheIndexWithinTheList)
{
    TRadioGroup* group = Dialog->RadioGroupMode;
    group->SetItemIndex(2);
    group->GetItems()->Delete(2);
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_EQ(group->ButtonCount(), 2);
}

TEST_F(ControlsTest, CheckBoxCheckedByTheProgramRunsOnClickAndAClickToggles)
{
    TCheckBox* box = Dialog->CheckBoxKeep;
    std::vector<bool> clicks;
    box->OnClick = [&](TObject*) { clicks.push_back(box->IsChecked()); };
    box->SetCheckedState(true);
    box->SetCheckedState(true);
    Dialog->Show();
    guitest::Click(WidgetOf(box->Handle()));
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    box->AllowGrayed = true;
    box->Toggle();
    EXPECT_EQ(box->GetState(), cbGrayed);
    box->Toggle();
    EXPECT_EQ(box->GetState(), cbChecked);
}

TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOther)
{
    auto* a = new TRadioButton(Dialog.get());
    auto* b = new TRadioButton(Dialog.get());
    a->SetParent(Dialog.get());
    b->SetParent(Dialog.get());
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->SetCheckedState(true);
    b->SetCheckedState(true);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AnAutoSizedLabelFitsItsCaptionAndKeepsOneLineWhenEmpty)
{
    TLabel* label = Dialog->LabelName;
    label->SetCaption("A much longer caption than before");
    const int wide = label->GetWidth();
    label->SetCaption("Short");
    EXPECT_LT(label->GetWidth(), wide);
    const int lineHeight = label->GetHeight();
    label->SetCaption("");
    EXPECT_EQ(label->GetHeight(), lineHeight);
    EXPECT_GT(label->GetHeight(), 0);
}

// An autosized label is as wide as its text's ink, which a slanted last
// glyph carries past the text's advance: its own edge cuts none of it, as it
// paints itself on its parent.
TEST_F(ControlsTest, AnAutoSizedLabelHoldsTheInkOfItsText)
{
    TLabel* label = Dialog->LabelName;
    label->GetFont()->SetStyle(TFont::TFontStyles(TFont::fsItalic));
    label->SetCaption("Lot Wk");
    Dialog->Show();
    guitest::Settle();
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(label->GetFont());
    const int advance = canvas.TextExtentW(u"Lot Wk").cx, inkEnd = canvas.TextInkEndW(u"Lot Wk");
    canvas.ReleasePainter();
    ASSERT_GT(inkEnd, advance) << "the slanted text reaches no further than its advance";
    EXPECT_EQ(label->GetWidth(), inkEnd);
    // What the label paints, given room past its edge, lies within the box
    // it sizes itself to.
    const TRect box = label->BoundsRect();
    const QRect ink = drawntext::LabelInk(label);
    EXPECT_GT(ink.right() + 1, box.Left + advance);
    EXPECT_LE(ink.right() + 1, box.Right);
    EXPECT_EQ(label->BoundsRect(), box) << "measuring moved the label";
}

} // namespace

namespace {

TEST_F(ControlsTest, AnEditShowsItsColourAndFontColour)
{
    TEdit* edit = Dialog->EditName;
    edit->HandleNeeded();
    edit->SetColor(clYellow);
    edit->GetFont()->SetColor(clRed);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
    // A new window takes them over.
    edit->RecreateWnd();
    edit->HandleNeeded();
    line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
}

// A control's font colour is the text of the enabled control only: a
// disabled button or edit shows the system's greyed text, not the colour of
// an enabled one.
TEST_F(ControlsTest, DisabledControlsKeepTheGreyedText)
{
    TButton* button = Dialog->ButtonOK;
    TEdit* edit = Dialog->EditName;
    for (TWinControl* control : std::initializer_list<TWinControl*>{button, edit}) {
        control->HandleNeeded();
        control->SetEnabled(false);
        QWidget* widget = WidgetOf(control->Handle());
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isEnabled());
        const QPalette::ColorRole role = control == button ? QPalette::ButtonText : QPalette::Text;
        const QColor enabled = widget->palette().color(QPalette::Active, role);
        EXPECT_EQ(enabled, QColor(0, 0, 0));
        EXPECT_NE(widget->palette().color(QPalette::Disabled, role), enabled)
            << "a disabled control's text looks like an enabled one's";
        // A font colour set while disabled still leaves the greyed text alone.
        control->GetFont()->SetColor(clRed);
        EXPECT_EQ(widget->palette().color(QPalette::Active, role), QColor(255, 0, 0));
        EXPECT_NE(widget->palette().color(QPalette::Disabled, role), QColor(255, 0, 0));
        control->SetEnabled(true);
        EXPECT_TRUE(widget->isEnabled());
    }
}

} // namespace
