// Object pictures: text stretched by explicit advances to its printer
// width, text lines, barcodes that widen their object or are crossed out,
// graphics turned once, and the barcode tables.
#include "tests/label/LabelWindowTestSupport.h"

#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "label/ObjectPainter.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "tests/platform/gui/GraphicsTestApp.h"

#include <QImage>

#include <cmath>

namespace {

using labeltest::LabelWindowTest;

// Bounding box of the dark pixels (the ink) of an image.
QRect Ink(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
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

TEST(DrawTextLine, ALineFillsExactlyItsRectangle)
{
    graphicstest::EnsureApplication();
    for (const char* face : {"Liberation Sans", "DejaVu Serif"}) {
        for (int width : {60, 100, 157}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(width));
            QImage image(220, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            TCanvas canvas;
            canvas.SetImage(&image);
            canvas.Font->SetName(face);
            canvas.Font->SetHeight(-30);
            canvas.Font->SetAntialiased(false);
            // Upright strokes at both ends, so that the ink shows where the
            // first character begins and the last one ends.
            ASSERT_TRUE(DrawTextLine(&canvas, TRect(10, 5, 10 + width, 5), u"HIxIH"));
            canvas.ReleasePainter();
            // Plain pixels of an outline may fall one pixel inside its box.
            const QRect ink = Ink(image);
            EXPECT_NEAR(ink.left(), 10, 1);
            EXPECT_NEAR(ink.right() + 1, 10 + width, 1);
        }
    }
}

TEST(DrawTextLine, ACharacterWithoutGlyphsTakesTheUnderscoresWidths)
{
    graphicstest::EnsureApplication();
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Font->SetName("Liberation Sans");
    canvas.Font->SetHeight(-30);
    canvas.Font->SetAntialiased(false);
    // U+E000 is a private-use character no installed font has.
    EXPECT_TRUE(DrawTextLine(&canvas, TRect(5, 5, 105, 5), u"H\uE000H"));
    canvas.ReleasePainter();
    const QRect ink = Ink(image);
    EXPECT_NEAR(ink.left(), 5, 1);
    EXPECT_NEAR(ink.right() + 1, 105, 1);
    EXPECT_FALSE(DrawTextLine(&canvas, TRect(5, 5, 105, 5), u""));
}

ObjectProperties TextObject(const AnsiString& text, int size = 10)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(otText);
    r.SetText(text);
    r.SetFont("Liberation Sans");
    r.SetSize(size);
    return r;
}

TEST_F(LabelWindowTest, TextIsAsWideOnScreenAsOnThePrinter)
{
    TFormLabel* label = NewLabel();
    ObjectProperties& object = label->Objects[size_t(label->AddObject(0, 0, TextObject("HALLIH")))];
    label->LabelModified = 0;
    DrawTextToImage(label, object.Image, object, 4, 6);
    // The record takes the text's size in printer dots (12 per mm here)...
    const int dots = int(std::lround(object.GetWidth() * 12));
    ASSERT_GT(dots, 100);
    // ...and the picture shows it at zoom 6: half a pixel per dot.
    const QImage picture = Picture(object.Image);
    EXPECT_EQ(picture.width(), int(dots * 0.5 + 8));
    const QRect ink = Ink(picture);
    EXPECT_NEAR(ink.left(), 4, 1);
    EXPECT_NEAR(ink.right() + 1, 4 + int(dots * 0.5), 1);
    // Taking its size is no change of the label.
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(object.Modified, 0);

    // At zoom 12 the same text is twice as wide.
    DrawTextToImage(label, object.Image, object, 4, 12);
    EXPECT_EQ(Picture(object.Image).width(), int(dots * 1.0 + 8));
    EXPECT_NEAR(Ink(Picture(object.Image)).width(), dots, 2);
}

TEST_F(LabelWindowTest, TextLinesEndAtLineBreaks)
{
    TFormLabel* label = NewLabel();
    ObjectProperties& one = label->Objects[size_t(label->AddObject(0, 0, TextObject("AB")))];
    DrawTextToImage(label, one.Image, one, 4, 6);
    // The lines stand below a top margin of 4 printer dots.
    const float lineDots = one.GetHeight() * 12 - 4;

    ObjectProperties& three = label->Objects[size_t(label->AddObject(0, 0, TextObject("AB\r\n\r\nC")))];
    DrawTextToImage(label, three.Image, three, 4, 6);
    EXPECT_NEAR(three.GetHeight() * 12 - 4, 3 * lineDots, 0.01);
    EXPECT_EQ(Picture(three.Image).height(), int((4 + 3 * lineDots) * 0.5 + 8));

    // A text ending in a line break draws nothing: picture and record stay.
    const float width = three.GetWidth(), height = three.GetHeight();
    const QImage before = Picture(three.Image);
    three.SetText("AB\r\n");
    DrawTextToImage(label, three.Image, three, 4, 6);
    EXPECT_EQ(Picture(three.Image), before);
    EXPECT_EQ(three.GetWidth(), width);
    EXPECT_EQ(three.GetHeight(), height);
    three.SetText("");
    DrawTextToImage(label, three.Image, three, 4, 6);
    EXPECT_EQ(Picture(three.Image), before);
}

TEST_F(LabelWindowTest, InverseTextIsWhiteOnBlackAndUnicodeTextIsOneLine)
{
    TFormLabel* label = NewLabel();
    ObjectProperties text = TextObject("W");
    text.SetInverse(1);
    ObjectProperties& inverse = label->Objects[size_t(label->AddObject(0, 0, text))];
    DrawTextToImage(label, inverse.Image, inverse, 4, 6);
    const QImage picture = Picture(inverse.Image);
    int black = 0;
    for (int y = 4; y < picture.height() - 4; ++y)
        for (int x = 4; x < picture.width() - 4; ++x)
            black += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(black, (picture.width() - 8) * (picture.height() - 8) / 2);

    ObjectProperties wide = TextObject("ignored");
    wide.SetUnicodeText(u"\u00C5ngstr\u00F6m \u0394");
    ObjectProperties& unicode = label->Objects[size_t(label->AddObject(0, 0, wide))];
    DrawTextToImage(label, unicode.Image, unicode, 4, 6);
    EXPECT_EQ(unicode.GetTextFieldType(), tfUnicode);
    EXPECT_FALSE(Ink(Picture(unicode.Image)).isEmpty());
}

// An object's text is drawn as the window paints, a part at a time: every
// part is what the whole picture, drawn at once and turned, has there.
TEST_F(LabelWindowTest, ATextDrawnAPartAtATimeIsTheWholePicture)
{
    TFormLabel* label = NewLabel();
    struct Case {
        const char* text;
        const char16_t* wide;
        bool inverse;
        int angle;
    } cases[] = {
        {"HALLIH", nullptr, false, 0},         {"AB\r\n\r\nCgjW", nullptr, false, 90},
        {"Wide W", nullptr, true, 180},        {"x", u"\u00C5ngstr\u00F6m \u0394", false, 270},
        {"Mixed\r\nlines", nullptr, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ObjectProperties record = TextObject(c.text);
        if (c.wide)
            record.SetUnicodeText(c.wide);
        record.SetInverse(c.inverse ? 1 : 0);
        record.SetAngle(c.angle);
        const int slot = label->AddObject(0, 0, record);
        ObjectProperties& object = label->Objects[size_t(slot)];
        DrawTextToImage(label, object.Image, object, 4, 6);
        // The whole picture, as a picture that is not an object gets it.
        TImage whole(nullptr);
        ObjectProperties copy = object;
        DrawTextToImage(label, &whole, copy, 4, 6);
        const QImage expected = whole.GetPicture()->GetBitmap()->ToImage();
        ASSERT_EQ(QSize(object.Image->GetWidth(), object.Image->GetHeight()), expected.size());
        EXPECT_EQ(ObjectPicture(label, object.Image, expected.rect(), false), expected);
        // In pieces of 7 by 5 pixels.
        QImage pieces(expected.size(), QImage::Format_RGB32);
        for (int y = 0; y < pieces.height(); y += 5)
            for (int x = 0; x < pieces.width(); x += 7) {
                const QRect area = QRect(x, y, 7, 5).intersected(pieces.rect());
                const QImage piece = ObjectPicture(label, object.Image, area, false);
                for (int py = 0; py < area.height(); ++py)
                    for (int px = 0; px < area.width(); ++px)
                        pieces.setPixel(x + px, y + py, piece.pixel(px, py));
            }
        EXPECT_EQ(pieces, expected);
        label->DeleteObject(slot);
    }
}

TEST_F(LabelWindowTest, ABarcodeWiderThanItsObjectWidensIt)
{
    TFormLabel* label = NewLabel();
    ObjectProperties barcode;
    barcode.ResetObject(false);
    barcode.SetType(otBarcode);
    barcode.SetBarType(13); // EAN13: 95 modules
    barcode.SetText("590123412345");
    barcode.SetBarWidth(2);
    barcode.SetWidth(5);
    barcode.SetHeight(15);
    barcode.SetFont("INTERNAL5");
    ObjectProperties& object = label->Objects[size_t(label->AddObject(0, 0, barcode))];
    DrawBarcodeToImage(label, object.Image, object, 4, 6);
    EXPECT_FLOAT_EQ(object.GetWidth(), (2 + 95 * 2 + 1) / 12.0f);
    const QImage source = object.SourceImage->GetPicture()->GetBitmap()->ToImage();
    EXPECT_EQ(source.width(), 2 + 95 * 2 + 1);
    EXPECT_EQ(source.height(), 15 * 12);
    EXPECT_EQ(object.Modified, 0);
    // The bars start at the left: the first module of the start guard is black.
    EXPECT_LT(qGray(source.pixel(0, 10)), 128);
    EXPECT_LT(qGray(source.pixel(1, 10)), 128);
    EXPECT_GT(qGray(source.pixel(2, 10)), 128);

    // Not modified: the picture is placed again, not rendered anew.
    const QImage before = object.SourceImage->GetPicture()->GetBitmap()->ToImage();
    object.Text = "123"; // without the setter: not marked
    DrawBarcodeToImage(label, object.Image, object, 4, 6);
    EXPECT_EQ(object.SourceImage->GetPicture()->GetBitmap()->ToImage(), before);
}

TEST_F(LabelWindowTest, ABarcodeTheLibraryRefusesIsCrossedOut)
{
    TFormLabel* label = NewLabel();
    ObjectProperties barcode;
    barcode.ResetObject(false);
    barcode.SetType(otBarcode);
    barcode.SetBarType(13);
    barcode.SetText("ABC"); // letters in an EAN
    barcode.SetBarWidth(2);
    barcode.SetWidth(30);
    barcode.SetHeight(20);
    ObjectProperties& object = label->Objects[size_t(label->AddObject(0, 0, barcode))];
    DrawBarcodeToImage(label, object.Image, object, 4, 6);
    EXPECT_EQ(object.GetText(), "ABC");
    const QImage source = object.SourceImage->GetPicture()->GetBitmap()->ToImage();
    ASSERT_EQ(source.width(), 360);
    ASSERT_EQ(source.height(), 240);
    // Both diagonals are drawn.
    for (double t : {0.3, 0.5, 0.7}) {
        const int x = int(t * 360), y = int(t * 240);
        EXPECT_LT(qGray(source.pixel(x, y)), 128) << t;
        EXPECT_LT(qGray(source.pixel(359 - x, y)), 128) << t;
    }
    EXPECT_GT(qGray(source.pixel(180, 20)), 128);
}

TEST_F(LabelWindowTest, AGraphicIsTurnedOnce)
{
    TFormLabel* label = NewLabel();
    TImage picture(nullptr);
    TBitmap* bits = picture.GetPicture()->GetBitmap();
    bits->SetPixelFormat(pf24bit);
    bits->SetSize(24, 12);
    bits->Canvas->Brush->SetColor(clWhite);
    bits->Canvas->FillRect(TRect(0, 0, 24, 12));
    bits->Canvas->Brush->SetColor(clBlack);
    bits->Canvas->FillRect(TRect(0, 0, 6, 12)); // a black band on the left
    const int slot = label->CreateImageObject(0, 90, 1, 1, 2, 1, otGraphic, "", 3, "", 0, &picture, 0.1f, 0,
                                              0, 0, 0, 1, 0, 0, 1, u"");
    ObjectProperties& object = label->Objects[size_t(slot)];
    DrawGraphicToImage(label, object.Image, object, 4, 6);
    EXPECT_EQ(object.GetAngle(), 0);
    EXPECT_FLOAT_EQ(object.GetWidth(), 1);
    EXPECT_FLOAT_EQ(object.GetHeight(), 2);
    const QImage turned = object.SourceImage->GetPicture()->GetBitmap()->ToImage();
    ASSERT_EQ(turned.size(), QSize(12, 24));
    // Turned clockwise: the band is now at the top.
    EXPECT_LT(qGray(turned.pixel(6, 2)), 128);
    EXPECT_GT(qGray(turned.pixel(6, 20)), 128);
    EXPECT_EQ(Picture(object.Image).size(), QSize(1 * 6 + 8, 2 * 6 + 8));

    // Drawn again, it stays as it is.
    DrawGraphicToImage(label, object.Image, object, 4, 6);
    EXPECT_EQ(object.SourceImage->GetPicture()->GetBitmap()->ToImage().size(), QSize(12, 24));
}

TEST(BarcodeTables, TypesHeightsAndMessages)
{
    struct Map {
        int barType, code;
    } maps[] = {{0, 0},   {1, 1},   {18, 18}, {19, 20}, {20, 21}, {21, 22}, {22, 25}, {23, 28}, {43, 48},
                {44, 50}, {47, 53}, {48, 55}, {65, 72}, {66, 74}, {76, 84}, {77, 0},  {-1, 0}};
    for (const Map& m : maps)
        EXPECT_EQ(MapBarcodeType(m.barType), m.code) << m.barType;
    // Every type number maps to a code the library draws.
    for (int barType = 1; barType <= 76; ++barType)
        EXPECT_NE(FindBarcodeType(MapBarcodeType(barType)), nullptr) << barType;

    const int heights[] = {3, 3, 6, 9, 11, 14, 17, 20, 22, 25, 28, 3};
    for (int barWidth = 0; barWidth <= 11; ++barWidth)
        EXPECT_EQ(BarcodeTextHeight(barWidth), heights[barWidth]) << barWidth;

    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_NOT_IMPLEMENTED), "Not implemented barcode type");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_SYNTAX), "Unsupported barcode or syntax error");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_WRONG_CHARACTER), "Wrong character");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_WRONG_LENGTH), "Wrong number of input characters");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_TOO_LONG), "Input string too long");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_DOES_NOT_FIT), "Barcode does not fit rectangle");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_NO_INPUT), "No input characters");
    EXPECT_EQ(GenerateBarcodeError(BARCODE_E_FAILED), "Unknown barcode error");
}

