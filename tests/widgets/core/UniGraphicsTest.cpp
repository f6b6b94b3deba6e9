/*
 * Exercises the wide-character clipboard, text drawing and picture helpers against real
 * class-library objects: bitmaps and their canvases, a form, and files in a scratch folder. Before
 * each test the fixture calls graphicstest::EnsureApplication, so every test starts with the
 * application set up. Drawing tests fill a bitmap with a known colour, then count or sample pixels
 * to tell whether text reached it. Picture tests save through TUniPicture under names with
 * non-ASCII characters and count the folder's entries with std::filesystem, so a stray temporary
 * or partial file would show up.
 */
#include "widgets/core/UniGraphics.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Color.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/GraphicsTestApp.h"
#include "tests/widgets/core/ScratchFolder.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniClipboard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class UniGraphics : public testing::Test {
protected:
    void SetUp() override { graphicstest::EnsureApplication(); }
};

TEST_F(UniGraphics, ClipboardOffersBothFormsAndFallsBackToEightBit)
{
    // UniClipboard returns the same object on each call, so what is set through clip is what later
    // calls read.
    TUniClipboard* clip = UniClipboard();
    EXPECT_EQ(clip, UniClipboard());
    clip->SetAsWideText(u"\u4E2D\u6587 caf\u00E9");
    EXPECT_EQ(clip->GetAsWideText(), u"\u4E2D\u6587 caf\u00E9");
    // Asking for 8-bit text turns each character the code page lacks into '?', here the two CJK
    // characters, while the accented e keeps its single byte; CF_TEXT is offered alongside the
    // wide form.
    EXPECT_EQ(clip->GetAsText(), "?? caf\xE9");
    EXPECT_TRUE(clip->HasFormat(CF_TEXT));

    // Another program's 8-bit text arrives converted from the code page.
    clip->SetAsText("\x80 5");
    EXPECT_EQ(clip->GetAsWideText(), u"\u20AC 5");
    // Setting an empty wide string replaces the previous text instead of leaving it in place.
    clip->SetAsWideText(u"");
    EXPECT_EQ(clip->GetAsWideText(), u"");
}

TEST_F(UniGraphics, TextIsDrawnAndMeasuredWide)
{
    // A white 200 by 40 bitmap is the surface, so any pixel that is not white afterwards is ink.
    TBitmap bitmap;
    bitmap.SetSize(200, 40);
    TCanvas* canvas = bitmap.Canvas;
    canvas->Brush->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 200, 40));
    canvas->Font->SetColor(clBlack);
    const WideString text = u"\u00C9t\u00E9 \u4E2D";
    // Extent, width and height must agree, and the DC-level call must match the canvas's own wide
    // measurement.
    const TSize size = WideCanvasTextExtent(canvas, text);
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    EXPECT_EQ(WideCanvasTextWidth(canvas, text), size.cx);
    EXPECT_EQ(WideCanvasTextHeight(canvas, text), size.cy);
    EXPECT_EQ(WideDCTextExtent(canvas->GetHandle(), text), canvas->TextExtentW(text));
    // An empty string measures zero wide but keeps the font's line height as cy.
    EXPECT_EQ(WideDCTextExtent(canvas->GetHandle(), u""), TSize(0, canvas->TextExtentW(u"").cy));

    WideCanvasTextOut(canvas, 5, 3, text);
    // Drawing leaves the pen at the end of the text: x advances by the measured width and y is
    // unchanged, giving 5 + size.cx and 3.
    EXPECT_EQ(canvas->PenPos, TPoint(5 + size.cx, 3));
    int ink = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y)
            if (canvas->GetPixels(x, y) != clWhite)
                ++ink;
    EXPECT_GT(ink, 0);

    // Clipped to the rectangle, whose background is filled.
    canvas->Brush->SetColor(clRed);
    // The rectangle spans 150..160 by 0..10, so (159, 9) is inside and gets red background or ink,
    // while (161, 9) and (159, 11) lie just outside and must stay white.
    WideCanvasTextRect(canvas, TRect(150, 0, 160, 10), 150, 0, u"\u4E2D\u4E2D\u4E2D");
    EXPECT_NE(canvas->GetPixels(159, 9), clWhite);
    EXPECT_EQ(canvas->GetPixels(161, 9), clWhite);
    EXPECT_EQ(canvas->GetPixels(159, 11), clWhite);

    // A canvas created on its own has nothing to draw on, so both drawing and measuring throw
    // EInvalidOperation.
    TCanvas detached;
    EXPECT_THROW(WideCanvasTextOut(&detached, 0, 0, u"x"), EInvalidOperation);
    EXPECT_THROW(WideCanvasTextExtent(&detached, u"x"), EInvalidOperation);
}

