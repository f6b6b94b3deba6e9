// Painting the label window: label sizes and grid steps, the rulers and the
// grid at two zoom levels (small golden pictures kept as text in
// tests/label/data; VARNIMO_REGENERATE_GOLDEN=1 writes them anew after a
// deliberate change, to be looked at before committing), shapes and lines,
// selection marks and the pointer marks.
#include "tests/label/LabelWindowTestSupport.h"
#include "tests/support/BuildPaths.h"

#include "label/LabelDrawing.h"
#include "label/LabelFormat.h"
#include "label/ObjectPainter.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"

#include <QFile>
#include <QImage>

#include <string>

namespace {

using labeltest::LabelWindowTest;

// One character per pixel: "#" black, "o" white, "s" the work area's
// silver, "c" cream, "." anything else; rows end with a line break.
std::string PixelText(const QImage& image, const QRect& area)
{
    std::string text;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            text += p == 0x000000   ? '#'
                    : p == 0xFFFFFF ? 'o'
                    : p == 0xC0C0C0 ? 's'
                    : p == 0xFFFBF0 ? 'c'
                                    : '.';
        }
        text += '\n';
    }
    return text;
}

void ExpectGolden(const std::string& name, const std::string& picture)
{
    const QString path = QString::fromStdString(testsupport::SourcePath("tests/label/data/" + name));
    if (qEnvironmentVariableIsSet("VARNIMO_REGENERATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(picture.c_str());
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    EXPECT_EQ(picture, golden.readAll().toStdString()) << name;
}

// What an image shows: an object's as it is painted over white, any
// other's picture.
QImage Picture(TImage* image)
{
    auto* label = dynamic_cast<TFormLabel*>(image->GetParent());
    if (label && label->ObjectOf(image))
        return ObjectPicture(label, image);
    return image->GetPicture()->GetBitmap()->ToImage();
}

TEST(LabelGeometry, SizesStepsAndPlaces)
{
    EXPECT_EQ(LabelPixels(533, 6), 319);
    EXPECT_EQ(LabelPixels(900, 6), 540);
    EXPECT_EQ(LabelPixels(533, 18), 959);
    EXPECT_EQ(LabelPixels(900, 18), 1620);

    EXPECT_EQ(GridStep(2, 1), 4); // "2mm" at zoom 2: drawn
    EXPECT_EQ(GridStep(2, 0), 0); // "1mm" at zoom 2 or 3: too fine
    EXPECT_EQ(GridStep(3, 0), 0);
    EXPECT_EQ(GridStep(4, 0), 4);
    EXPECT_EQ(GridStep(6, 2), 30); // "5mm"

    // An image stands 5 mm in from the label area, less its 4-pixel margin.
    EXPECT_EQ(ObjectImageLeft(0, 6, 32), 32 + 30 - 4);
    EXPECT_EQ(ObjectImageLeft(-5, 6, 32), 28);
    EXPECT_EQ(ObjectImageTop(1.25f, 6, 32), 32 + 37 - 4);
}

// An object put on a pixel and sized with the mouse is drawn on those
// pixels, both as it was placed and as its label file gives it back (three
// decimals).
TEST(LabelGeometry, PlacedObjectsStayOnTheirPixelThroughTheFile)
{
    for (int zoom : {2, 3, 6, 7, 18}) {
        for (int pixel = 0; pixel < 100 * zoom; ++pixel) {
            const float placed = float(double(pixel) / zoom - LabelOriginMm);
            const float fromFile = std::stof(LabelFormat::FormatMm(placed));
            ASSERT_EQ(ObjectImageLeft(placed, zoom, 32), 32 + pixel - 4)
                << "zoom " << zoom << ", pixel " << pixel;
            ASSERT_EQ(ObjectImageLeft(fromFile, zoom, 32), 32 + pixel - 4)
                << "zoom " << zoom << ", pixel " << pixel << ", file " << LabelFormat::FormatMm(placed);
            ASSERT_EQ(ObjectImageTop(fromFile, zoom, 0), pixel - 4);
            // A width or height of so many pixels, as the mouse sets it and as the file gives it back.
            const float size = float(double(pixel) / zoom);
            ASSERT_EQ(MmPixels(size, zoom), pixel) << "zoom " << zoom << ", size " << pixel;
            ASSERT_EQ(MmPixels(std::stof(LabelFormat::FormatMm(size)), zoom), pixel)
                << "zoom " << zoom << ", size " << pixel << ", file " << LabelFormat::FormatMm(size);
        }
    }
}

TEST_F(LabelWindowTest, RulersAndGridAtTwoZoomLevels)
{
    Host.Grid = true;
    TFormLabel* label = NewLabel();
    label->LabelWidth = 100; // 10 mm
    label->LabelHeight = 80;
    for (int zoom : {2, 6}) {
        SCOPED_TRACE(zoom);
        label->Zoom = zoom;
        ResizeLabel(label);
        const std::string suffix = "-zoom" + std::to_string(zoom) + ".txt";

        DrawRulerHorizontal(label, label->_ImageHorizontalRuler, 32, zoom, 25);
        const QImage horizontal = Picture(label->_ImageHorizontalRuler);
        ASSERT_EQ(horizontal.height(), 32);
        // The ticks: from -5 mm at x = 32, one every `zoom` pixels.
        ExpectGolden("ruler-horizontal" + suffix, PixelText(horizontal, QRect(20, 18, 12 + 31 * zoom, 14)));
        // The figures stand above the numbered ticks, in the ruler's font colour.
        int figures = 0;
        for (int y = 2; y < 16; ++y)
            for (int x = 32 + 5 * zoom - 4; x <= 32 + 5 * zoom + 4; ++x)
                figures +=
                    (horizontal.pixel(x, y) & 0xFFFFFF) != 0xFFFBF0 && qGray(horizontal.pixel(x, y)) < 160;
        EXPECT_GT(figures, 3) << "no 0 above the label's left edge";

        DrawRulerVertical(label, label->_ImageVerticalRuler, 0, zoom, 20);
        const QImage vertical = Picture(label->_ImageVerticalRuler);
        ExpectGolden("ruler-vertical" + suffix, PixelText(vertical, QRect(16, 0, 15, 12 + 26 * zoom)));

        QImage background(40 + 12 * zoom, 40 + 10 * zoom, QImage::Format_RGB32);
        DrawLabelBackground(label, background);
        ExpectGolden("label-grid" + suffix, PixelText(background, background.rect()));
    }
}

TEST_F(LabelWindowTest, TheGridFollowsItsSizeAndTheBlackBoxItsPreference)
{
    TFormLabel* label = NewLabel();
    label->Zoom = 2;
    ResizeLabel(label);
    QImage image(200, 200, QImage::Format_RGB32);
    auto blackInside = [&] {
        DrawLabelBackground(label, image);
        int black = 0;
        // Inside the label, away from its edges.
        for (int y = 60; y < 140; ++y)
            for (int x = 60; x < 140; ++x)
                black += (image.pixel(x, y) & 0xFFFFFF) == 0;
        return black;
    };
    EXPECT_EQ(blackInside(), 0); // grid off
    Host.Grid = true;
    Host.GridSize = 0; // "1mm" at zoom 2: too fine to draw
    EXPECT_EQ(blackInside(), 0);
    Host.GridSize = 1;                 // "2mm": a dot every 4 pixels
    EXPECT_EQ(blackInside(), 20 * 20); // from the label area's edge at 32
    Host.GridSize = 2;
    EXPECT_EQ(blackInside(), 8 * 8);

    Host.Grid = false;
    DrawLabelBackground(label, image);
    const int left = label->LabelAreaLeft() + 10, top = label->LabelAreaTop() + 10;
    EXPECT_EQ(image.pixel(left + 20, top) & 0xFFFFFF, 0x000000u);
    Host.BlackBox = false;
    DrawLabelBackground(label, image);
    EXPECT_EQ(image.pixel(left + 20, top) & 0xFFFFFF, 0xFFFFFFu);
}

ObjectProperties Object(int type, float width, float height, float lineWidth, int orientation = 0,
                        int angle = 0)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(type);
    r.SetOrientation(orientation);
    r.SetX(2);
    r.SetY(3);
    r.SetWidth(width);
    r.SetHeight(height);
    r.SetLineWidth(lineWidth);
    r.SetAngle(angle);
    return r;
}

// Rows (or columns) of the image holding black pixels.
int InkRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x)
            ink = ink || (image.pixel(x, y) & 0xFFFFFF) == 0;
        rows += ink;
    }
    return rows;
}

