// The label window's data: the object table and its slots, the label
// fields, the caption, closing with and without changes, and what the
// windows tell the main window as they open and close.
#include "tests/label/LabelWindowTestSupport.h"

#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "link/PrinterSelection.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"

#include <QPointer>

#include <algorithm>

namespace {

using labeltest::LabelWindowTest;

// Builds a 10 by 5 rectangle at (x, y). ResetObject(false) runs first, so every other field starts
// from its reset value.
ObjectProperties Rectangle(float x, float y)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(otRectangle);
    r.SetX(x);
    r.SetY(y);
    r.SetWidth(10);
    r.SetHeight(5);
    return r;
}

// True when the recording host logged exactly this call string at any point.
bool Called(const labeltest::RecordingHost& host, const std::string& call)
{
    return std::find(host.Calls.begin(), host.Calls.end(), call) != host.Calls.end();
}

TEST_F(LabelWindowTest, ANewLabelHasItsInitialValues)
{
    // NewLabel makes the label it creates the active one.
    TFormLabel* label = NewLabel();
    EXPECT_EQ(ActiveLabel, label);
    EXPECT_EQ(label->IsActive, 1);
    EXPECT_EQ(label->LabelWidth, 533);
    EXPECT_EQ(label->LabelHeight, 900);
    EXPECT_EQ(label->LabelPixelWidth, 319);
    EXPECT_EQ(label->LabelPixelHeight, 540);
    EXPECT_EQ(label->Zoom, 6);
    EXPECT_EQ(label->PrintQuantity, "00000");
    EXPECT_EQ(label->ObjectCount, 0);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(label->CurrentImage, nullptr);
    EXPECT_EQ(label->BandLeft, NoBand);
    EXPECT_EQ(label->LastPointerX, -1);
    EXPECT_EQ(label->HoverSlot, -1);
    // Every slot in the table starts empty: no image and not modified.
    for (const ObjectProperties& object : label->Objects) {
        EXPECT_EQ(object.Image, nullptr);
        EXPECT_EQ(object.Modified, 0);
    }
    // The rulers frame the label area.
    EXPECT_EQ(label->LabelAreaLeft(), 32);
    EXPECT_EQ(label->LabelAreaTop(), 32);
    EXPECT_TRUE(label->GetKeyPreview());
    EXPECT_EQ(label->GetColor(), clWhite);
}

TEST_F(LabelWindowTest, ObjectsGoIntoTheFirstFreeSlotUntilTheTableIsFull)
{
    TFormLabel* label = NewLabel();
    // Fills every slot, and each add must return the next slot in order from 0. The x positions
    // repeat every 40, which does not stop an add.
    for (int i = 0; i < MaxLabelObjects; ++i)
        ASSERT_EQ(label->AddObject(0, 0, Rectangle(float(i % 40), 2)), i);
    EXPECT_EQ(label->ObjectCount, 100);

    // Once the table is full, an add returns -1 and leaves the count unchanged.
    EXPECT_EQ(label->AddObject(0, 0, Rectangle(1, 1)), -1);
    EXPECT_EQ(label->ObjectCount, 100);

    // Deleting slot 37 frees its image and clears the slot, and the next add reuses 37.
    ASSERT_TRUE(label->DeleteObject(37));
    EXPECT_EQ(label->ObjectCount, 99);
    EXPECT_EQ(label->Objects[37].Image, nullptr);
    EXPECT_EQ(label->AddObject(0, 0, Rectangle(3, 3)), 37);
    EXPECT_EQ(label->ObjectCount, 100);
    // Slot numbers outside the table are refused.
    EXPECT_FALSE(label->DeleteObject(100));
    EXPECT_FALSE(label->DeleteObject(-1));
}

