#pragma once
// Barcodes of texts in a label code page put on a label, printed on a
// simulated printer and read back from the picture it rendered: the tests
// that judge what the printed symbols carry share the printer, the placing
// and the reading.
#include "tests/app/AppTestSupport.h"
#include "tests/app/PrintedLabels.h"

#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/MessageTexts.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/os/CodePages.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/support/PrinterSim.h"

#include <memory>
#include <string>
#include <vector>

namespace apptest {

// A symbology, the reader that gives its bytes back as they stand (zbar
// drops the high bit of Code 128's bytes above 127; ZXing keeps it), and the
// frame it is put in.
struct TSymbolCase {
    int Type;
    barcodetest::TDecoder Decoder;
    float Width, Height; // the frame, in millimetres; a linear symbol widens it
};

class PrintedBarcodeTest : public PrinterWiredMainWindowTest {
protected:
    // A PC font, so that the program draws the symbols the printer prints.
    static constexpr const char* PcFont = "Liberation Sans";
    static constexpr int BarWidth = 2;
    // Where the objects go, and the room around each where its ink is looked for.
    static constexpr float Left = 5, Top = 5, Gap = 5, Around = 3;

    void SetUp() override
    {
        // Selecting a Zelt printer applies its internal fonts; they are put back.
        FontsBefore = InternalFontNames;
        PrinterWiredMainWindowTest::SetUp();
    }
    void TearDown() override
    {
        Sim.reset();
        PrinterWiredMainWindowTest::TearDown();
        Forms.Delete();
        InternalFontNames = FontsBefore;
        SetAnsiCodePageForTesting(0);
        LoadEnglishMessageTexts();
        SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
    }
    // A new label on a simulated printer of model class 1.
    TFormLabel* NewLabelOnSimulator()
    {
        Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
        ChooseOnlyPrinter(u"Simulator", Sim->Port());
        NextX = ColumnRight = Left;
        NextY = Top;
        return NewLabel();
    }
    // A barcode in the PC font below the label's last object, or beside it
    // in a new column once the column is `column` millimetres long; its slot.
    int AddBarcode(TFormLabel* label, const TSymbolCase& symbol, const AnsiString& text, uint8_t readable = 0,
                   float column = 0)
    {
        if (column > 0 && NextY > Top && NextY + symbol.Height > Top + column) {
            NextX = ColumnRight + ObjectGap;
            NextY = Top;
        }
        const int slot = label->CreateImageObject(
            0, 0, NextX, NextY, symbol.Width, symbol.Height, otBarcode, PcFont, 8, text, 0, nullptr, 0.5f, 0,
            uint16_t(labeltest::ListIndexOf(symbol.Type)), readable, 0, BarWidth, 0, 0, 1, WideString());
        if (slot >= 0) {
            // Drawn, a linear symbol takes its printed width.
            const ObjectProperties& object = label->Objects[size_t(slot)];
            DrawObject(label, object.Image, 0);
            NextY += object.GetRotatedHeight() + ObjectGap;
            ColumnRight = std::max(ColumnRight, NextX + object.GetRotatedWidth());
        }
        return slot;
    }
    // The printed part where the object lies as a reader takes it, in white
    // around it: a module of BarWidth dots is two pixels, as the readers
    // need, but for the short rows of a stacked symbol, which ZXing reads
    // only magnified. The part is found at the picture's own dots a millimetre, the
    // label's length in it (its width may be cut to the printer's): the
    // simulated printer may print at its own resolution, and on a long
    // label a small difference moves an object far from where the program's
    // resolution would look for it.
    static QImage PrintedForReader(const QImage& printed, const TFormLabel& label,
                                   const ObjectProperties& object)
    {
        const double dotsPerMm = label.LabelHeight > 0 ? printed.height() * 10.0 / label.LabelHeight : 0;
        const QImage part =
            PrintedPart(printed, object, dotsPerMm > 0 ? dotsPerMm : GetPrinterDotsPerMm(), Around);
        static_assert(BarWidth >= 2);
        const int type = MapBarcodeType(object.GetBarType());
        const TBarcodeTypeInfo* info = FindBarcodeType(type);
        const int factor = info && info->TwoD && !labeltest::IsMatrixType(type) ? 2 : 1;
        return barcodetest::WithQuietZone(part.scaled(part.width() * factor, part.height() * factor,
                                                      Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                          20 * factor);
    }
    // What the reader finds there.
    static std::vector<barcodetest::TDecoded> ReadPrinted(const QImage& printed, const TFormLabel& label,
                                                          const ObjectProperties& object,
                                                          barcodetest::TDecoder decoder)
    {
        return barcodetest::DecodeBytes(PrintedForReader(printed, label, object), decoder);
    }
    // The object's symbol read from the print holds exactly `bytes`.
    static void ExpectPrinted(const QImage& printed, const TFormLabel& label, const ObjectProperties& object,
                              barcodetest::TDecoder decoder, const std::string& bytes)
    {
        const std::vector<barcodetest::TDecoded> read = ReadPrinted(printed, label, object, decoder);
        std::string all;
        for (const barcodetest::TDecoded& d : read)
            all += d.Format + ": " + ::testing::PrintToString(d.Text) + "\n";
        ASSERT_EQ(read.size(), 1u) << barcodetest::DecoderName(decoder) << " read:\n" << all;
        EXPECT_EQ(read[0].Text, bytes);
    }

    float NextX = Left, NextY = Top, ColumnRight = Left;
    // The room between objects.
    float ObjectGap = Gap;
    std::unique_ptr<testsupport::PrinterSim> Sim;
    TInternalFontNames FontsBefore;
    TFormsMadeByTheTest Forms;
};

} // namespace apptest