TEST_F(LabelWindowTest, ShapesAndLinesAreDrawnToScale)
{
    TFormLabel* label = NewLabel();
    ObjectProperties& thin = label->Objects[size_t(label->AddObject(0, 0, Object(otLine, 20, 0.1f, 0.1f)))];
    ObjectProperties& thick = label->Objects[size_t(label->AddObject(0, 0, Object(otLine, 20, 0.5f, 0.5f)))];
    DrawObject(label, thin.Image, 0);
    DrawObject(label, thick.Image, 0);
    EXPECT_EQ(InkRows(Picture(thin.Image)), 1);
    EXPECT_EQ(InkRows(Picture(thick.Image)), 3);
    EXPECT_EQ(Picture(thick.Image).width(), 20 * 6 + 8);
    EXPECT_EQ(thick.Image->GetLeft(), label->LabelAreaLeft() + 7 * 6 - 4);
    EXPECT_EQ(thick.Image->GetTop(), label->LabelAreaTop() + 8 * 6 - 4);

    // A quarter turn of a rectangle exchanges its sides and is then forgotten.
    ObjectProperties& box =
        label->Objects[size_t(label->AddObject(0, 0, Object(otRectangle, 10, 4, 0.5f, 0, 90)))];
    DrawObject(label, box.Image, 1);
    EXPECT_FLOAT_EQ(box.GetWidth(), 4);
    EXPECT_FLOAT_EQ(box.GetHeight(), 10);
    EXPECT_EQ(box.GetAngle(), 0);
    EXPECT_EQ(Picture(box.Image).size(), QSize(4 * 6 + 8, 10 * 6 + 8));
    EXPECT_EQ(Host.Calls.back(), "ShowObjectInfo 1");
    // A turned line becomes upright, its thickness kept.
    ObjectProperties& line =
        label->Objects[size_t(label->AddObject(0, 0, Object(otLine, 20, 0.5f, 0.5f, 0, 270)))];
    DrawObject(label, line.Image, 0);
    EXPECT_EQ(line.GetOrientation(), 1);
    EXPECT_FLOAT_EQ(line.GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(line.GetHeight(), 20);

    // A filled rectangle is black inside, an outlined one white.
    ObjectProperties& filled =
        label->Objects[size_t(label->AddObject(0, 0, Object(otFilledRectangle, 5, 5, 0.1f)))];
    DrawObject(label, filled.Image, 0);
    EXPECT_EQ(Picture(filled.Image).pixel(19, 19) & 0xFFFFFF, 0u);
    EXPECT_EQ(Picture(box.Image).pixel(14, 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(filled.Modified, 0);
}

// The black pixels of an image: their bounding box, and how far they run in
// from the left edge of that box along its middle row and down from its top
// along its middle column.
struct Band {
    QRect Box;
    int Across = 0, Down = 0;
};

Band BandOf(const QImage& image)
{
    const auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
    Band band;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (black(x, y))
                band.Box |= QRect(x, y, 1, 1);
    if (band.Box.isEmpty())
        return band;
    const QPoint middle = band.Box.center();
    while (band.Box.left() + band.Across <= band.Box.right() &&
           black(band.Box.left() + band.Across, middle.y()))
        ++band.Across;
    while (band.Box.top() + band.Down <= band.Box.bottom() && black(middle.x(), band.Box.top() + band.Down))
        ++band.Down;
    return band;
}

// A rectangle's outline fills the frame the filled rectangle fills, 30 x 10
// mm at the zoom, with a band as wide as the pen: an even pen (0.5 mm at
// zooms 4, 5, 8, 9, 12, 13, 16 and 17) once left it a pixel short, 119 x 39
// for 120 x 40.
TEST_F(LabelWindowTest, ARectanglesOutlineFillsItsFrameWhateverThePen)
{
    TFormLabel* label = NewLabel();
    ObjectProperties& outline =
        label->Objects[size_t(label->AddObject(0, 0, Object(otRectangle, 30, 10, 0.5f)))];
    ObjectProperties& filled =
        label->Objects[size_t(label->AddObject(0, 0, Object(otFilledRectangle, 30, 10, 0.5f)))];
    const struct {
        int Zoom;
        float LineWidth;
        int Pen;
    } cases[] = {
        {4, 0.5f, 2},  {5, 0.5f, 2},  {8, 0.5f, 4}, {9, 0.5f, 4}, {12, 0.5f, 6},  {13, 0.5f, 6},
        {16, 0.5f, 8}, {17, 0.5f, 8}, {2, 0.5f, 1}, {3, 0.5f, 1}, {6, 0.5f, 3},   {7, 0.5f, 3},
        {18, 0.5f, 9}, {6, 0.1f, 1},  {6, 1.0f, 6}, {3, 1.0f, 3}, {18, 2.0f, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.Zoom) + ", line " + std::to_string(c.LineWidth) + " mm");
        label->Zoom = c.Zoom;
        outline.SetLineWidth(c.LineWidth);
        DrawObject(label, outline.Image, 0);
        DrawObject(label, filled.Image, 0);
        const QRect frame(ObjectImageMargin, ObjectImageMargin, 30 * c.Zoom, 10 * c.Zoom);
        const Band drawn = BandOf(Picture(outline.Image));
        EXPECT_EQ(drawn.Box, frame);
        EXPECT_EQ(drawn.Across, c.Pen);
        EXPECT_EQ(drawn.Down, c.Pen);
        EXPECT_EQ(BandOf(Picture(filled.Image)).Box, frame);
    }
}

// The colour at a handle's middle and at the frame's corner.
struct Marks {
    QRgb topLeft, topMiddle, leftMiddle, frame;
};

Marks MarksOf(TImage* image)
{
    const QImage p = Picture(image);
    return {p.pixel(3, 3) & 0xFFFFFF, p.pixel(p.width() / 2, 3) & 0xFFFFFF,
            p.pixel(3, p.height() / 2) & 0xFFFFFF, p.pixel(2, p.height() - 10) & 0xFFFFFF};
}

TEST_F(LabelWindowTest, SelectionMarksShowWhatCanBeDone)
{
    TFormLabel* label = NewLabel();
    const QRgb orange = 0x3D95FF; // 0xFF953D as a platform colour: blue in the high byte
    ObjectProperties& box = label->Objects[size_t(label->AddObject(0, 0, Object(otRectangle, 10, 10, 0.1f)))];
    label->CurrentImage = box.Image;
    DrawObject(label, box.Image, 0);
    Marks m = MarksOf(box.Image);
    EXPECT_EQ(m.topLeft, orange);
    EXPECT_EQ(m.topMiddle, orange);
    EXPECT_EQ(m.leftMiddle, orange);

    // In the multiple selection the handles are white.
    label->CurrentImage = nullptr;
    box.Selected = 1;
    DrawObject(label, box.Image, 0);
    m = MarksOf(box.Image);
    EXPECT_EQ(m.topLeft, 0xFFFFFFu);
    EXPECT_EQ(Picture(box.Image).pixel(0, 0) & 0xFFFFFF, 0x000080u); // navy outline

    // Locked: a red frame and no handles.
    box.Locked = 1;
    DrawObject(label, box.Image, 0);
    m = MarksOf(box.Image);
    EXPECT_EQ(m.frame, 0xFF0000u); // red
    EXPECT_NE(m.topMiddle, orange);
    EXPECT_NE(m.topMiddle, 0x000080u);

    // A vertical line: only the middle of the top and bottom.
    ObjectProperties& line =
        label->Objects[size_t(label->AddObject(0, 0, Object(otLine, 0.5f, 10, 0.5f, 1)))];
    label->CurrentImage = line.Image;
    DrawObject(label, line.Image, 0);
    const QImage p = Picture(line.Image);
    EXPECT_EQ(p.pixel(p.width() / 2, 3) & 0xFFFFFF, orange);
    EXPECT_EQ(p.pixel(p.width() / 2, p.height() - 4) & 0xFFFFFF, orange);
    EXPECT_NE(p.pixel(p.width() / 2, p.height() / 2) & 0xFFFFFF, orange);

    // Unselected with field borders: a thin black frame.
    label->CurrentImage = nullptr;
    box.Locked = 0;
    box.Selected = 0;
    Host.FieldBorders = true;
    DrawObject(label, box.Image, 0);
    EXPECT_EQ(MarksOf(box.Image).frame, 0u);
    Host.FieldBorders = false;
    DrawObject(label, box.Image, 0);
    EXPECT_EQ(MarksOf(box.Image).frame, 0xFFFFFFu);
}

// A window that is not painted (its rulers and the windows in front of it
// cover the rest) still has rulers and scroll bars for its label: resizing
// the label draws them at once, with the pointer marks back on them, so
// that taking the marks away later leaves plain rulers.
TEST_F(LabelWindowTest, ResizingTheLabelDrawsTheRulersWithoutAPaint)
{
    TFormLabel* label = NewLabel();
    label->Zoom = 2;
    ResizeLabel(label);
    guitest::Settle();
    const QImage atTwo = Picture(label->_ImageHorizontalRuler);
    const int markerAtTwo = label->_PanelForceScroll->GetLeft();

    label->Zoom = 6;
    ResizeLabel(label); // no turn of the event loop: nothing paints
    EXPECT_NE(Picture(label->_ImageHorizontalRuler), atTwo) << "the ruler is not at the new zoom";
    EXPECT_GT(label->_PanelForceScroll->GetLeft(), markerAtTwo) << "the scroll range is not the new zoom's";

    label->LastPointerX = 100;
    label->LastPointerY = 150;
    DrawPointerMarks(label, label->LastPointerX, label->LastPointerY, PointerMarkColour);
    ResizeLabel(label);
    DrawPointerMarks(label, label->LastPointerX, label->LastPointerY, PointerMarkColour);
    const QImage unmarked = Picture(label->_ImageHorizontalRuler);
    const QImage unmarkedVertical = Picture(label->_ImageVerticalRuler);
    DrawRulers(label);
    EXPECT_EQ(unmarked, Picture(label->_ImageHorizontalRuler)) << "a pointer mark stayed behind";
    EXPECT_EQ(unmarkedVertical, Picture(label->_ImageVerticalRuler)) << "a pointer mark stayed behind";
}

TEST_F(LabelWindowTest, PointerMarksComeAndGoWithTheNotXorPen)
{
    TFormLabel* label = NewLabel();
    ResizeLabel(label);
    DrawRulerHorizontal(label, label->_ImageHorizontalRuler, 32, label->Zoom, 60);
    DrawRulerVertical(label, label->_ImageVerticalRuler, 0, label->Zoom, 100);
    const QImage before = Picture(label->_ImageHorizontalRuler);
    const QImage beforeVertical = Picture(label->_ImageVerticalRuler);
    DrawPointerMarks(label, 100, 150, PointerMarkColour);
    const QImage marked = Picture(label->_ImageHorizontalRuler);
    EXPECT_NE(marked, before);
    EXPECT_NE(marked.pixel(100, 20), before.pixel(100, 20));
    EXPECT_EQ(marked.pixel(101, 20), before.pixel(101, 20));
    DrawPointerMarks(label, 100, 150, PointerMarkColour);
    EXPECT_EQ(Picture(label->_ImageHorizontalRuler), before);
    EXPECT_EQ(Picture(label->_ImageVerticalRuler), beforeVertical);
}

} // namespace