TEST_F(LabelWindowTest, AddedObjectsGoThroughThePositionClampAndBecomeLive)
{
    TFormLabel* label = NewLabel();
    ObjectProperties source = Rectangle(0, 4);
    source.X = -7.5f; // as a reader's record may hold it
    source.Selected = 1;
    source.Group = 9;
    // The offsets 2 and 1 are added. Y becomes 4 + 1 = 5, while X, -7.5 + 2 = -5.5, comes out as
    // -5.
    const int slot = label->AddObject(2, 1, source);
    ASSERT_EQ(slot, 0);
    const ObjectProperties& object = label->Objects[0];
    EXPECT_EQ(object.GetX(), -5.0f);
    EXPECT_EQ(object.GetY(), 5.0f);
    // Selected is kept, but Group is set to -1, and adding marks both the object and the label
    // modified.
    EXPECT_EQ(object.Selected, 1);
    EXPECT_EQ(object.Group, -1);
    EXPECT_EQ(object.Modified, 1);
    EXPECT_EQ(label->LabelModified, 1);
    ASSERT_NE(object.Image, nullptr);
    // The image is tagged with its slot and named "_Shape" plus the slot. SlotOf and ObjectOf map
    // it back to slot 0, while a control outside the table, such as the ruler, gives -1.
    EXPECT_EQ(object.Image->GetTag(), 0);
    EXPECT_EQ(object.Image->GetName(), "_Shape0");
    EXPECT_EQ(object.Image->GetParent(), label);
    EXPECT_TRUE(object.Image->GetTransparent());
    EXPECT_EQ(object.SourceImage, nullptr);
    EXPECT_EQ(label->SlotOf(object.Image), 0);
    EXPECT_EQ(label->ObjectOf(object.Image), &label->Objects[0]);
    EXPECT_EQ(label->SlotOf(label->_ImageHorizontalRuler), -1);
}

TEST_F(LabelWindowTest, ObjectsTakeTheFieldsOfTheirKind)
{
    TFormLabel* label = NewLabel();
    ObjectProperties text;
    text.ResetObject(false);
    text.SetType(otText);
    text.SetText("Best before");
    text.SetFont("Liberation Sans");
    text.SetSize(14);
    text.SetInverse(1);
    text.SetBarType(13); // not a barcode's: not copied
    ObjectProperties barcode;
    barcode.ResetObject(false);
    barcode.SetType(otBarcode);
    barcode.SetText("12345670");
    barcode.SetBarType(10);
    barcode.SetBarWidth(3);
    barcode.SetReadable(1);
    barcode.SetInverse(1); // not a barcode's: not copied

    // A text object keeps its text, font, size and inverse but not a bar type, and it gets no
    // source image.
    const ObjectProperties& t = label->Objects[size_t(label->AddObject(0, 0, text))];
    EXPECT_EQ(t.GetText(), "Best before");
    EXPECT_EQ(t.GetFont(), "Liberation Sans");
    EXPECT_EQ(t.GetSize(), 14);
    EXPECT_EQ(t.GetInverse(), 1);
    EXPECT_EQ(t.GetBarType(), 0);
    EXPECT_EQ(t.SourceImage, nullptr);

    // A barcode keeps its bar fields but not inverse, and it gets a source image of its own.
    const ObjectProperties& b = label->Objects[size_t(label->AddObject(0, 0, barcode))];
    EXPECT_EQ(b.GetText(), "12345670");
    EXPECT_EQ(b.GetBarType(), 10);
    EXPECT_EQ(b.GetBarWidth(), 3);
    EXPECT_EQ(b.GetReadable(), 1);
    EXPECT_EQ(b.GetInverse(), 0);
    ASSERT_NE(b.SourceImage, nullptr);
    EXPECT_EQ(b.SourceImage->GetParent(), nullptr); // held, not shown
}

TEST_F(LabelWindowTest, AGraphicKeepsItsOwnOneBitCopyOfThePicture)
{
    TFormLabel* label = NewLabel();
    // A 24-bit 20 by 10 picture, black in its left 5 columns and white elsewhere.
    TImage picture(nullptr);
    TBitmap* bits = picture.GetPicture()->GetBitmap();
    bits->SetPixelFormat(pf24bit);
    bits->SetSize(20, 10);
    bits->Canvas->Brush->SetColor(clWhite);
    bits->Canvas->FillRect(TRect(0, 0, 20, 10));
    bits->Canvas->Brush->SetColor(clBlack);
    bits->Canvas->FillRect(TRect(0, 0, 5, 10));

    const int slot = label->CreateImageObject(0, 0, 1, 2, 3.5f, 2, otGraphic, "", 3, "", 0, &picture, 0.1f, 0,
                                              0, 0, 0, 1, 0, 0, 1, u"");
    ASSERT_EQ(slot, 0);
    const ObjectProperties& object = label->Objects[0];
    ASSERT_NE(object.SourceImage, nullptr);
    ASSERT_NE(object.SourceImage, &picture);
    TBitmap* copy = object.SourceImage->GetPicture()->GetBitmap();
    EXPECT_TRUE(copy->GetMonochrome());
    ASSERT_EQ(copy->GetWidth(), 20);
    ASSERT_EQ(copy->GetHeight(), 10);
    // Masking with 0xFFFFFF keeps only the colour bits. (2,5) lies in the black band and (12,5) in
    // the white.
    EXPECT_EQ(copy->Canvas->GetPixels(2, 5) & 0xFFFFFF, clBlack);
    EXPECT_EQ(copy->Canvas->GetPixels(12, 5) & 0xFFFFFF, clWhite);
    // The copy is the object's own: the caller's picture may go.
    bits->SetSize(1, 1);
    EXPECT_EQ(copy->GetWidth(), 20);
}

