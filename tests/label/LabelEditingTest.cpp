// Editing a label window with the mouse and the keys, through the window's
// and the object images' own handlers: picking by ink, Shift and group
// selection, bands that create objects or select, drags and handles, the
// arrow keys, the wheel and the next/previous object keys.
#include "tests/label/LabelWindowTestSupport.h"

#include "label/LabelDrawing.h"
#include "label/Preferences.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/Messages.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FloatConv.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

namespace {

struct EditingHost : labeltest::RecordingHost {
    int CurrentTool() override { return Tool; }
    void ChooseCursorTool() override { Tool = -1; }
    void DeleteObjects() override { Calls.push_back("DeleteObjects"); }
    void ZoomIn() override { Calls.push_back("ZoomIn"); }
    void ZoomOut() override { Calls.push_back("ZoomOut"); }
    void EditSizePosition() override { Calls.push_back("EditSizePosition"); }
    void EditLabelData() override { Calls.push_back("EditLabelData"); }
    void ShowLabelNote(const TMessageMaker& text) override { Note = text ? text() : WideString(); }
    void ShowPointerText(const TMessageMaker& text) override { PointerText = text ? text() : WideString(); }
    int Tool = -1;
    // The pointer's position as the status bar shows it.
    WideString PointerText;
    // The note the status bar shows of the object being edited.
    WideString Note;
};

class LabelEditingTest : public labeltest::LabelWindowTest {
protected:
    void SetUp() override
    {
        LabelWindowTest::SetUp();
        SetLabelHost(&Editing);
        Label = NewLabel();
    }
    void TearDown() override
    {
        Label->LabelModified = 0;
        LabelWindowTest::TearDown();
    }
    int Add(int type, float x, float y, float w, float h)
    {
        const int slot = Label->CreateImageObject(0, 0, x, y, w, h, type, "", 3, "", 0, nullptr, 0.5f, 0, 0,
                                                  0, 0, 1, 0, 0, 1, WideString());
        DrawObject(Label, Label->Objects[size_t(slot)].Image, 0);
        return slot;
    }
    TImage* Image(int slot) { return Label->Objects[size_t(slot)].Image; }
    // Window pixels of a label position in millimetres.
    int PX(double mm) const { return Label->LabelAreaLeft() + int((mm + 5) * Label->Zoom); }
    int PY(double mm) const { return Label->LabelAreaTop() + int((mm + 5) * Label->Zoom); }
    // A press, move and release on an object's image at window positions.
    void DragImage(int slot, int x1, int y1, int x2, int y2, TShiftState shift = 0)
    {
        TImage* image = Image(slot);
        const int left = image->GetLeft(), top = image->GetTop();
        Label->ImageMouseMove(image, shift, x1 - left, y1 - top);
        Label->ImageMouseDown(image, mbLeft, shift, x1 - left, y1 - top);
        Label->ImageMouseMove(image, shift, x2 - left, y2 - top);
        Label->ImageMouseUp(image, mbLeft, shift, x2 - left, y2 - top);
    }
    void Band(int x1, int y1, int x2, int y2, TShiftState shift = 0)
    {
        Label->FormMouseDown(Label, mbLeft, shift, x1, y1);
        Label->FormMouseMove(Label, shift, x2, y2);
        Label->FormMouseUp(Label, mbLeft, shift, x2, y2);
    }
    void Key(WORD key, TShiftState shift = 0)
    {
        WORD k = key;
        Label->FormKeyDown(Label, k, shift);
    }