TEST(BarcodeSetup, TheHandleDrawsWhatTheRecordSays)
{
    graphicstest::EnsureApplication();
    TBarcodeHandlePtr handle(BarcodeAlloc());
    EXPECT_EQ(SetupBarcode(nullptr, handle.get(), 13, 1, 0, "590123412345", "INTERNAL5", 8, 0, 1, 3),
              BARCODE_OK);
    EXPECT_EQ(BarcodeGetCountModules(handle.get()), 95);
    EXPECT_EQ(BarcodeGetLogFont(handle.get())->lfFaceName, "Arial");
    EXPECT_EQ(BarcodeGetLogFont(handle.get())->lfHeight, 9);
    // At the screen's set-up one module is one printer dot per bar width.
    QImage image(400, 100, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&image);
    const TRect rect(0, 0, 400, 100);
    EXPECT_DOUBLE_EQ(BarcodeGetModuleWidth(handle.get(), &canvas, &rect, 1), 3.0);

    EXPECT_EQ(SetupBarcode(nullptr, handle.get(), 13, 1, 0, "ABC", "Liberation Sans", 12, 0, 1, 2),
              BARCODE_E_WRONG_CHARACTER);
    EXPECT_EQ(BarcodeGetLogFont(handle.get())->lfFaceName, "Liberation Sans");
    EXPECT_EQ(BarcodeGetLogFont(handle.get())->lfHeight, 12);
    EXPECT_EQ(SetupBarcode(nullptr, handle.get(), 0, 1, 0, "1", "Arial", 12, 0, 1, 2),
              BARCODE_E_NOT_IMPLEMENTED);
    EXPECT_EQ(SetupBarcode(nullptr, handle.get(), 19, 1, 0, "", "Arial", 12, 0, 1, 2), BARCODE_E_NO_INPUT);
}

} // namespace

