/*
 * Holds pictures of one size as ARGB images, each with an optional QIcon it came from. Add,
 * AddMasked, AddImage and AddIcon all make ARGB pixels with their transparency and pass them to
 * AddSlices, which cuts them into Width-wide pictures. Icons runs beside Images but may be
 * shorter. An index past its end, or a null entry, means the picture is drawn from its pixels.
 * Each change calls Changed, and a new Width or Height empties the list. DefineProperties stores
 * all pictures as one PNG strip and reads them back through AddImage.
 */
#include "platform/gui/graphics/ImageList.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QPainter>

#include "platform/rtl/Exceptions.h"

#include <QPainter>

namespace {

// The image with alpha 0 wherever the mask is white (or where key matches).
QImage WithMask(const QImage& image, const QImage& mask)
{
    // Without a mask the image keeps whatever alpha it already has.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull())
        return out;
    // Only the area covered by both images is masked. Pixels beyond the mask's size keep their own
    // alpha.
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height() && y < m.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width() && x < m.width(); ++x)
            if (qGray(ml[x]) >= 128)
                line[x] = 0;
    }
    return out;
}

} // namespace

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TImageList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TImageList::SetWidth(int value)
{
    // Zero, negative or unchanged sizes are ignored.
    if (value == Width || value < 1)
        return;
    Width = value;
    // Stored pictures no longer fit the new size, so they are all dropped, and OnChange fires.
    Clear();
}

void TImageList::SetHeight(int value)
{
    if (value == Height || value < 1)
        return;
    Height = value;
    Clear();
}

void TImageList::CheckIndex(int Index) const
{
    // Valid indices run from 0 to Count() - 1.
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation("Invalid ImageList Index");
}

int TImageList::AddSlices(const QImage& argb)
{
    if (argb.isNull())
        return -1;
    const int first = Count();
    // Any remainder narrower than Width is dropped, and an image narrower than Width still gives
    // one picture. For example, at Width 16 a 48-wide image adds 3 pictures, and a 10-wide one
    // adds 1 picture padded with transparent pixels.
    const int slices = std::max(1, argb.width() / Width);
    // What lies outside the picture comes out transparent (zero).
    const QImage pixels = argb.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < slices; ++i)
        Images.push_back(pixels.copy(i * Width, 0, Width, Height));
    Changed();
    // The index of the first picture added, so that a caller adding a strip knows where it starts.
    return first;
}

int TImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    return AddSlices(WithMask(Image->ToImage(), Mask ? Mask->ToImage() : QImage()));
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    QImage argb = Image->ToImage().convertToFormat(QImage::Format_ARGB32);
    // The high byte of MaskColor is dropped, and both sides are forced opaque, so only red, green
    // and blue are compared. A key-coloured pixel with any alpha becomes transparent.
    const QRgb key = ToQColor(MaskColor & 0xFFFFFF).rgb() | 0xFF000000u;
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return AddSlices(argb);
}

int TImageList::AddImage(const QImage& Image)
{
    return AddSlices(Image.convertToFormat(QImage::Format_ARGB32));
}

void TImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask)
{
    CheckIndex(Index);
    if (!Image || Image->Empty())
        return;
    // The icon is dropped, so Draw and IconPixmap use the new pixels from now on.
    if (size_t(Index) < Icons.size())
        Icons[size_t(Index)] = QIcon();
    const QImage argb = WithMask(Image->ToImage(), Mask ? Mask->ToImage() : QImage());
    // The new picture is always Width x Height. A smaller image leaves transparent space, and a
    // larger one is cropped at its top-left corner.
    QImage slice(Width, Height, QImage::Format_ARGB32);
    slice.fill(Qt::transparent);
    QPainter p(&slice);
    // Source mode copies the alpha as it is instead of blending it over the transparent fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, argb, 0, 0, Width, Height);
    p.end();
    Images[size_t(Index)] = slice;
    Changed();
}

void TImageList::Delete(int Index)
{
    CheckIndex(Index);
    Images.erase(Images.begin() + Index);
    // Icons may be shorter than Images, so it is erased only when it reaches this index.
    if (size_t(Index) < Icons.size())
        Icons.erase(Icons.begin() + Index);
    Changed();
}

void TImageList::Clear()
{
    Images.clear();
    Icons.clear();
    Changed();
}

QImage TImageList::Picture(int Index) const
{
    CheckIndex(Index);
    return Images[size_t(Index)];
}