TEST_F(UniGraphics, DrawTextMeasuresWithMargins)
{
    TBitmap bitmap;
    bitmap.SetSize(100, 40);
    WideChar text[] = u"\u4E2D\u6587 text";
    TRect plain(0, 0, 100, 40);
    // A count of -1 measures up to the terminator; with DT_CALCRECT nothing is drawn, the
    // rectangle is resized and the line height is returned.
    const int height = Uni_DrawTextW(bitmap.Canvas, text, -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(height, 0);
    TRect inner(0, 0, 100, 40);
    // Only the margins are set; uiLengthDrawn then reports how many of the two characters the call
    // handled.
    DRAWTEXTPARAMS params;
    params.iLeftMargin = 5;
    params.iRightMargin = 7;
    EXPECT_EQ(Uni_DrawTextExW(bitmap.Canvas, text, 2, &inner, DT_CALCRECT | DT_SINGLELINE, &params), height);
    EXPECT_EQ(params.uiLengthDrawn, 2u);
    // The same two characters measured without margins give the baseline that the margins are
    // added to.
    TRect two(0, 0, 100, 40);
    Uni_DrawTextW(bitmap.Canvas, text, 2, &two, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(inner.Right, two.Right + 12); // the text's width and both margins
    // With no options, no clipping rectangle and no spacing array, ExtTextOutW draws three
    // characters at the origin and reports success.
    EXPECT_TRUE(Uni_ExtTextOutW(bitmap.Canvas, 0, 0, 0, nullptr, text, 3, nullptr));
}

TEST_F(UniGraphics, PicturesUnderWideNames)
{
    ScratchFolder folder("pictures");
    TUniPicture picture;
    TBitmap* bitmap = picture.GetBitmap();
    bitmap->SetSize(4, 3);
    bitmap->Canvas->SetPixels(1, 2, clRed);
    picture.SaveToFile(u"pictures\\\u56FE\u7247.bmp");
    EXPECT_TRUE(fs::exists(folder.Path / u8"\u56FE\u7247.bmp"));
    // Exactly one entry, so saving leaves no temporary or extra file beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path), fs::directory_iterator()), 1);

    TUniPicture loaded;
    int changes = 0;
    loaded.OnChange = [&](TObject*) { ++changes; };
    // The upper-case extension still finds the file and selects the bitmap format, and the load
    // raises OnChange at least once.
    loaded.LoadFromFile(u"pictures\\\u56FE\u7247.BMP");
    EXPECT_GT(changes, 0);
    ASSERT_NE(loaded.GetGraphic(), nullptr);
    EXPECT_EQ(loaded.GetWidth(), 4);
    // Pixel (1, 2), set red before saving, survives the round trip.
    EXPECT_EQ(loaded.GetBitmap()->Canvas->GetPixels(1, 2), clRed);

    // Saving over an existing picture replaces it, leaving nothing else.
    bitmap->SetSize(6, 6);
    picture.SaveToFile(u"pictures\\\u56FE\u7247.bmp");
    TUniPicture again;
    again.LoadFromFile(u"pictures\\\u56FE\u7247.bmp");
    EXPECT_EQ(again.GetWidth(), 6);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path), fs::directory_iterator()), 1);

    // A folder that is not there: an error, and nothing is left behind.
    EXPECT_THROW(picture.SaveToFile(u"pictures\\none\\x.bmp"), EOSError);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path), fs::directory_iterator()), 1);
    // An empty picture saves nothing.
    TUniPicture empty;
    empty.SaveToFile(u"pictures\\empty.bmp");
    EXPECT_FALSE(fs::exists(folder.Path / "empty.bmp"));

    EXPECT_THROW(loaded.LoadFromFile(u"pictures\\missing.bmp"), EFOpenError);
    EXPECT_EQ(loaded.GetWidth(), 4); // unchanged by the failed load
    // Both an unknown extension and a known extension whose contents are not a picture throw
    // EInvalidGraphic.
    EXPECT_THROW(loaded.LoadFromFile(u"pictures\\\u56FE.xyz"), EInvalidGraphic);
    folder.Write("garbage.jpg", "not a picture");
    EXPECT_THROW(loaded.LoadFromFile(u"pictures\\garbage.jpg"), EInvalidGraphic);
    // 8-bit names load as before.
    picture.SaveToFile(u"pictures\\plain.bmp");
    loaded.LoadFromFile(AnsiString("pictures\\plain.bmp"));
    // The 8-bit overload reads back the file saved after the resize to 6 by 6.
    EXPECT_EQ(loaded.GetWidth(), 6);
}