    EditingHost Editing;
    TFormLabel* Label = nullptr;
};

TEST_F(LabelEditingTest, ABlankInsideSelectsTheObjectWhoseInkLiesThere)
{
    const int circle = Add(otFilledCircle, 10, 10, 10, 10);
    const int frame = Add(otRectangle, 0, 0, 30, 30);
    Image(frame)->BringToFront();
    DragImage(frame, PX(15), PY(15), PX(15), PY(15));
    EXPECT_EQ(Label->CurrentImage, Image(circle));
    // Its edge is the rectangle's own ink.
    DragImage(frame, PX(0.1), PY(15), PX(0.1), PY(15));
    EXPECT_EQ(Label->CurrentImage, Image(frame));
}

// A click, as the window system delivers it, on an object lying inside a
// larger one takes the object whose ink is on top there and selects nothing
// else: the arrow keys then move it alone. A click brings its object to the
// front, so a larger filled object clicked once lies over the smaller one.
TEST_F(LabelEditingTest, AClickOnAnObjectInsideALargerOneTakesOnlyTheTopOne)
{
    const int large = Add(otFilledRectangle, 0, 0, 40, 30);
    const int inner = Add(otFilledCircle, 10, 10, 10, 10);
    QWidget* window = ClientWidgetOf(static_cast<TWinControl*>(Label)->Handle());
    auto click = [window](int x, int y) {
        guitest::MouseEvent(window, QEvent::MouseMove, QPoint(x, y), Qt::NoButton);
        guitest::Click(window, QPoint(x, y));
    };
    auto x = [this](int slot) { return Label->Objects[size_t(slot)].GetX(); };
    auto selected = [this](int slot) { return Label->Objects[size_t(slot)].Selected; };

    click(PX(15), PY(15));
    EXPECT_EQ(Label->CurrentImage, Image(inner));
    EXPECT_EQ(selected(large), 0);
    Key(VK_RIGHT);
    EXPECT_FLOAT_EQ(x(inner), 10.5f);
    EXPECT_FLOAT_EQ(x(large), 0.0f);

    click(PX(35), PY(25));
    ASSERT_EQ(Label->CurrentImage, Image(large));
    click(PX(15), PY(15));
    EXPECT_EQ(Label->CurrentImage, Image(large)) << "the large one lies on top now";
    EXPECT_EQ(selected(inner), 0);
    Key(VK_RIGHT);
    EXPECT_FLOAT_EQ(x(large), 0.5f);
    EXPECT_FLOAT_EQ(x(inner), 10.5f);
}

TEST_F(LabelEditingTest, ShiftClickTogglesTheMultipleSelectionAndGroupsComeTogether)
{
    const int a = Add(otFilledRectangle, 0, 0, 10, 10);
    const int b = Add(otFilledRectangle, 20, 0, 10, 10);
    const int c = Add(otFilledRectangle, 40, 0, 10, 10);
    DragImage(a, PX(5), PY(5), PX(5), PY(5));
    DragImage(b, PX(25), PY(5), PX(25), PY(5), ssShift);
    EXPECT_EQ(Label->CurrentImage, Image(a));
    EXPECT_EQ(Label->Objects[size_t(b)].Selected, 1);
    DragImage(b, PX(25), PY(5), PX(25), PY(5), ssShift);
    EXPECT_EQ(Label->Objects[size_t(b)].Selected, 0);

    Label->Objects[size_t(a)].Group = Label->Objects[size_t(c)].Group = 0;
    DragImage(c, PX(45), PY(5), PX(45), PY(5));
    EXPECT_EQ(Label->CurrentImage, Image(c));
    EXPECT_EQ(Label->Objects[size_t(a)].Selected, 1);
}

TEST_F(LabelEditingTest, DraggingMovesTheSelectionButNeverALockedObject)
{
    const int a = Add(otFilledRectangle, 0, 0, 10, 10);
    const int b = Add(otFilledRectangle, 20, 0, 10, 10);
    const int locked = Add(otFilledRectangle, 40, 0, 10, 10);
    DragImage(a, PX(5), PY(5), PX(5), PY(5));
    Label->Objects[size_t(b)].Selected = 1;
    Label->Objects[size_t(locked)].Selected = 1;
    Label->Objects[size_t(locked)].Locked = 1;
    DragImage(a, PX(5), PY(5), PX(5) + 10 * Label->Zoom, PY(5) + 5 * Label->Zoom);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetX(), 10, 0.2);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetY(), 5, 0.2);
    EXPECT_NEAR(Label->Objects[size_t(b)].GetX(), 30, 0.2);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(locked)].GetX(), 40);
    EXPECT_EQ(Label->Dragging, 0);
    EXPECT_EQ(Label->BandLeft, NoBand);
    // With Shift the move keeps to the axis it went further along.
    DragImage(a, PX(15), PY(10), PX(15) + 6 * Label->Zoom, PY(10) + 2 * Label->Zoom, ssShift);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetY(), 5, 0.2);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetX(), 16, 0.2);
}

TEST_F(LabelEditingTest, HandlesResizeAndCtrlKeepsTheProportions)
{
    const int a = Add(otRectangle, 0, 0, 20, 10);
    DragImage(a, PX(10), PY(0), PX(10), PY(0));
    ASSERT_EQ(Label->CurrentImage, Image(a));
    TImage* image = Image(a);
    // The bottom-right handle: 10 mm wider and 5 mm higher.
    const int hx = image->GetLeft() + image->GetWidth() - 3, hy = image->GetTop() + image->GetHeight() - 3;
    EXPECT_EQ(Label->HitHandle(image, image->GetWidth() - 3, image->GetHeight() - 3), 4);
    DragImage(a, hx, hy, hx + 10 * Label->Zoom, hy + 5 * Label->Zoom);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetWidth(), 30, 0.4);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetHeight(), 15, 0.4);
    // With Ctrl the larger relative change decides: twice as wide, twice as high.
    const int cx = image->GetLeft() + image->GetWidth() - 3, cy = image->GetTop() + image->GetHeight() - 3;
    DragImage(a, cx, cy, cx + 30 * Label->Zoom, cy, ssCtrl);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetWidth(), 60, 0.5);
    EXPECT_NEAR(Label->Objects[size_t(a)].GetHeight(), 30, 0.5);
    // Lines have no corner handles; a vertical line has no side handles either.
    const int line = Label->CreateImageObject(1, 0, 40, 0, 0.5f, 20, otLine, "", 3, "", 0, nullptr, 0.5f, 0,
                                              0, 0, 0, 1, 0, 0, 1, WideString());
    DrawObject(Label, Image(line), 0);
    EXPECT_EQ(Label->HitHandle(Image(line), 0, 0), 0);
    EXPECT_EQ(Label->HitHandle(Image(line), Image(line)->GetWidth() / 2, 0), 7);
    EXPECT_EQ(Label->HitHandle(Image(line), 0, Image(line)->GetHeight() / 2), 0);
}