int TImageList::AddIcon(const QIcon& Icon)
{
    // The icon is rendered once at 1x for the pixel copy. AddImage returns the new index, and the
    // icon is stored there after Icons is padded to Images' length.
    const int index = AddImage(Icon.pixmap(QSize(Width, Height), 1.0).toImage());
    if (Icons.size() < Images.size())
        Icons.resize(Images.size());
    Icons[size_t(index)] = Icon;
    return index;
}

QPixmap TImageList::IconPixmap(int Index, qreal DevicePixelRatio, bool Enabled) const
{
    CheckIndex(Index);
    // A stored icon is rendered anew at the requested ratio, and QIcon's Disabled mode greys it.
    if (size_t(Index) < Icons.size() && !Icons[size_t(Index)].isNull())
        return Icons[size_t(Index)].pixmap(QSize(Width, Height), DevicePixelRatio,
                                           Enabled ? QIcon::Normal : QIcon::Disabled);
    // A picture given as pixels comes back at its stored size whatever the ratio, and Enabled is
    // ignored.
    QPixmap pixmap = QPixmap::fromImage(Images[size_t(Index)]);
    return pixmap;
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    // An index out of range draws nothing here, where Picture and IconPixmap would raise.
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    if (size_t(Index) < Icons.size() && !Icons[size_t(Index)].isNull()) {
        Canvas->DrawWithPainter([&](QPainter& painter) {
            // The ratio of the surface being painted makes the icon sharp on high-DPI screens, and
            // it falls back to 1 without a device.
            const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            painter.drawPixmap(QRect(X, Y, Width, Height), IconPixmap(Index, ratio, Enabled));
        });
        return;
    }
    const QImage& image = Images[size_t(Index)];
    if (Enabled) {
        Canvas->DrawImage(Bounds(X, Y, Width, Height), image);
        return;
    }
    // The shape of the darker pixels, in highlight offset by one pixel and
    // then in shadow: the engraved look of disabled buttons.
    auto shape = [&](TColor colour) {
        QImage s(image.size(), QImage::Format_ARGB32);
        const QRgb c = ToQColor(colour).rgb();
        for (int y = 0; y < image.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(s.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                out[x] = qAlpha(in[x]) >= 128 && qGray(in[x]) < 192 ? c : 0;
        }
        return s;
    };
    // The highlight goes first, one pixel down and right, and the shadow is drawn over it at the
    // true position. Only the highlight's lower-right edge shows.
    Canvas->DrawImage(Bounds(X + 1, Y + 1, Width, Height), shape(clBtnHighlight));
    Canvas->DrawImage(Bounds(X, Y, Width, Height), shape(clBtnShadow));
}

void TImageList::GetBitmap(int Index, TBitmap* Image)
{
    CheckIndex(Index);
    if (!Image)
        return;
    QImage out(Width, Height, QImage::Format_RGB32);
    // The target has no alpha, so the background is filled first and the picture is blended over
    // it. Its transparent pixels show BkColor, or clBtnFace when BkColor is clNone.
    out.fill(ToQColor(BkColor == clNone ? clBtnFace : BkColor));
    QPainter(&out).drawImage(0, 0, Images[size_t(Index)]);
    Image->SetImage(out);
}

void TImageList::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Bitmap",
        [this](TStream* stream) {
            // The whole stream is taken as the PNG data.
            QByteArray data(qsizetype(stream->GetSize()), Qt::Uninitialized);
            stream->ReadBuffer(data.data(), data.size());
            const QImage strip = QImage::fromData(data, "PNG");
            if (strip.isNull())
                throw EInvalidGraphic("The image list's pictures cannot be read");
            // The old pictures are dropped before the height check, so a strip of another height
            // raises with the list left empty.
            Clear();
            if (strip.height() != Height)
                throw EInvalidGraphic("The image list's pictures are not its height");
            // The strip is sliced at the current Width. A 64 x 16 strip at Width 16 gives 4
            // pictures. Icons are not kept, so icon pictures come back as plain pixels.
            AddImage(strip);
        },
        [this](TStream* stream) {
            // The pictures are laid side by side, so 3 pictures of 16 x 16 make a 48 x 16 strip
            // whose alpha channel carries the masks.
            QImage strip(Width * Count(), Height, QImage::Format_ARGB32);
            strip.fill(Qt::transparent);
            QPainter painter(&strip);
            for (int i = 0; i < Count(); ++i)
                painter.drawImage(i * Width, 0, Images[size_t(i)]);
            painter.end();
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            strip.save(&buffer, "PNG");
            stream->WriteBuffer(data.constData(), data.size());
        },
        Count() > 0);
}