TEST_F(LabelWindowTest, CreatedObjectsTakeTheirValuesThroughTheSetters)
{
    TFormLabel* label = NewLabel();
    // A vertical line keeps a width below 1 mm (its thickness); the size of
    // a text is clamped; the flags are copied as they are.
    const int line = label->CreateImageObject(1, 450, -9, 3, 0.3f, 20, otLine, "", 3, "", 0, nullptr, 0.3f, 1,
                                              0, 0, 0, 1, 1, 0, 1, u"");
    const int text = label->CreateImageObject(0, 0, 1, 1, 10, 5, otText, "INTERNAL5", 150, "A", 0, nullptr,
                                              0.1f, 0, 0, 0, 0, 1, 0, ofsBold, 7, u"");
    const ObjectProperties& l = label->Objects[size_t(line)];
    EXPECT_FLOAT_EQ(l.GetWidth(), 0.3f);
    EXPECT_EQ(l.GetAngle(), 90);
    EXPECT_EQ(l.GetX(), -5.0f);
    EXPECT_EQ(l.Selected, 1);
    EXPECT_EQ(l.Locked, 1);
    const ObjectProperties& t = label->Objects[size_t(text)];
    // A text size of 150 comes out as 99, and the fill and style values pass unchanged.
    EXPECT_EQ(t.GetSize(), 99);
    EXPECT_EQ(t.GetFontStyle(), ofsBold);
    // The stored font is the given name, an ESC character, then the slot name of internal font 5.
    EXPECT_EQ(t.GetFont(), "INTERNAL5\x1B" + InternalFontSlotName(5));
}

TEST_F(LabelWindowTest, ClearingFreesEveryObjectButKeepsTheCount)
{
    TFormLabel* label = NewLabel();
    label->AddObject(0, 0, Rectangle(1, 1));
    label->AddObject(0, 0, Rectangle(2, 2));
    label->FileName = u"/tmp/a.vnl";
    // CurrentImage points into the table, so clearing has to reset it as well.
    label->CurrentImage = label->Objects[1].Image;
    // A QPointer turns null once its object is destroyed, so the check shows the image was really
    // deleted and not just unlinked.
    QPointer<TImage> image(label->Objects[0].Image);
    label->ClearLabel();
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(label->Objects[1].Image, nullptr);
    EXPECT_EQ(label->CurrentImage, nullptr);
    EXPECT_EQ(label->FileName, u"");
    // Clearing empties the slots and the file name but leaves ObjectCount at 2.
    EXPECT_EQ(label->ObjectCount, 2);
}

TEST_F(LabelWindowTest, TheCaptionShowsTheTitleAndTheFile)
{
    TFormLabel* label = NewLabel();
    // With only a title, the caption is the title. With a file name it becomes the title, two
    // spaces, and the file in parentheses.
    label->Title = "Cheese";
    label->UpdateCaption();
    EXPECT_EQ(label->GetCaption(), u"Cheese");
    label->FileName = u"/home/op/labels/cheese.vnl";
    label->UpdateCaption();
    EXPECT_EQ(label->GetCaption(), u"Cheese  (/home/op/labels/cheese.vnl)");
}