namespace {

// A field that cannot be drawn says so once; redrawing it (a repaint, the
// window activated again after the message) says nothing more until the
// field is changed.
TEST_F(LabelWindowTest, AFieldThatCannotBeDrawnSaysSoOnceUntilItChanges)
{
    TFormLabel* label = NewLabel();
    const std::string esc = "\x1B";
    // A counter whose start value is not a number.
    const AnsiString broken = "@COUNTER@SOFTWARE" + esc + "12x" + esc + "99" + esc + "1" + esc + "1" + esc +
                              "0" + esc + "0" + esc + esc + esc + "10" + esc;
    ObjectProperties text = TextObject(broken);
    ObjectProperties& object = label->Objects[size_t(label->AddObject(0, 0, text))];
    Boxes.clear();
    object.Modified = 1;
    for (int i = 0; i < 3; ++i) {
        DrawTextToImage(label, object.Image, object, 4, 6);
        guitest::Settle();
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, MessageTexts[127]);
    ResizeLabel(label);
    guitest::Settle();
    EXPECT_EQ(Boxes.size(), 1u) << "said again at a redraw";
    // Changed (and still broken): said again, once.
    object.SetText(broken + "x");
    DrawTextToImage(label, object.Image, object, 4, 6);
    DrawTextToImage(label, object.Image, object, 4, 6);
    EXPECT_EQ(Boxes.size(), 2u);
}

} // namespace
