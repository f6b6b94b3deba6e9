/*
 * Tests the Unicode extended controls: panels, images, shapes, the control bar, radio groups, the
 * labeled edit, speed buttons, labels and static texts. Most checks read geometry or wide
 * properties back after a change. Painting is checked by rendering a control's client widget into
 * an image through Shown and comparing pixels. ControlBarTest builds a bar holding three panels
 * and feeds it synthetic left-button drags. Radio group layout is checked twice: once through the
 * pure Arrange calculation and once through the button positions a real group gets.
 */
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"

#include <QWidget>

namespace {

using namespace unitest;

// What a control's window shows, drawn into an image.
QImage Shown(TWinControl* Control)
{
    // Repaint first so the captured image shows the latest property changes and not a paint still
    // pending.
    Control->Repaint();
    // Only the client widget is rendered, so two controls of equal size can be compared pixel for
    // pixel wherever they stand on the form.
    QWidget* client = ClientWidgetOf(Control->Handle());
    QImage image(client->size(), QImage::Format_RGB32);
    client->render(&image);
    return image;
}

TEST_F(UniTest, APanelPaintsItsWideCaption)
{
    Form->Show();
    auto* wide = Make<TUniPanel>(8, 8, 80, 30);
    auto* plain = Make<TPanel>(100, 8, 80, 30);
    plain->SetCaption("?");
    wide->SetCaption(u"?");
    // The same caption in two equal-sized panels must give identical pixels, so any later
    // difference can only come from the caption.
    EXPECT_EQ(Shown(wide), Shown(plain)) << "the same text looks the same";
    wide->SetCaption(Chinese);
    plain->SetCaption(WideToAnsi(Chinese));
    // WideToAnsi cannot hold the Chinese character, so the plain panel's caption differs from the
    // wide one and so do the pixels.
    EXPECT_NE(Shown(wide), Shown(plain)) << "the plain panel shows \"?\" for the Chinese character";
    EXPECT_EQ(wide->GetCaption(), Chinese);
}

TEST_F(UniTest, AnImagesUnicodePictureKeepsTheImagesChangeHandler)
{
    // The image starts at 5x5 with AutoSize on, so only a change notice from the picture can make
    // it grow to the bitmap's 20x10.
    auto* image = Make<TUniImage>(8, 8, 5, 5);
    image->SetAutoSize(true);
    TBitmap bitmap;
    bitmap.SetWidth(20);
    bitmap.SetHeight(10);
    image->GetPicture()->SetGraphic(&bitmap);
    EXPECT_EQ(image->GetWidth(), 20) << "the picture's change reached the image";
    EXPECT_EQ(image->GetHeight(), 10);
    // The picture is still the Unicode class, so the check above shows that TUniPicture passes its
    // changes on to the image.
    EXPECT_NE(qobject_cast<TUniPicture*>(image->GetPicture()), nullptr);
}

TEST_F(UniTest, GraphicControlsShowWideHints)
{
    auto* shape = Make<TUniShape>();
    shape->SetHint(Mixed);
    THintInfo info;
    info.HintControl = shape;
    info.HintWindowClass = &THintWindow::staticMetaObject;
    // CM_HINTSHOW fills info, and WideHintOf reads back the hint text the shape put there, which
    // must be Mixed whole.
    shape->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_EQ(WideHintOf(info), Mixed);
}

// ------------------------------------------------------------- control bar

class ControlBarTest : public UniTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because Form, which Make and the panels below use, comes from
        // it.
        UniTest::SetUp();
        Form->Show();
        // The bar is 380x60, wide enough for the three bands side by side in one row.
        Bar = Make<TUniControlBar>(0, 0, 380, 60);
        for (int i = 0; i < 3; ++i) {
            // The panels are owned by Form, which frees them, and parented to the bar, which lays
            // each one out as a band.
            auto* panel = new TUniPanel(Form);
            // The bounds are set before parenting: left 0, 100 and 200, each 60x20. The bar keeps
            // these lefts and adds a grabber inset around each control.
            panel->SetBounds(100 * i, 0, 60, 20);
            panel->SetParent(Bar);
            Bands.push_back(panel);
        }
    }
    // Drags with the left button from one client point of the bar to another.
    void Drag(QPoint from, QPoint to)
    {
        // Every event goes to the bar's client widget, in the client coordinates of the points
        // passed in.
        QWidget* widget = ClientWidgetOf(Bar->Handle());
        guitest::MouseEvent(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The midpoint move gives the bar a motion between press and release, as a real drag
        // would.
        guitest::MouseEvent(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        guitest::MouseEvent(widget, QEvent::MouseMove, to, Qt::LeftButton);
        guitest::MouseEvent(widget, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    }
    TUniControlBar* Bar = nullptr;
    std::vector<TUniPanel*> Bands;
};

// Bands stand in rows beside their grabbers; one put where another is goes
// after it, and one put lower starts a row; empty rows close up.
TEST_F(ControlBarTest, BandsStandInRowsWithoutOverlapping)
{
    // inset is the room the bar keeps left of each control for its frame and grabber.
    const int inset = TCustomControlBar::GrabberSize + TCustomControlBar::FrameSize;
    // Band 0 is inset plus 60 of control plus 2 wide, and its row is 26 high. Its control sits at
    // left inset and top 2.
    EXPECT_EQ(Bar->BandRect(Bands[0]), TRect(0, 0, inset + 60 + 2, 26));
    EXPECT_EQ(Bands[0]->GetLeft(), inset);
    EXPECT_EQ(Bands[0]->GetTop(), 2);
    // Band 1's control keeps left 100, so its band starts inset pixels before that.
    EXPECT_EQ(Bar->BandRect(Bands[1]).Left, 100 - inset);

    // This places band 2 over band 0. The bar pushes it to band 0's right edge and pushes band 1
    // after band 2 in turn.
    Bands[2]->SetBounds(inset + 10, 2, 60, 20);
    EXPECT_EQ(Bar->BandRect(Bands[2]).Left, Bar->BandRect(Bands[0]).Right) << "pushed right of the first";
    EXPECT_EQ(Bar->BandRect(Bands[1]).Left, Bar->BandRect(Bands[2]).Right) << "and the next one after it";

    // Top 130 is five rows down, but rows 1 to 4 would be empty, so band 1 lands in row 1 at top
    // 26 and its control at 26 + 2 = 28.
    Bands[1]->SetBounds(inset, 26 * 5, 60, 20);
    EXPECT_EQ(Bar->BandRow(Bands[1]), 1) << "the rows between close up";
    EXPECT_EQ(Bar->BandRect(Bands[1]).Top, 26);
    EXPECT_EQ(Bands[1]->GetTop(), 28);
    // A panel that is not on the bar has no row and gives -1.
    EXPECT_EQ(Bar->BandRow(new TUniPanel(Form)), -1);

    // As high as its rows.
    Bar->SetAutoSize(true);
    // With AutoSize the client height is the row count times 26: two rows give 52. Hiding band 1,
    // the only band in row 1, leaves one row and 26.
    EXPECT_EQ(Bar->GetClientHeight(), 52);
    Bands[1]->SetVisible(false);
    EXPECT_EQ(Bar->GetClientHeight(), 26);

    // A band that asks for more room around its control gets it.
    Bar->OnBandInfo = [&](TObject*, TControl* control, TRect& insets, int& preferred, int&) {
        // Only band 0 is changed: a left inset of 30 instead of the grabber inset, and a preferred
        // control width of 90.
        if (control == Bands[0]) {
            insets.Left = 30;
            preferred = 90;
        }
    };
    Bar->LayoutBands();
    EXPECT_EQ(Bands[0]->GetLeft(), 30);
    EXPECT_EQ(Bands[0]->GetWidth(), 90);
    // The band grows to the 30 inset plus 90 of control plus the same 2 as before.
    EXPECT_EQ(Bar->BandRect(Bands[0]).Width(), 30 + 90 + 2);
}

// The user drags a band by its grabber into the next row; a handler may
// refuse the drag or move the band elsewhere.
TEST_F(ControlBarTest, AGrabberDragsItsBandAcrossRows)
{
    const TRect first = Bar->BandRect(Bands[0]);
    // The press is 4 pixels into band 0's grabber, and the pointer then moves 146 right and one
    // 26-pixel row down. The band keeps its offset from the pointer, so with first.Left at 0 it
    // lands at 150 - 4 = 146 in row 1.
    Drag(QPoint(first.Left + 4, first.Top + 10), QPoint(first.Left + 150, first.Top + 10 + 26));
    EXPECT_EQ(Bar->BandRow(Bands[0]), 1);
    EXPECT_EQ(Bar->BandRect(Bands[0]).Left, 146);
    EXPECT_EQ(Bar->BandRow(Bands[1]), 0);

    // Not from the band's face: that is the control's.
    const TRect second = Bar->BandRect(Bands[1]);
    // The press at 30 pixels in falls on the panel itself, not on the grabber, so the bar starts
    // no drag and band 1 stays in row 0.
    Drag(QPoint(second.Left + 30, 10), QPoint(second.Left + 30, 40));
    EXPECT_EQ(Bar->BandRow(Bands[1]), 0);

    bool allow = false;
    std::vector<TControl*> moved;
    // OnBandDrag decides whether a drag may start. OnBandMove sees the target rectangle and here
    // moves it back to top 0, keeping the band in the first row.
    Bar->OnBandDrag = [&](TObject*, TControl*, bool& drag) { drag = allow; };
    Bar->OnBandMove = [&](TObject*, TControl* control, TRect& rect) {
        moved.push_back(control);
        OffsetRect(rect, 0, -rect.Top); // kept in the first row
    };
    // With allow false the drag never starts, so the rectangle is unchanged and OnBandMove is
    // never called.
    Drag(QPoint(second.Left + 4, 10), QPoint(second.Left + 104, 40));
    EXPECT_EQ(Bar->BandRect(Bands[1]), second) << "the drag was refused";
    EXPECT_TRUE(moved.empty());
    allow = true;
    Drag(QPoint(second.Left + 4, 10), QPoint(second.Left + 104, 40));
    EXPECT_EQ(Bar->BandRow(Bands[1]), 0);
    // Once allowed, the band follows the pointer 100 to the right, but the move handler keeps it
    // in row 0.
    EXPECT_EQ(Bar->BandRect(Bands[1]).Left, second.Left + 100);
    EXPECT_FALSE(moved.empty());
}

// Each band shows its frame and grabber, unless the paint handler takes
// them over; the bar's hint is wide.
TEST_F(ControlBarTest, BandsPaintTheirGrabbersAndTheHintIsWide)
{
    const TRect band = Bar->BandRect(Bands[0]);
    QImage shown = Shown(Bar);
    // face is the colour 20 pixels right of band 0's rectangle. The grabber and frame pixels are
    // compared against it.
    const QColor face = shown.pixelColor(band.Right + 20, 10);
    // band.Left + 3 falls on a grabber ridge and band.Left on the frame edge; both must be drawn
    // in a colour other than face.
    EXPECT_NE(shown.pixelColor(band.Left + 3, band.Top + 10), face) << "a ridge of the grabber";
    EXPECT_NE(shown.pixelColor(band.Left, band.Top + 10), face) << "the frame";

    int painted = 0;
    Bar->OnBandPaint = [&](TObject*, TControl*, TCanvas*, TRect&,
                           TCustomControlBar::TBandPaintOptions& options) {
        // The handler runs once per band and clears every paint option, so the bar draws neither
        // frame nor grabber.
        ++painted;
        options = 0;
    };
    shown = Shown(Bar);
    EXPECT_EQ(painted, 3);
    // With the options cleared, the grabber pixel now shows face.
    EXPECT_EQ(shown.pixelColor(band.Left + 3, band.Top + 10), face);

    Bar->SetHint(Mixed);
    EXPECT_EQ(Bar->GetHint(), Mixed);
    // The wide hint is kept whole, while the class library's 8-bit hint holds its code-page form.
    EXPECT_EQ(Bar->TControl::GetHint(), WideToAnsi(Mixed));
}

// ------------------------------------------------------------- radio group

TEST_F(UniTest, RadioGroupIndexAndColumnsAreClamped)
{
    auto* group = Make<TUniRadioGroup>(8, 8, 200, 120);
    group->GetItems()->Add(u"\u4E2D");
    group->GetItems()->Add(u"two");
    group->GetItems()->Add(u"three");
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->GetButton(0)->GetCaption(), u"\u4E2D");
    // The index is clamped to the item range: 7 becomes 2, the last item, and that button is
    // checked.
    group->SetItemIndex(7);
    EXPECT_EQ(group->GetItemIndex(), 2);
    EXPECT_TRUE(group->GetButton(2)->IsChecked());
    // Any negative index becomes -1, which leaves no button checked.
    group->SetItemIndex(-5);
    EXPECT_EQ(group->GetItemIndex(), -1);
    EXPECT_FALSE(group->GetButton(2)->IsChecked());
    // The column count is clamped to between 1 and 16.
    group->SetColumns(0);
    EXPECT_EQ(group->GetColumns(), 1);
    group->SetColumns(20);
    EXPECT_EQ(group->GetColumns(), 16);
}

TEST_F(UniTest, RadioGroupFollowsDeletedItems)
{
    auto* group = Make<TUniRadioGroup>(8, 8, 200, 120);
    for (const char16_t* item : {u"a", u"b", u"c", u"d"})
        group->GetItems()->Add(item);
    group->SetItemIndex(3);
    // Deleting item 0 shifts the checked item "d" from 3 to 2, which still fits, so the index
    // follows it.
    group->GetItems()->Delete(0);
    EXPECT_EQ(group->GetItemIndex(), 2) << "the index stays while it fits";
    // Deleting the checked last item moves the check to the new last item, index 1.
    group->GetItems()->Delete(2);
    EXPECT_EQ(group->GetItemIndex(), 1) << "the checked last item went: the new last";
    EXPECT_EQ(group->ButtonCount(), 2);
}

TEST(UniRadioGroupArrangement, SevenItemsInThreeColumns)
{
    // Arrange is a pure calculation for 7 items in 3 columns in a 310x105 group, with 13 as its
    // last argument. Seven items in three columns need 3 per column.
    const auto a = TUniCustomRadioGroup::Arrange(7, 3, 310, 105, 13);
    EXPECT_EQ(a.ButtonsPerCol, 3);
    EXPECT_EQ(a.ButtonWidth, 100);
    EXPECT_EQ(a.ButtonHeight, 29);
    // The 87 in the expected margin is three button heights of 29. Since 87 % 3 is 0, TopMargin
    // works out to 13 + 1 = 14.
    EXPECT_EQ(a.TopMargin, 13 + 1 + (87 % 3) / 2);
}

TEST_F(UniTest, RadioGroupPlacesItsButtonsInColumns)
{
    auto* group = Make<TUniRadioGroup>(8, 8, 310, 105);
    for (int i = 0; i < 7; ++i)
        group->GetItems()->Add(u"item");
    group->SetColumns(3);
    // Buttons 0 to 2 fill column 0, 3 to 5 column 1 and 6 column 2. The columns are 100 apart, the
    // ButtonWidth Arrange gives for the same 310 width.
    EXPECT_EQ(group->GetButton(0)->GetLeft(), 8);
    EXPECT_EQ(group->GetButton(3)->GetLeft(), 108);
    EXPECT_EQ(group->GetButton(6)->GetLeft(), 208);
    // Rows within a column are stacked exactly one button height apart.
    EXPECT_EQ(group->GetButton(1)->GetTop() - group->GetButton(0)->GetTop(),
              group->GetButton(0)->GetHeight());
}

TEST_F(UniTest, RadioGroupIndexReadFromALayoutBeforeItsItemsIsApplied)
{
    // ItemIndex comes before Items.Strings in the layout, so the group must keep the index until
    // its items exist and then check button 1.
    const std::string layout = R"(object Form1: TUniForm
  Width = 300
  Height = 200
  object RadioGroupMode: TUniRadioGroup
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    ItemIndex = 1
    Caption = 'Mode \u4E2D'
    Items.Strings = (
      'Serial'
      'Network')
  end
end)";
    // The form is built from the layout text itself; FindComponent then finds the group by the
    // name the layout gave it.
    TUniTextLayoutForm form(nullptr, layout);
    auto* group = qobject_cast<TUniRadioGroup*>(form.FindComponent("RadioGroupMode"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetItemIndex(), 1);
    ASSERT_EQ(group->ButtonCount(), 2);
    EXPECT_TRUE(group->GetButton(1)->IsChecked());
    EXPECT_EQ(group->GetButton(0)->GetCaption(), u"Serial");
}

// ------------------------------------------------------------ labeled edit

TEST_F(UniTest, ALabeledEditKeepsItsLabelBesideIt)
{
    auto* edit = new TUniLabeledEdit(Form);
    edit->SetParent(Form);
    TUniBoundLabel* label = edit->GetEditLabel();
    ASSERT_NE(label, nullptr);
    // With AutoSize off the label keeps 40x13, so its position depends only on the edit's bounds
    // and the spacing.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 40, 13);
    edit->SetBounds(100, 50, 120, 21);
    // Above the edit: the label keeps the edit's left of 100, and its top is 50 - 13 - 3 = 34.
    EXPECT_EQ(label->GetLeft(), 100);
    EXPECT_EQ(label->GetTop(), 34);
    edit->SetLabelPosition(TUniCustomLabeledEdit::lpRight);
    // To the right: left is 100 + 120 + 3 = 223, and top is 50 + (21 - 13) / 2 = 54, centred on
    // the edit.
    EXPECT_EQ(label->GetLeft(), 223);
    EXPECT_EQ(label->GetTop(), 54);
    edit->SetLabelSpacing(10);
    // A spacing of 10 gives 100 + 120 + 10 = 230.
    EXPECT_EQ(label->GetLeft(), 230);
    EXPECT_EQ(label->GetName(), "SubLabel");
    EXPECT_EQ(label->GetFocusControl(), edit);

    edit->SetVisible(false);
    // Visible and Enabled set on the edit are passed on to its label.
    EXPECT_FALSE(label->GetVisible());
    edit->SetEnabled(false);
    EXPECT_FALSE(label->GetEnabled());

    // Deleting the label clears the edit's pointer to it, and the later bounds, position and text
    // changes must then run without a label.
    delete label;
    EXPECT_EQ(edit->GetEditLabel(), nullptr);
    edit->SetBounds(10, 10, 50, 21);
    edit->SetLabelPosition(TUniCustomLabeledEdit::lpLeft);
    edit->SetText(Mixed);
    EXPECT_EQ(edit->GetText(), Mixed);
}

// ------------------------------------------------------------ speed buttons

TEST_F(UniTest, GlyphAndCaptionShareTheFreeSpaceWhenMarginAndSpacingAreFree)
{
    auto* button = Make<TUniSpeedButton>(8, 8, 100, 30);
    TBitmap glyph;
    glyph.SetWidth(16);
    glyph.SetHeight(16);
    button->SetGlyph(&glyph);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    TPoint glyphPos;
    TRect text;
    // Margin and spacing of -1 let the layout share the free space. 100 - 16 - textWidth is split
    // into three equal gaps: before the glyph, between glyph and text, and after the text.
    TButtonGlyph_CalcButtonLayout(button, canvas.GetHandle(), TRect(0, 0, 100, 30), TPoint(0, 0), u"W",
                                  blGlyphLeft, -1, -1, glyphPos, text, 0);
    const int textWidth = text.Width();
    const int gap = (100 - 16 - textWidth) / 3;
    EXPECT_EQ(glyphPos.X, gap);
    EXPECT_EQ(text.Left, gap + 16 + gap);
    // The glyph is centred vertically, rounding down in its favour: (30 - 16 + 1) / 2 = 7.
    EXPECT_EQ(glyphPos.Y, (30 - 16 + 1) / 2);
    // Right to left: the glyph goes to the right.
    TButtonGlyph_CalcButtonLayout(button, canvas.GetHandle(), TRect(0, 0, 100, 30), TPoint(2, 3), u"W",
                                  blGlyphLeft, 4, 2, glyphPos, text, DT_RIGHT);
    EXPECT_EQ(glyphPos.X, 100 - 4 - 16 + 2);
    EXPECT_EQ(glyphPos.Y, (30 - 16 + 1) / 2 + 3);
    EXPECT_EQ(text.Right, glyphPos.X - 2);
    // The scratch image is detached from the canvas before its owner goes out of scope.
    canvas.SetImage(nullptr);

    auto* label = Make<TUniLabel>();
    // A label is not a speed button, so the layout refuses it with EUniInternalError.
    EXPECT_THROW(TButtonGlyph_CalcButtonLayout(label, canvas.GetHandle(), TRect(0, 0, 10, 10), TPoint(), u"",
                                               blGlyphLeft, 0, 0, glyphPos, text, 0),
                 EUniInternalError);
}

TEST_F(UniTest, ASpeedButtonPaintsItsWideCaptionAndGlyphStateByState)
{
    Form->Show();
    auto* button = Make<TUniSpeedButton>(8, 8, 100, 30);
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TBitmap glyph;
    glyph.SetImage(picture);
    button->SetGlyph(&glyph);
    // The 32x16 picture with two glyphs gives two 16x16 cells, one per state.
    button->SetNumGlyphs(2);
    button->SetCaption(Chinese);
    const QImage up = Shown(Form);
    button->SetEnabled(false);
    // Disabling the button switches its draw state to bsDisabled, and the captured pixels must
    // change with it.
    EXPECT_EQ(button->DrawState(), bsDisabled);
    const QImage disabled = Shown(Form);
    EXPECT_NE(up, disabled);
    button->SetEnabled(true);
    button->SetGroupIndex(1);
    button->SetDown(true);
    // A down button with a group index draws as bsExclusive.
    EXPECT_EQ(button->DrawState(), bsExclusive);
    EXPECT_NE(Shown(Form), up);
    // Every state's picture is made at once: nothing waits for a second paint.
    EXPECT_NE(button->GlyphIndex(bsUp), -1);
    EXPECT_NE(button->GlyphIndex(bsDisabled), -1);
    // Only two glyphs are given, so the down state reuses the up picture.
    EXPECT_EQ(button->GlyphIndex(bsDown), button->GlyphIndex(bsUp));
}

TEST_F(UniTest, AltAndTheWideHotKeyClickButtons)
{
    Form->Show();
    auto* button = Make<TUniButton>();
    button->SetCaption(u"&\u4E2D\u6587");
    auto* speed = Make<TUniSpeedButton>(8, 40);
    speed->SetCaption(u"\u8BBE&\u7F6E");
    int clicks = 0, speedClicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    speed->OnClick = [&](TObject*) { ++speedClicks; };
    // CM_DIALOGCHAR carries the character after & as its code. A handled accelerator returns 1 and
    // clicks the button.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 0x4E2D, 0), 1);
    EXPECT_EQ(clicks, 1);
    // The speed button's & comes before its second character, so that character is its
    // accelerator.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 0x7F6E, 0), 1);
    EXPECT_EQ(speedClicks, 1);
    // No caption has x as its accelerator, so the message goes unhandled and returns 0.
    EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x', 0), 0);
}

// ------------------------------------------------------------ labels, texts

TEST_F(UniTest, AnEmptyAutoSizedLabelKeepsTheHeightOfALine)
{
    auto* label = Make<TUniLabel>();
    label->SetAutoSize(true);
    label->SetCaption(u"x");
    const int line = label->GetHeight();
    EXPECT_GT(line, 0);
    label->SetCaption(u"");
    // An empty caption, and one that is only the & prefix with nothing after it, still keeps one
    // line's height.
    EXPECT_EQ(label->GetHeight(), line);
    label->SetCaption(u"&");
    EXPECT_EQ(label->GetHeight(), line);
}

TEST_F(UniTest, AStaticTextSizesItselfToItsWideCaption)
{
    auto* text = Make<TUniStaticText>(8, 8, 10, 10);
    text->SetAutoSize(true);
    text->SetCaption(u"\u4E2D\u4E2D\u4E2D");
    // UniStaticText_Extent measures the wide caption, and the autosized control must match it
    // exactly.
    const TSize expected = UniStaticText_Extent(text, u"\u4E2D\u4E2D\u4E2D");
    EXPECT_EQ(text->GetWidth(), expected.cx);
    EXPECT_EQ(text->GetHeight(), expected.cy);
    // The extent must be wider than four border widths, so it contains text width and not just the
    // borders.
    EXPECT_GT(expected.cx, 4 * GetSystemMetrics(SM_CXBORDER));
}

} // namespace