TEST_F(LabelWindowTest, TheCaptionShowsNamesInAnyScriptWhole)
{
    struct AnsiCodePage {
        // Sets the ANSI code page for this test and sets it back to 0 when the scope ends, even if
        // an expectation fails.
        explicit AnsiCodePage(UINT page) { EXPECT_TRUE(SetAnsiCodePageForTesting(page)); }
        ~AnsiCodePage() { SetAnsiCodePageForTesting(0); }
    } cyrillic(1251);
    TFormLabel* label = NewLabel();
    // The window handle, under the member of the same name that holds the grab handle.
    auto shown = [&] {
        return WidgetOf(static_cast<TForm*>(label)->Handle())->windowTitle().toStdU16String();
    };
    // A label file named in Cyrillic, in the code page the program runs with.
    label->Title = WideToAnsi(u"Сыр");
    label->FileName = u"/home/op/метки/сыр.vnl";
    label->UpdateCaption();
    EXPECT_EQ(label->GetCaption(), u"Сыр  (/home/op/метки/сыр.vnl)");
    EXPECT_EQ(shown(), u"Сыр  (/home/op/метки/сыр.vnl)");
    // Scripts that no one ANSI code page holds together reach the window whole.
    const WideString mixed = u"标签 Ετικέτα Метка.vnl";
    SetFormCaption(label, mixed);
    EXPECT_EQ(GetFormCaption(label), mixed);
    EXPECT_EQ(shown(), mixed);
    // Recreating the native window must carry the wide caption over.
    label->RecreateWnd();
    EXPECT_EQ(shown(), mixed);
}

TEST_F(LabelWindowTest, SettersMarkTheLabelThatOwnsTheObject)
{
    TFormLabel* first = NewLabel();
    // The flag is cleared after the add, so only the later setter can set it again, even though
    // the second label is then active.
    first->AddObject(0, 0, Rectangle(1, 1));
    first->LabelModified = 0;
    TFormLabel* second = NewLabel();
    ASSERT_EQ(ActiveLabel, second);
    first->Objects[0].SetX(4);
    EXPECT_EQ(first->LabelModified, 1);
    EXPECT_EQ(second->LabelModified, 0);
}