TEST_F(LabelEditingTest, BandsCreateObjectsOfTheToolOrNothingWhenTooSmall)
{
    // 1.5 mm by 20 mm: too narrow for a rectangle, a vertical line for the line tool.
    Editing.Tool = otRectangle;
    Preferences.AutomaticCursor = false;
    Band(PX(5), PY(5), PX(6.5), PY(25));
    EXPECT_EQ(Label->ObjectCount, 0);
    Editing.Tool = otLine;
    Band(PX(5), PY(5), PX(6.5), PY(25));
    ASSERT_EQ(Label->ObjectCount, 1);
    EXPECT_EQ(Label->Objects[0].GetType(), otLine);
    EXPECT_EQ(Label->Objects[0].GetOrientation(), 1);
    EXPECT_NEAR(Label->Objects[0].GetHeight(), 20, 0.2);
    EXPECT_FLOAT_EQ(Label->Objects[0].GetWidth(), 0.5f);
    // With Shift the circle tool makes a circle.
    Editing.Tool = otCircle;
    Preferences.AutomaticCursor = true;
    Band(PX(10), PY(30), PX(30), PY(40), ssShift);
    ASSERT_EQ(Label->ObjectCount, 2);
    EXPECT_NEAR(Label->Objects[1].GetWidth(), 20, 0.2);
    EXPECT_FLOAT_EQ(Label->Objects[1].GetWidth(), Label->Objects[1].GetHeight());
    EXPECT_EQ(Label->CurrentImage, Image(1));
    // The pointer tool is chosen again after drawing.
    EXPECT_EQ(Editing.Tool, -1);
    // A band with the pointer selects what it touches; an empty one releases.
    Band(PX(0), PY(0), PX(12), PY(35));
    EXPECT_EQ(Label->CurrentImage, Image(0));
    EXPECT_EQ(Label->Objects[1].Selected, 1);
    Band(PX(40), PY(60), PX(45), PY(65));
    EXPECT_EQ(Label->CurrentImage, nullptr);
    EXPECT_EQ(Label->Objects[1].Selected, 0);
}

TEST_F(LabelEditingTest, NextAndPreviousObjectWrapRoundTheTable)
{
    for (int i = 0; i < MaxLabelObjects; ++i)
        Add(otRectangle, float(i % 40), 0, 5, 5);
    for (int i = 1; i < 98; ++i)
        Label->DeleteObject(i);
    // Slots 0, 98 and 99 are used.
    Label->SelectObject(Image(98));
    Key(VK_SUBTRACT);
    EXPECT_EQ(Label->CurrentImage, Image(99));
    Key(VK_OEM_MINUS);
    EXPECT_EQ(Label->CurrentImage, Image(0));
    Key(VK_ADD);
    EXPECT_EQ(Label->CurrentImage, Image(99));
}

TEST_F(LabelEditingTest, ArrowKeysNudgeOrSizeUnlessLocked)
{
    const int a = Add(otRectangle, 10, 10, 10, 10);
    Label->SelectObject(Image(a));
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetX(), 10.5f);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetY(), 10.5f);
    Key(VK_LEFT, ssShift);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetWidth(), 9.5f);
    Label->Objects[size_t(a)].Locked = 1;
    Key(VK_RIGHT);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetX(), 10.5f);
    // Delete still reaches the main window's command, which skips locked objects.
    Key(VK_DELETE);
    EXPECT_EQ(Editing.Calls.back(), "DeleteObjects");
}

