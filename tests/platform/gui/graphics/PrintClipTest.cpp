// Image lists, the printer and the clipboard.
#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/graphics/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/GraphicsTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class PrintClipTest : public ::testing::Test {
protected:
    void SetUp() override { graphicstest::EnsureApplication(); }
};

// The 12 by 2 strip becomes three 4 by 2 pictures: red at strip (1, 0) lands in picture 0 at (1,
// 0), and blue at (9, 1) in picture 2 at (1, 1). Fuchsia pixels are masked out.
TEST_F(PrintClipTest, ImageListSlicesStripsAndKeepsMasks)
{
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(2);
    TBitmap strip;
    strip.SetSize(12, 2);
    strip.Canvas->Brush->SetColor(clFuchsia);
    strip.Canvas->FillRect(Rect(0, 0, 12, 2));
    strip.Canvas->SetPixels(1, 0, clRed);
    strip.Canvas->SetPixels(9, 1, clBlue);
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);

    TBitmap target;
    target.SetSize(8, 4);
    target.Canvas->Brush->SetColor(clWhite);
    target.Canvas->FillRect(Rect(0, 0, 8, 4));
    // Pictures 0 and 2 are drawn at the same place (2, 1), so red shows at (3, 1) and blue at (3,
    // 2); (2, 1) is fuchsia in both, so the white beneath stays.
    list.Draw(target.Canvas, 2, 1, 0);
    list.Draw(target.Canvas, 2, 1, 2);
    EXPECT_EQ(target.Canvas->GetPixels(3, 1), clRed);
    EXPECT_EQ(target.Canvas->GetPixels(3, 2), clBlue);
    EXPECT_EQ(target.Canvas->GetPixels(2, 1), clWhite); // masked out

    TBitmap one;
    list.BkColor = clLime;
    // GetBitmap puts BkColor under the masked pixels, so (0, 0) comes out lime while the red pixel
    // is kept.
    list.GetBitmap(0, &one);
    EXPECT_EQ(one.GetWidth(), 4);
    EXPECT_EQ(one.Canvas->GetPixels(0, 0), clLime);
    EXPECT_EQ(one.Canvas->GetPixels(1, 0), clRed);

    // Replacing a picture (a new "About" picture) and drawing it disabled.
    TBitmap about;
    about.SetSize(4, 2);
    about.Canvas->Brush->SetColor(clBlack);
    about.Canvas->FillRect(Rect(0, 0, 4, 2));
    list.Replace(1, &about, nullptr);
    target.Canvas->FillRect(Rect(0, 0, 8, 4));
    target.Canvas->Brush->SetColor(clWhite);
    target.Canvas->FillRect(Rect(0, 0, 8, 4));
    // Drawn with the last argument false, the black picture comes out in the button shadow colour.
    list.Draw(target.Canvas, 0, 0, 1, false);
    EXPECT_EQ(target.Canvas->GetPixels(0, 0), TColor(ColorToRGB(clBtnShadow)));
    // Only indices 0 to 2 exist, so replacing index 3 throws.
    EXPECT_THROW(list.Replace(3, &about, nullptr), EInvalidOperation);
    // Changing the picture width empties the list.
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(PrintClipTest, PrinterWritesPagesToPdf)
{
    const std::string path = (testsupport::TestOutput() / "printed.pdf").string();
    TPrinter printer;
    printer.SetOutputFileName(path);
    printer.Title = "Label";
    // EndDoc before any BeginDoc, and a second BeginDoc while printing, both throw EPrinter.
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_TRUE(printer.GetPrinting());
    TCanvas* canvas = printer.GetCanvas();
    // The canvas works at 1200 dots per inch, so all coordinates below are in those dots.
    EXPECT_EQ(GetDeviceCaps(canvas, LOGPIXELSX), 1200);
    EXPECT_GT(printer.GetPageWidth(), 7 * 1200); // a whole page at 1200 dots per inch
    canvas->Brush->SetColor(clBlack);
    canvas->Rectangle(100, 100, 1000, 600);
    canvas->Font->SetName("DejaVu Sans");
    canvas->Font->SetSize(12);
    canvas->TextOut(100, 700, "Printed label");
    // After NewPage the page number is 2, and the PDF must hold exactly two pages.
    printer.NewPage();
    EXPECT_EQ(printer.GetPageNumber(), 2);
    TBitmap bmp;
    bmp.SetSize(10, 10);
    canvas->StretchDraw(Rect(0, 0, 1000, 1000), &bmp);
    printer.EndDoc();
    EXPECT_FALSE(printer.GetPrinting());

    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // Requiring a newline, carriage return or space after the name counts page objects without
    // also counting "/Type /Pages".
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 2);
}

TEST_F(PrintClipTest, InstalledPrinterIsTheOneUsed)
{
    TPrinter mine;
    // SetPrinter returns the printer it replaces; putting that one back keeps the global printer
    // unchanged for the tests that follow.
    TPrinter* old = SetPrinter(&mine);
    EXPECT_EQ(Printer(), &mine);
    SetPrinter(old);
    EXPECT_NE(Printer(), &mine);
}

TEST_F(PrintClipTest, ClipboardTextPassesTheCodePage)
{
    TClipboard* clip = Clipboard();
    clip->SetAsText("caf\xE9 \x80"); // Windows-1252 bytes
    EXPECT_TRUE(clip->HasFormat(CF_TEXT));
    EXPECT_TRUE(clip->HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(clip->GetUnicodeText(), u"caf\u00E9 \u20AC");
    EXPECT_EQ(clip->GetAsText(), "caf\xE9 \x80");
    clip->SetUnicodeText(u"\u4E2D\u6587 ok");
    // Characters outside the code page come out as "?" in the text form, while the Unicode form
    // keeps them.
    EXPECT_EQ(clip->GetAsText(), "?? ok");
    EXPECT_EQ(clip->GetUnicodeText(), u"\u4E2D\u6587 ok");
    // Both forms set inside one Open/Close are offered together.
    clip->Open();
    clip->SetAsText("A?");
    clip->SetUnicodeText(u"A\u03A9");
    clip->Close();
    EXPECT_EQ(clip->GetUnicodeText(), u"A\u03A9");
    // After Clear the text format is no longer offered.
    clip->Clear();
    EXPECT_FALSE(clip->HasFormat(CF_TEXT));
}

TEST_F(PrintClipTest, ClipboardCarriesPictures)
{
    TBitmap bmp;
    bmp.SetSize(3, 2);
    bmp.Canvas->SetPixels(2, 1, clRed);
    // The bitmap goes onto the clipboard as CF_BITMAP and comes back through Assign with its size
    // and pixels.
    Clipboard()->Assign(&bmp);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap back;
    back.Assign(Clipboard());
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.Canvas->GetPixels(2, 1), clRed);
}

} // namespace
