// Pictures an image list takes from icons: drawn anew from the icon at the
// list's size times the device pixel ratio of what they are drawn on, so a
// vector icon stays sharp at any scale; greyed by the icon when disabled.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/ImageList.h"

#include <QIconEngine>
#include <QPainter>

namespace {

// A picture whose pixels differ at every size: a circle and a diagonal line.
class TestIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(mode == QIcon::Disabled ? Qt::gray : Qt::blue, rect.width() / 12.0));
        painter->drawEllipse(QRectF(rect).adjusted(2, 2, -2, -2));
        painter->drawLine(rect.topLeft(), rect.bottomRight());
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return QPixmap::fromImage(image);
    }
    QIconEngine* clone() const override { return new TestIconEngine; }
};

class ImageListIconTest : public guitest::GuiTest {};

TEST_F(ImageListIconTest, IconsAreDrawnAnewForEachScale)
{
    TImageList list;
    list.SetWidth(16);
    list.SetHeight(16);
    const QIcon icon(new TestIconEngine);
    const int index = list.AddIcon(icon);
    ASSERT_EQ(index, 0);
    ASSERT_EQ(list.Count(), 1);

    for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap pixmap = list.IconPixmap(index, ratio);
        EXPECT_EQ(pixmap.size(), QSize(int(16 * ratio), int(16 * ratio)));
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
                  icon.pixmap(QSize(16, 16), ratio).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // At twice the scale the picture is not the small one blown up.
    const QImage small = list.IconPixmap(index, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage large = list.IconPixmap(index, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(large, small.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    // Drawn on a canvas of scale 1 it is the picture at the list's size;
    // disabled, the icon's own greyed form.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(16, 32);
    bitmap.Canvas->Brush->SetColor(clWhite);
    bitmap.Canvas->FillRect(TRect(0, 0, 16, 32));
    list.Draw(bitmap.Canvas, 0, 0, index, true);
    list.Draw(bitmap.Canvas, 0, 16, index, false);
    const QImage drawn = bitmap.ToImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(qBlue(drawn.pixel(8, 8)), 255);
    EXPECT_LT(qRed(drawn.pixel(8, 8)), 128);
    const QRgb grey = drawn.pixel(8, 24);
    EXPECT_LT(std::abs(qBlue(grey) - qRed(grey)), 16);

    // Pixels put over a picture replace the icon; deleting takes both away.
    TBitmap red;
    red.SetPixelFormat(pf24bit);
    red.SetSize(16, 16);
    red.Canvas->Brush->SetColor(clRed);
    red.Canvas->FillRect(TRect(0, 0, 16, 16));
    list.Replace(index, &red, nullptr);
    EXPECT_EQ(list.IconPixmap(index, 2.0).size(), QSize(16, 16));
    list.Delete(index);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace

// A picture is cut into slices of the list's width; what a slice has beyond
// the picture (a short or narrow picture) is transparent.
TEST_F(ImageListIconTest, PicturesAreCutIntoSlicesPaddedTransparent)
{
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(4);
    QImage strip(10, 3, QImage::Format_RGB32);
    for (int x = 0; x < strip.width(); ++x)
        for (int y = 0; y < strip.height(); ++y)
            strip.setPixel(x, y, qRgb(x * 20, y * 40, 200));
    EXPECT_EQ(list.AddImage(strip), 0);
    ASSERT_EQ(list.Count(), 2);
    for (int slice = 0; slice < 2; ++slice) {
        const QImage picture = list.Picture(slice);
        ASSERT_EQ(picture.size(), QSize(4, 4));
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(picture.pixel(x, y), qRgb((slice * 4 + x) * 20, y * 40, 200)) << slice << x << y;
            EXPECT_EQ(qAlpha(picture.pixel(x, 3)), 0) << slice << x;
        }
    }
    // A blank picture adds one blank slice.
    QImage blank(4, 4, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(list.AddImage(blank), 2);
    EXPECT_EQ(list.Picture(2).pixel(1, 1), 0u);
}