// A text that reaches past the label's edge is said in the status bar while
// it is placed or edited (the printer would cut it), and the note goes when
// it fits again or another object is edited.
TEST_F(LabelEditingTest, ATextPastTheLabelsEdgeIsSaidWhileItIsEdited)
{
    Label->LabelWidth = 200;
    ResizeLabel(Label);
    const int text = Label->CreateImageObject(0, 0, 12, 2, 10, 5, otText, "INTERNAL5", 20, "WWWWWWWW", 0,
                                              nullptr, 0.1f, 0, 0, 0, 0, 1, 0, 0, 0, u"");
    ASSERT_GE(text, 0);
    Label->SelectObject(Image(text));
    DrawObject(Label, Image(text), 1);
    const ObjectProperties& object = Label->Objects[size_t(text)];
    ASSERT_GT(object.GetX() + object.GetWidth(), 21.0f) << "the text is wider than its room";
    // The overhang past the right edge of the 20 mm label, as the note says it.
    auto said = [&object] {
        return "This text reaches " + FormatFloat("0.0", double(object.GetX()) + object.GetWidth() - 20.0) +
               " mm beyond the label: the printer would cut it.";
    };
    EXPECT_EQ(WideToAnsi(Editing.Note), said());

    // Moved to the left by the arrow keys, the note follows the overhang.
    const WideString before = Editing.Note;
    Key(VK_LEFT);
    EXPECT_FLOAT_EQ(object.GetX(), 11.5f);
    EXPECT_EQ(WideToAnsi(Editing.Note), said());
    EXPECT_NE(Editing.Note, before);
    // Made small enough to fit, it says nothing.
    Label->Objects[size_t(text)].SetText("W");
    Label->Objects[size_t(text)].SetX(0);
    DrawObject(Label, Image(text), 1);
    EXPECT_EQ(Editing.Note, u"");

    // A shape past the edge is no text: no note.
    const int box = Add(otRectangle, 15, 2, 10, 3);
    Label->SelectObject(Image(box));
    DrawObject(Label, Image(box), 1);
    EXPECT_EQ(Editing.Note, u"");
}

TEST_F(LabelEditingTest, PageKeysScrollOnlyWithoutACurrentObject)
{
    Label->LabelHeight = 5000;
    ResizeLabel(Label);
    Label->SetBounds(0, 0, 400, 300);
    guitest::Settle();
    const int start = Label->GetVertScrollBar()->GetPosition();
    Key(VK_NEXT);
    EXPECT_EQ(Label->GetVertScrollBar()->GetPosition(), start + 10);
    Key(VK_PRIOR);
    EXPECT_EQ(Label->GetVertScrollBar()->GetPosition(), start);
    const int a = Add(otRectangle, 10, 10, 10, 10);
    Label->SelectObject(Image(a));
    Key(VK_NEXT);
    EXPECT_EQ(Label->GetVertScrollBar()->GetPosition(), start);
}

TEST_F(LabelEditingTest, TheWheelZoomsWithShiftAndOtherwiseSizesTheCurrentObject)
{
    Label->FormMouseWheel(Label, ssShift, 120);
    Label->FormMouseWheel(Label, ssShift, -120);
    EXPECT_EQ(Editing.Calls[Editing.Calls.size() - 2], "ZoomIn");
    EXPECT_EQ(Editing.Calls.back(), "ZoomOut");
    const int a = Add(otRectangle, 10, 10, 10, 10);
    Label->SelectObject(Image(a));
    Label->FormMouseWheel(Label, 0, 120);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetWidth(), 10.5f);
    EXPECT_FLOAT_EQ(Label->Objects[size_t(a)].GetHeight(), 10.5f);
}

TEST_F(LabelEditingTest, DoubleClicksOpenTheDialogs)
{
    const int a = Add(otFilledRectangle, 10, 10, 10, 10);
    DragImage(a, PX(15), PY(15), PX(15), PY(15));
    Label->ImageDblClick(Image(a));
    DragImage(a, PX(15), PY(15), PX(15), PY(15));
    EXPECT_EQ(Editing.Calls.back(), "EditSizePosition");
    Label->FormDblClick(Label);
    Label->FormMouseDown(Label, mbLeft, 0, PX(40), PY(60));
    EXPECT_EQ(Editing.Calls.back(), "EditLabelData");
}

// The pointer's position on the status bar is one sentence of the chosen
// language, its numbers and its unit as the language writes them.
TEST_F(LabelEditingTest, ThePointerPositionReadsInTheChosenLanguage)
{
    testsupport::TempHome home;
    // English again however the case ends.
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    const struct {
        const char* Language;
        WideString Text;
    } cases[] = {
        {"RUSSIAN", u" X : 10,00 \u043C\u043C Y : 20,00 \u043C\u043C"},
        {"JAPANESE", u" X\uFF1A10.00 mm Y\uFF1A20.00 mm"},
        {"GERMAN", u" X : 10,00 mm Y : 20,00 mm"},
        {"ENGLISH", u" X : 10.00 mm Y : 20.00 mm"},
    };
    for (const auto& c : cases) {
        ChangeLanguage(c.Language);
        Editing.PointerText.clear();
        Label->ShowPointerPosition(PX(10), PY(20), true);
        EXPECT_EQ(Editing.PointerText, c.Text) << c.Language;
    }
}

} // namespace