TEST_F(LabelWindowTest, OpeningAndClosingLabelsSwitchesTheMainWindowsTools)
{
    TFormLabel* first = NewLabel();
    // Opening the first label enables the label tools, and a second one enables next-label.
    EXPECT_EQ(Host.Calls, std::vector<std::string>{"EnableLabelTools"});
    EXPECT_EQ(OpenLabelCount, 1);
    TFormLabel* second = NewLabel();
    EXPECT_TRUE(Called(Host, "EnableNextLabel"));
    EXPECT_EQ(OpenLabelCount, 2);

    Host.Calls.clear();
    second->FileName = u"/labels/b.vnl";
    // The label is unmodified, so it closes without asking. It removes its file from the open list
    // and disables next-label, and the tools stay on until the last label closes.
    ASSERT_TRUE(CloseLabel(second));
    EXPECT_EQ(OpenLabelCount, 1);
    EXPECT_TRUE(Called(Host, "DisableNextLabel"));
    EXPECT_TRUE(Called(Host, "RemoveOpenFile /labels/b.vnl"));
    EXPECT_FALSE(Called(Host, "DisableLabelTools"));

    Host.Calls.clear();
    ASSERT_TRUE(CloseLabel(first));
    EXPECT_EQ(OpenLabelCount, 0);
    EXPECT_EQ(ActiveLabel, nullptr);
    EXPECT_TRUE(Called(Host, "DisableLabelTools"));
    // Nothing was modified: nothing was asked.
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LabelWindowTest, ClosingAModifiedLabelAsksFirst)
{
    // Each case gives the answer to the save question, whether Save succeeds, whether the label
    // closes, and the Save and ClearClosingFlag calls expected, in order.
    struct Case {
        const char* name;
        int answer;
        bool saveSucceeds;
        bool closes;
        std::vector<std::string> calls;
    } cases[] = {
        {"yes saves and closes", IDYES, true, true, {"Save"}},
        {"yes with a failed save keeps the label", IDYES, false, false, {"Save", "ClearClosingFlag"}},
        {"no closes without saving", IDNO, true, true, {}},
        {"cancel keeps the label and stops an exit", IDCANCEL, true, false, {"ClearClosingFlag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormLabel* label = NewLabel();
        label->AddObject(0, 0, Rectangle(1, 1));
        label->Title = "kept";
        ASSERT_EQ(label->LabelModified, 1);
        Host.Calls.clear();
        Boxes.clear();
        Answer = c.answer;
        Host.SaveSucceeds = c.saveSucceeds;
        const bool closed = CloseLabel(label);
        EXPECT_EQ(closed, c.closes);
        ASSERT_EQ(Boxes.size(), 1u);
        // The question names the label it asks of.
        EXPECT_EQ(Boxes[0].Text, u"\"kept\": Save label?");
        // Only these two calls are compared, because the host also logs others while labels open
        // and close.
        std::vector<std::string> calls;
        for (const std::string& call : Host.Calls)
            if (call == "Save" || call == "ClearClosingFlag")
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
        // A label that stays open must be unchanged and not closing. It is then marked unmodified
        // and closed, so the final count can reach 0.
        if (!closed) {
            EXPECT_EQ(label->Title, "kept");
            EXPECT_EQ(label->ObjectCount, 1);
            EXPECT_EQ(label->IsClosing, 0);
            label->LabelModified = 0;
            ASSERT_TRUE(CloseLabel(label));
        }
    }
    EXPECT_EQ(OpenLabelCount, 0);
}

TEST_F(LabelWindowTest, ActivationSelectsTheLabelsPrinter)
{
    // A new label selects the current favourite printer when it becomes active, and
    // SelectLabelPrinter selects the label's own Favourite. The global is cleared at the end so
    // later tests don't inherit it.
    CurrentFavourite = u"Line 2";
    TFormLabel* label = NewLabel();
    EXPECT_TRUE(Called(Host, "SelectPrinter Line 2"));
    Host.Calls.clear();
    label->Favourite = "Packing";
    label->SelectLabelPrinter();
    EXPECT_EQ(Host.Calls, std::vector<std::string>{"SelectPrinter Packing"});
    CurrentFavourite.clear();
}

} // namespace

namespace {

// Scrolled both ways, the rulers stay at the window's top and left edges,
// and each follows the label along its own length: the top ruler's marks
// move with a sideways scroll, the left ruler's with a scroll down.
TEST_F(LabelWindowTest, TheRulersStayAtTheEdgesAndFollowTheLabelAlongTheirLength)
{
    TFormLabel* label = NewLabel();
    // At zoom 18 the label is larger than its window, so both scroll bars get a range. Settle lets
    // the layout finish before the ranges are read.
    label->Zoom = 18;
    ResizeLabel(label);
    guitest::Settle();
    const int across = label->GetHorzScrollBar()->GetRange() / 3;
    const int down = label->GetVertScrollBar()->GetRange() / 3;
    ASSERT_GT(across, 0) << "the label is wider than its window at this zoom";
    ASSERT_GT(down, 0);
    const int rulerHeight = label->_PanelRulerTop->GetHeight();
    const int rulerWidth = label->_PanelRulerLeft->GetWidth();

    label->GetHorzScrollBar()->SetPosition(across);
    label->GetVertScrollBar()->SetPosition(down);
    guitest::Settle();
    // The positions are read back, because the bars may not hold exactly what was set.
    const int x = label->GetHorzScrollBar()->GetPosition(), y = label->GetVertScrollBar()->GetPosition();
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    EXPECT_EQ(label->_PanelRulerTop->GetTop(), 0) << "the top ruler stays at the top edge";
    EXPECT_EQ(label->_PanelRulerTop->GetLeft(), 0);
    EXPECT_EQ(label->_PanelRulerLeft->GetLeft(), 0) << "the left ruler stays at the left edge";
    EXPECT_EQ(label->_PanelRulerLeft->GetTop(), rulerHeight);
    // The ruler images move by minus the scroll, and the label area starts at the ruler size less
    // the scroll. For example, a 32-wide ruler scrolled to x 100 puts the label at -68.
    EXPECT_EQ(label->_ImageHorizontalRuler->GetLeft(), -x);
    EXPECT_EQ(label->_ImageVerticalRuler->GetTop(), -y);
    EXPECT_EQ(label->LabelAreaLeft(), rulerWidth - x);
    EXPECT_EQ(label->LabelAreaTop(), rulerHeight - y);
}

} // namespace
