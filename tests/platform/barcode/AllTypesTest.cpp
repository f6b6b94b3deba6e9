// The 76 barcode types of the barcode dialog's list, each by the library
// code the label maps it to, drawn at the printer's resolution from a valid
// sample; and the failures a bad text gives.
#include "tests/platform/barcode/BarcodeTestSupport.h"
#include "tests/platform/barcode/ListTypes.h"

#include "platform/gui/graphics/Bitmap.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <set>

using namespace barcodetest;

namespace {

// MaxiCode is of fixed size: about an inch square.
TBarcodeOptions OptionsFor(int code)
{
    TBarcodeOptions options;
    if (code == btMaxiCode)
        options.HeightDots = 130;
    return options;
}

TEST(AllTypesTest, TheListHasSeventySixTypesEachWithItsOwnCode)
{
    std::set<int> codes;
    for (const TListType& t : ListTypes) {
        EXPECT_EQ(t.ListIndex, int(codes.size()) + 1);
        EXPECT_NE(FindBarcodeType(t.Code), nullptr) << t.ListName;
        codes.insert(t.Code);
    }
    EXPECT_EQ(codes.size(), std::size(ListTypes));
    EXPECT_EQ(size_t(BarcodeTypesEnd() - BarcodeTypesBegin()), std::size(ListTypes));
}

// Draws every type and keeps a contact sheet of them for people to look at.
TEST(AllTypesTest, EveryTypeDrawsItsSample)
{
    EnsureApplication();
    constexpr int Columns = 4, CellWidth = 460, CellHeight = 250, Caption = 22;
    const int rows = int((std::size(ListTypes) + Columns - 1) / Columns);
    QImage sheet(Columns * CellWidth, rows * CellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QFont("DejaVu Sans", 9));

    int cell = 0;
    for (const TListType& t : ListTypes) {
        SCOPED_TRACE(t.ListName);
        const TPrinted printed = PrintBarcode(t.Code, t.Sample, OptionsFor(t.Code));
        EXPECT_EQ(printed.Setup, BARCODE_OK) << printed.Detail;
        EXPECT_EQ(printed.Draw, BARCODE_OK) << printed.Detail;
        EXPECT_GT(printed.Modules, 0);
        const QRect ink = DarkBox(printed.Image);
        // Something is drawn, and nothing outside the rectangle given.
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(printed.Rect.ToQRect().contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

        const QPoint origin((cell % Columns) * CellWidth, (cell / Columns) * CellHeight);
        painter.drawText(origin + QPoint(6, 16), QString("%1  %2").arg(t.ListIndex).arg(t.ListName));
        const QSize room(CellWidth - 12, CellHeight - Caption - 6);
        QImage tile = printed.Image;
        if (tile.width() > room.width() || tile.height() > room.height())
            tile = tile.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(origin + QPoint(6, Caption), tile);
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(QRect(origin, QSize(CellWidth - 1, CellHeight - 1)));
        painter.setPen(Qt::black);
        ++cell;
    }
    painter.end();
    const auto path = testsupport::TestOutput() / "barcode-types.png";
    EXPECT_TRUE(sheet.save(QString::fromStdString(path.string())));
}

} // namespace