// Where the class library makes a canvas's surface on demand, the wide calls
// do too: a form's canvas before its window is made, an empty bitmap's (on
// which text is measured and drawing does nothing).
TEST_F(UniGraphics, TextMakesTheSurfaceOnDemand)
{
    TBitmap empty;
    EXPECT_GT(WideCanvasTextWidth(empty.Canvas, u"\u4E2D"), 0);
    EXPECT_GT(WideCanvasTextHeight(empty.Canvas, u"\u4E2D"), 0);
    EXPECT_NO_THROW(WideCanvasTextOut(empty.Canvas, 0, 0, u"\u4E2D"));

    // The form has no owner, so it is deleted by hand at the end of the test.
    Application->Initialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    // The window must not exist yet, so that the HandleAllocated check after drawing shows the
    // wide call created it.
    ASSERT_FALSE(form->HandleAllocated());
    TCanvas* canvas = form->GetCanvas();
    canvas->Font->SetColor(clBlack);
    // The background is sampled at (150, 50), well right of the text drawn at (2, 2), and ink is
    // counted against it within the 60 by 30 corner.
    const TColor background = canvas->GetPixels(150, 50);
    WideCanvasTextOut(canvas, 2, 2, u"\u4E2D\u6587");
    EXPECT_TRUE(form->HandleAllocated());
    int ink = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 30; ++y)
            if (canvas->GetPixels(x, y) != background)
                ++ink;
    EXPECT_GT(ink, 0);
    delete form;
}

// A picture kind registered later loads under a wide name like the built-in ones.
TEST_F(UniGraphics, RegisteredPictureKindsLoadUnderWideNames)
{
    ScratchFolder folder("kinds");
    // The factory makes a TBitmap, so loading can pick the graphic class from the dib extension
    // alone.
    TPicture::RegisterFileFormat("dib", "Device-independent bitmaps",
                                 [] { return std::make_unique<TBitmap>(); });
    TUniPicture picture;
    picture.GetBitmap()->SetSize(3, 2);
    picture.SaveToFile(u"kinds\\\u56FE.dib");
    ASSERT_TRUE(fs::exists(folder.Path / u8"\u56FE.dib"));

    TUniPicture loaded;
    loaded.LoadFromFile(u"kinds\\\u56FE.DIB");
    // qobject_cast confirms the graphic is the class the registered factory makes, and the size
    // shows the saved 3 by 2 bitmap was read back.
    ASSERT_NE(qobject_cast<TBitmap*>(loaded.GetGraphic()), nullptr);
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(loaded.GetHeight(), 2);
}

} // namespace
