/*
 * Keeps a bitmap's pixels in a QImage whose layout follows the pixel format, paints on them
 * through a canvas, and reads and writes BMP data. The canvas draws on 24- and 32-bit storage
 * directly. For 1-, 4- and 8-bit storage it draws on an RGB32 working copy (Work), and Sync maps
 * that copy back into Bits by nearest palette entry. Each change to Bits is preceded by
 * BeforeChange, so canvas drawing is folded back and the painter released, and followed by
 * Changed. LoadFromMemory parses uncompressed and bit-field BMP data itself and passes other
 * compressions to Qt's reader; SaveToMemory writes a 40-byte info header and bottom-up rows.
 */
#include "platform/gui/graphics/Bitmap.h"

#include "platform/gui/graphics/MonoRows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QHash>
#include <QPainter>

#include <cstring>

namespace {

// Upper limit on width times height, 2^28 pixels, checked before allocating in SetSize and
// LoadFromMemory; a 16384 x 16384 image is exactly at the limit.
constexpr int MaxBitmapPixels = 1 << 28;

// 4-bit pixels are kept one per byte in an 8-bit indexed image; pf16bit, pf32bit, pfDevice and any
// other value are stored as RGB32.
QImage::Format StorageFormat(TPixelFormat pf)
{
    switch (pf) {
    case pf1bit:
        return QImage::Format_Mono;
    case pf4bit:
    case pf8bit:
        return QImage::Format_Indexed8;
    case pf24bit:
        return QImage::Format_BGR888;
    default:
        return QImage::Format_RGB32;
    }
}

// Squared RGB distance, alpha ignored: (255,0,0) against (128,0,0) gives 127 * 127 = 16129.
int Distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The entry of the table nearest to `colour`; the first of equals.
int NearestIndex(const QList<QRgb>& table, QRgb colour)
{
    // table.value(0) gives 0 for an empty table, so an empty table yields index 0 without reading
    // past its end.
    int index = 0;
    int best = Distance(colour, table.value(0));
    for (int i = 1; i < table.size(); ++i) {
        const int d = Distance(colour, table[i]);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

// One bit per pixel from a two-colour table, a row at a time: the same
// choice as the search below, without a look-up per pixel.
QImage ToMono(const QImage& source, const QList<QRgb>& table)
{
    // RGB32 and BGR888 rows go to the row rule as they are; any other layout is converted to RGB32
    // first.
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_BGR888;
    const QImage rgb = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Mono);
    out.setColorTable(table);
    const TMonoRowRule rule(table);
    for (int y = 0; y < rgb.height(); ++y) {
        uchar* line = out.scanLine(y);
        // The whole row, padding included, is zeroed first, so bits past the width are 0.
        std::memset(line, 0, size_t(out.bytesPerLine()));
        if (rgb.format() == QImage::Format_BGR888)
            rule.FromBgr24(rgb.constScanLine(y), line, rgb.width());
        else
            rule.FromRgb32(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), line, rgb.width());
    }
    return out;
}

// Each pixel takes the nearest entry of the table.
QImage ToIndexed(const QImage& source, QImage::Format format, const QList<QRgb>& table)
{
    // A two-entry table for 1-bit storage takes the row-wise path; any other table goes through
    // the per-pixel search below.
    if (format == QImage::Format_Mono && table.size() == 2)
        return ToMono(source, table);
    QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), format);
    out.setColorTable(table);
    // Remembers the index found for each distinct colour, so an image with few colours searches
    // the table once per colour rather than once per pixel.
    QHash<QRgb, int> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        if (format == QImage::Format_Mono)
            std::memset(line, 0, size_t(out.bytesPerLine()));
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is forced to opaque, so colours that differ only in alpha share one cache
            // entry.
            const QRgb c = in[x] | 0xFF000000u;
            auto it = nearest.constFind(c);
            int index;
            if (it != nearest.constEnd()) {
                index = *it;
            } else {
                index = NearestIndex(table, c);
                nearest.insert(c, index);
            }
            if (format == QImage::Format_Mono) {
                // Format_Mono packs the leftmost pixel in the high bit: pixel 10 sets bit 0x80 >>
                // 2 = 0x20 of byte 1.
                if (index)
                    line[x >> 3] |= uchar(0x80 >> (x & 7));
            } else {
                line[x] = uchar(index);
            }
        }
    }
    return out;
}

// A 24- or 32-bit copy of 1-, 24- or 32-bit pixels, a row at a time; 1-bit
// pixels are spread through their palette a half byte at a time. Other
// layouts go through Qt.
QImage ToColour(const QImage& source, QImage::Format format)
{
    const QImage::Format from = source.format();
    // Only a conversion to RGB32 or BGR888 from Mono, RGB32 or BGR888 takes the row loop; a
    // same-format request, any other target or any other source is left to convertToFormat.
    const bool colour = format == QImage::Format_RGB32 || format == QImage::Format_BGR888;
    if (!colour || from == format ||
        (from != QImage::Format_Mono && from != QImage::Format_RGB32 && from != QImage::Format_BGR888))
        return source.convertToFormat(format);
    QImage out(source.size(), format);
    // The palette is handed over only for 1-bit sources; for 24- and 32-bit sources the helper
    // gets an empty list and the loop does not use it.
    const TMonoRowColours colours(from == QImage::Format_Mono ? source.colorTable() : QList<QRgb>());
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* line = out.scanLine(y);
        if (from == QImage::Format_Mono && format == QImage::Format_RGB32)
            colours.ToRgb32(in, reinterpret_cast<QRgb*>(line), source.width());
        else if (from == QImage::Format_Mono)
            colours.ToBgr24(in, line, source.width());
        else if (from == QImage::Format_BGR888)
            Bgr24ToRgb32(in, reinterpret_cast<QRgb*>(line), source.width());
        else
            Rgb32ToBgr24(reinterpret_cast<const QRgb*>(in), line, source.width());
    }
    return out;
}

QImage ConvertStorage(const QImage& source, TPixelFormat pf, const QList<QRgb>& table)
{
    const QImage::Format format = StorageFormat(pf);
    // A null source stays null.
    if (source.isNull())
        return QImage();
    // A source already in its 24- or 32-bit storage format is returned unchanged.
    if (source.format() == format && (format == QImage::Format_BGR888 || format == QImage::Format_RGB32))
        return source;
    // Indexed storage maps colours to `table` by nearest entry; colour storage goes through
    // ToColour.
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        return ToIndexed(source, format, table);
    return ToColour(source, format);
}

// BMP fields are little-endian: Put32(b, 2, 0x12345678) writes the bytes 78 56 34 12 at offsets 2
// to 5, and Get32 reads them back.
void Put16(QByteArray& b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void InvalidBitmap()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5; a zero mask gives 0.
int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales a masked field to 0..255: with mask 0x03E0 the field holds 0..31, so a field value of 16
// becomes 16 * 255 / 31 = 131.
uint8_t MaskValue(uint32_t v, uint32_t mask)
{
    // A zero mask would make max 0 and divide by zero, so that channel reads 0 instead.
    if (!mask)
        return 0;
    const int shift = MaskShift(mask);
    const uint32_t max = mask >> shift;
    return uint8_t(((v & mask) >> shift) * 255 / max);
}

} // namespace

// Canvas ------------------------------------------------------------------------

TBitmapCanvas::TBitmapCanvas(TBitmap* bitmap) : TCanvas(bitmap), Owner(bitmap) {}

// The canvas paints on whatever CanvasImage returns: the stored pixels, a colour working copy, or
// nothing when the bitmap is empty.
QImage* TBitmapCanvas::PaintImage()
{
    return Owner->CanvasImage();
}

// Bitmap ------------------------------------------------------------------------

TBitmap::TBitmap(QObject* parent) : TGraphic(parent), Canvas(new TBitmapCanvas(this))
{
    // Every drawing change reported by the canvas counts as a change of the bitmap.
    Canvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap()
{
    // The painter is let go while the images it may be drawing on still exist.
    Canvas->ReleasePainter();
}

// Index 0 is black and 1 is white, the order 1-bit storage and SetSize's white fill rely on.
QList<QRgb> TBitmap::MonochromePalette()
{
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

// The 16 colours used for 4-bit storage, with black at 0 and white at 15.
QList<QRgb> TBitmap::DefaultPalette16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QList<QRgb> TBitmap::DefaultPalette256()
{
    // The twenty fixed system colours at both ends (0 black, 255 white), a
    // 6 x 6 x 6 colour cube and a grey ramp between them.
    QList<QRgb> t;
    t << qRgb(0, 0, 0) << qRgb(128, 0, 0) << qRgb(0, 128, 0) << qRgb(128, 128, 0) << qRgb(0, 0, 128)
      << qRgb(128, 0, 128) << qRgb(0, 128, 128) << qRgb(192, 192, 192) << qRgb(192, 220, 192)
      << qRgb(166, 202, 240);
    // 10 fixed colours, then a 216-entry cube in steps of 51 reaching 255, then 20 greys, then 10
    // more fixed colours: 256 entries in all.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t << qRgb(r * 51, g * 51, b * 51);
    // Grey ramp from 12 to 240 in steps of 12.
    for (int i = 1; i <= 20; ++i)
        t << qRgb(i * 12, i * 12, i * 12);
    t << qRgb(255, 251, 240) << qRgb(160, 160, 164) << qRgb(128, 128, 128) << qRgb(255, 0, 0)
      << qRgb(0, 255, 0) << qRgb(255, 255, 0) << qRgb(0, 0, 255) << qRgb(255, 0, 255) << qRgb(0, 255, 255)
      << qRgb(255, 255, 255);
    return t;
}

bool TBitmap::Empty() const
{
    return Bits.isNull() || Bits.width() == 0 || Bits.height() == 0;
}

// Folds any working copy back into Bits and releases the painter, so a following change to Bits
// neither loses canvas drawing nor leaves a painter on a replaced image.
void TBitmap::BeforeChange()
{
    Sync();
    Canvas->ReleasePainter();
}

void TBitmap::Sync() const
{
    if (Work.isNull())
        return;
    Canvas->ReleasePainter();
    // Drawing is mapped back to the current palette and storage format: on an 8-bit bitmap, each
    // pixel drawn in a colour not in the table takes the nearest entry.
    Bits = ConvertStorage(Work, PixelFormat, Bits.colorTable());
    Work = QImage();
}

// Empty bitmaps give the canvas nothing. 24- and 32-bit storage is painted in place; other storage
// gets an RGB32 working copy, made once and reused until Sync folds it back.
QImage* TBitmap::CanvasImage()
{
    if (Empty())
        return nullptr;
    const QImage::Format f = Bits.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_BGR888)
        return &Bits;
    if (Work.isNull())
        Work = ToColour(Bits, QImage::Format_RGB32);
    return &Work;
}

// Syncs first, so the returned image includes canvas drawing and is in the storage layout.
const QImage& TBitmap::Image() const
{
    Sync();
    return Bits;
}

// Returns an RGB32 image without syncing; unsynced canvas drawing is taken from Work when present.
QImage TBitmap::ToImage() const
{
    if (!Work.isNull())
        return Work.copy();
    return ToColour(Bits, QImage::Format_RGB32);
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes count as 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == GetWidth() && height == GetHeight())
        return;
    // The product is taken in 64 bits, so a request such as 100000 x 100000 is rejected rather
    // than wrapping.
    if (qint64(width) * height > MaxBitmapPixels)
        throw EOutOfResources("Not enough storage is available to process this command");
    BeforeChange();
    const QImage::Format format = StorageFormat(PixelFormat);
    // Keeps the current palette; a bitmap with no palette yet takes the default one for its pixel
    // format.
    QList<QRgb> table = Bits.colorTable();
    if (table.isEmpty())
        table = PixelFormat == pf1bit   ? MonochromePalette()
                : PixelFormat == pf4bit ? DefaultPalette16()
                                        : DefaultPalette256();
    QImage next;
    // A zero width or height leaves Bits null.
    if (width > 0 && height > 0) {
        next = QImage(width, height, format);
        if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
            next.setColorTable(table);
        // New area is white, as the class library's bitmaps are.
        if (next.colorCount() > 0)
            next.fill(uint(NearestIndex(table, qRgb(255, 255, 255))));
        else
            next.fill(QColor(Qt::white));
        // Copies the overlapping top-left area row by row as raw bits: a width of 10 at 1 bit per
        // pixel copies 1 whole byte, then 2 bits of the next.
        const int rows = std::min(height, Bits.height());
        const int bits = std::min(width, Bits.width()) * next.depth();
        for (int y = 0; y < rows; ++y) {
            std::memcpy(next.scanLine(y), Bits.constScanLine(y), size_t(bits / 8));
            if (bits % 8) {
                // Keeps the high bits of the partial byte, since the leftmost pixel is in the high
                // bit: 2 leftover bits give 0xFF00 >> 2 = 0x3FC0, which as a byte is 0xC0; old
                // pixels fill those bits and the white fill keeps the rest.
                const uchar mask = uchar(0xFF00 >> (bits % 8));
                uchar* to = next.scanLine(y) + bits / 8;
                *to = uchar((*to & ~mask) | (Bits.constScanLine(y)[bits / 8] & mask));
            }
        }
    }
    Bits = next;
    // When no image was made, as for 50 x 0, the requested size is kept in EmptySize; otherwise
    // EmptySize is 0 x 0.
    EmptySize = next.isNull() ? QSize(width, height) : QSize(0, 0);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    // pfCustom cannot be chosen; every other value maps to a storage format.
    if (value == pfCustom)
        throw EInvalidGraphic("Invalid pixel format");
    if (value == PixelFormat)
        return;
    BeforeChange();
    QList<QRgb> table = value == pf1bit   ? MonochromePalette()
                        : value == pf4bit ? DefaultPalette16()
                                          : DefaultPalette256();
    // An 8-bit indexed bitmap with more than 16 palette entries keeps its own palette when set to
    // pf8bit; every other change takes the default palette of the new format.
    if (value == pf8bit && Bits.format() == QImage::Format_Indexed8 && Bits.colorCount() > 16)
        table = Bits.colorTable();
    PixelFormat = value;
    // An empty bitmap only records the format; the next SetSize creates its pixels in that format.
    if (!Empty()) {
        QImage converted = ConvertStorage(Bits, value, table);
        if (converted.colorCount() == 0 &&
            (StorageFormat(value) == QImage::Format_Indexed8 || StorageFormat(value) == QImage::Format_Mono))
            converted.setColorTable(table);
        Bits = converted;
    }
    Changed();
}

void TBitmap::SetMonochrome(bool value)
{
    if (value == GetMonochrome())
        return;
    // Leaving monochrome goes to pfDevice, that is RGB32 storage.
    SetPixelFormat(value ? pf1bit : pfDevice);
}

TColor TBitmap::GetTransparentColor() const
{
    // A fixed colour wins; otherwise the bottom-left pixel decides, read from the working copy
    // when there is one, so unsynced drawing counts.
    if (TransparentMode == tmFixed && TransparentColorValue != clDefault)
        return TransparentColorValue;
    if (Empty())
        return clDefault;
    const QImage& image = Work.isNull() ? Bits : Work;
    return FromQColor(QColor(image.pixel(0, image.height() - 1))) | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor value)
{
    TransparentColorValue = value;
    // Setting clDefault switches to automatic, and choosing tmAuto in SetTransparentMode clears
    // the fixed colour, so mode and colour stay consistent.
    TransparentMode = value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    TransparentMode = value;
    if (value == tmAuto)
        TransparentColorValue = clDefault;
    Changed();
}

void TBitmap::SetColorTable(const QList<QRgb>& table)
{
    BeforeChange();
    // Only indexed storage takes a table; for 24- and 32-bit storage the call still syncs and
    // reports a change.
    if (Bits.format() == QImage::Format_Indexed8 || Bits.format() == QImage::Format_Mono)
        Bits.setColorTable(table);
    Changed();
}

uint8_t* TBitmap::ScanLine(int row)
{
    // Syncs first, so the row holds canvas drawing; the row is in storage layout, for example one
    // byte per pixel for 4-bit bitmaps and B, G, R bytes for 24-bit ones.
    Sync();
    if (row < 0 || row >= Bits.height())
        throw EInvalidGraphicOperation("Scan line index out of range");
    return Bits.scanLine(row);
}

void TBitmap::Assign(TPersistent* Source)
{
    if (auto* other = qobject_cast<TBitmap*>(Source)) {
        if (other == this)
            return;
        BeforeChange();
        // Image() syncs the other bitmap, and copy() gives this one its own pixels.
        Bits = other->Image().copy();
        EmptySize = other->EmptySize;
        PixelFormat = other->PixelFormat;
        Transparent = other->Transparent;
        TransparentMode = other->TransparentMode;
        TransparentColorValue = other->TransparentColorValue;
        Changed();
        return;
    }
    // A null source clears the bitmap to empty.
    if (!Source) {
        BeforeChange();
        Bits = QImage();
        EmptySize = QSize(0, 0);
        Changed();
        return;
    }
    // Any other graphic is converted, and SetImage then picks the pixel format from the image's
    // layout; the transparency flag is taken over as well.
    if (auto* graphic = qobject_cast<TGraphic*>(Source)) {
        // Other pictures hand over their pixels; transparent parts show white.
        QImage image = graphic->ToQImage();
        if (image.hasAlphaChannel()) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
        SetImage(image);
        Transparent = graphic->GetTransparent();
        return;
    }
    // Sources that are not graphics go to the base class.
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* target, const TRect& Rect)
{
    if (Empty() || !target)
        return;
    if (!GetTransparent()) {
        // 24- and 32-bit pixels are drawn as they are stored, without a copy,
        // unless the target draws on these very pixels.
        const QImage& pixels = Work.isNull() ? Bits : Work;
        if (pixels.format() == QImage::Format_RGB32 || pixels.format() == QImage::Format_BGR888) {
            const QImage* surface = target->Image();
            if (!surface || surface->constBits() != pixels.constBits()) {
                target->StretchBltImage(Rect, pixels, TRect(0, 0, GetWidth(), GetHeight()), target->CopyMode);
                return;
            }
        }
    }
    QImage image = ToImage();
    if (GetTransparent()) {
        // The match ignores alpha: the key is the transparent colour's RGB with alpha 255, each
        // pixel is compared the same way, and matching pixels become 0, fully transparent.
        const QRgb key = ToQColor(GetTransparentColor() & 0xFFFFFF).rgb() | 0xFF000000u;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
        target->DrawImage(Rect, image);
        return;
    }
    // The full image is stretched into Rect with the target's copy mode.
    target->StretchBltImage(Rect, image, TRect(0, 0, image.width(), image.height()), target->CopyMode);
}

// Storage and pixel format follow the incoming layout: Mono stays 1-bit, MonoLSB is repacked high
// bit first, Indexed8 becomes pf8bit whatever its colour count, RGB888 and BGR888 become 24-bit,
// and every other layout is converted to RGB32 as pfDevice.
void TBitmap::SetImage(const QImage& image)
{
    BeforeChange();
    if (image.isNull()) {
        Bits = QImage();
        EmptySize = QSize(0, 0);
    } else if (image.format() == QImage::Format_Mono) {
        Bits = image;
        PixelFormat = pf1bit;
    } else if (image.format() == QImage::Format_MonoLSB) {
        Bits = image.convertToFormat(QImage::Format_Mono);
        PixelFormat = pf1bit;
    } else if (image.format() == QImage::Format_Indexed8) {
        Bits = image;
        PixelFormat = pf8bit;
    } else if (image.format() == QImage::Format_BGR888 || image.format() == QImage::Format_RGB888) {
        Bits = image.convertToFormat(QImage::Format_BGR888);
        PixelFormat = pf24bit;
    } else {
        Bits = image.convertToFormat(QImage::Format_RGB32);
        PixelFormat = pfDevice;
    }
    Changed();
}

// BMP files -----------------------------------------------------------------------------

size_t TBitmap::LoadFromMemory(const uint8_t* Data, size_t Size)
{
    // Needs at least the 14-byte file header, a 12-byte core header and the "BM" signature.
    if (!Data || Size < 14 + 12 || Data[0] != 'B' || Data[1] != 'M')
        InvalidBitmap();
    const uint32_t fileSize = Get32(Data + 2);
    const uint32_t offBits = Get32(Data + 10);
    const uint32_t headerSize = Get32(Data + 14);
    // The info header must lie inside the data.
    if (headerSize < 12 || 14 + size_t(headerSize) > Size)
        InvalidBitmap();
    int64_t width, height;
    int bitCount;
    uint32_t compression = 0, clrUsed = 0;
    // A 12-byte header is the core form with 16-bit width and height; any other size must be at
    // least 40 bytes, with 32-bit signed sizes, compression and a colour count.
    const bool core = headerSize == 12;
    if (core) {
        width = Get16(Data + 18);
        height = int16_t(Get16(Data + 20));
        bitCount = Get16(Data + 24);
    } else {
        if (headerSize < 40)
            InvalidBitmap();
        width = int32_t(Get32(Data + 18));
        height = int32_t(Get32(Data + 22));
        bitCount = Get16(Data + 28);
        compression = Get32(Data + 30);
        clrUsed = Get32(Data + 46);
    }
    // A negative height marks rows stored top-down; otherwise the first row in the data is the
    // bottom row.
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    // Sizes are 64-bit, so width * height cannot wrap before the pixel limit check.
    if (width <= 0 || height <= 0 || width * height > MaxBitmapPixels)
        InvalidBitmap();
    // Rows are padded to 4 bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
    const size_t stride = size_t((width * bitCount + 31) / 32 * 4);
    const size_t pixelBytes = stride * size_t(height);

    // Only compression 0 (none) and 3 (bit fields) are read here.
    if (compression != 0 && compression != 3) {
        // Run-length coded and other rare forms: Qt's reader.
        const QImage image = QImage::fromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size)), "BMP");
        if (image.isNull())
            InvalidBitmap();
        SetImage(image);
        // Returns the header's file size when it is at least 26 and fits in the data, else the
        // whole input length.
        return fileSize >= 26 && fileSize <= Size ? fileSize : Size;
    }
    // Written as pixelBytes > Size - offBits, after offBits <= Size is known, so the bound cannot
    // overflow.
    if (offBits > Size || pixelBytes > Size - offBits)
        InvalidBitmap();

    QList<QRgb> table;
    if (bitCount <= 8) {
        // Uses clrUsed when it is nonzero and at most 2^bitCount, else 2^bitCount: an 8-bit file
        // with clrUsed 0 reads 256 entries.
        const size_t entries = clrUsed && clrUsed <= (1u << bitCount) ? clrUsed : (1u << bitCount);
        // Core entries are 3 bytes; info entries are 4, the fourth unused.
        const size_t entrySize = core ? 3 : 4;
        // With bit fields the three masks follow the 40-byte header, so the table starts 12 bytes
        // later.
        const size_t at = 14 + headerSize + (compression == 3 ? 12 : 0);
        if (at + entries * entrySize > offBits)
            InvalidBitmap();
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = Data + at + i * entrySize;
            table << qRgb(e[2], e[1], e[0]);
        }
    }
    QImage image;
    TPixelFormat pf;
    switch (bitCount) {
    case 1:
        image = QImage(int(width), int(height), QImage::Format_Mono);
        pf = pf1bit;
        break;
    case 4:
    case 8:
        image = QImage(int(width), int(height), QImage::Format_Indexed8);
        pf = bitCount == 4 ? pf4bit : pf8bit;
        break;
    case 16:
        image = QImage(int(width), int(height), QImage::Format_RGB32);
        pf = pf16bit;
        break;
    case 24:
        image = QImage(int(width), int(height), QImage::Format_BGR888);
        pf = pf24bit;
        break;
    case 32:
        image = QImage(int(width), int(height), QImage::Format_RGB32);
        pf = pf32bit;
        break;
    default:
        InvalidBitmap();
    }
    // QImage yields a null image when it cannot allocate the pixels.
    if (image.isNull())
        throw EOutOfResources("Not enough storage is available to process this command");
    if (!table.isEmpty()) {
        // A short table is padded with black to 2, 16 or 256 entries, so each index in the pixel
        // data has a colour.
        while (table.size() < (1 << std::min(bitCount, 8)))
            table << qRgb(0, 0, 0);
        image.setColorTable(table);
    }
    // Defaults: 8 bits per channel for 32-bit data, 5 bits per channel for 16-bit data.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bitCount == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    // Bit-field masks are read from just after a 40-byte header, and only when the pixel data
    // starts past them.
    if (compression == 3 && !core && 14 + 40 + 12 <= size_t(offBits)) {
        for (int i = 0; i < 3; ++i)
            masks[i] = Get32(Data + 14 + 40 + 4 * i);
    }
    // 32-bit data with the default masks is copied with alpha forced opaque; other 16- and 32-bit
    // data are scaled field by field through MaskValue.
    const bool plain32 =
        bitCount == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = Data + offBits + stride * size_t(topDown ? row : height - 1 - row);
        uchar* dst = image.scanLine(int(row));
        // 1-, 8- and 24-bit rows match the QImage layout byte for byte, so only the used bytes are
        // copied, not the padding.
        if (bitCount == 1 || bitCount == 8 || bitCount == 24) {
            std::memcpy(dst, src, size_t((width * bitCount + 7) / 8));
        } else if (bitCount == 4) {
            // The high half byte is the left pixel: 0xAB gives pixel 0 = 0xA and pixel 1 = 0xB.
            for (int64_t x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        } else if (plain32) {
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int64_t x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (Get32(src + 4 * x) & 0xFFFFFF);
        } else {
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int64_t x = 0; x < width; ++x) {
                const uint32_t v = bitCount == 16 ? Get16(src + 2 * x) : Get32(src + 4 * x);
                out[x] = qRgb(MaskValue(v, masks[0]), MaskValue(v, masks[1]), MaskValue(v, masks[2]));
            }
        }
    }
    // Nothing is replaced until the whole file has been read, so an invalid file throws earlier
    // and leaves the bitmap unchanged.
    BeforeChange();
    Bits = image;
    PixelFormat = pf;
    Changed();
    const size_t used = size_t(offBits) + pixelBytes;
    // Returns the header's file size when it covers the header and pixels and fits in the data,
    // else the offset plus pixel bytes.
    return fileSize >= used && fileSize <= Size ? fileSize : used;
}

QByteArray TBitmap::SaveToMemory() const
{
    Sync();
    // An empty bitmap saves as an empty array.
    if (Empty())
        return QByteArray();
    QImage image = Bits;
    int bitCount;
    switch (image.format()) {
    case QImage::Format_Mono:
        bitCount = 1;
        break;
    case QImage::Format_Indexed8:
        // 4-bit bitmaps, stored one pixel per byte, are packed back to two per byte.
        bitCount = PixelFormat == pf4bit ? 4 : 8;
        break;
    case QImage::Format_BGR888:
        bitCount = 24;
        break;
    default:
        bitCount = 32;
        break;
    }
    const int width = image.width(), height = image.height();
    const int stride = (width * bitCount + 31) / 32 * 4;
    const QList<QRgb> table = bitCount <= 8 ? image.colorTable() : QList<QRgb>();
    const int colors = bitCount <= 8 ? int(table.size()) : 0;
    // 14 + 40 header bytes, then 4 bytes per table entry: an 8-bit bitmap with 256 entries has its
    // pixels at 1078.
    const int offBits = 14 + 40 + 4 * colors;
    const int fileSize = offBits + stride * height;
    QByteArray out(fileSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, uint32_t(fileSize));
    Put32(out, 10, uint32_t(offBits));
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(width));
    // A positive height means bottom-up rows, so row 0 is written last in the file.
    Put32(out, 22, uint32_t(height));
    Put16(out, 26, 1);
    Put16(out, 28, uint16_t(bitCount));
    Put32(out, 34, uint32_t(stride * height));
    Put32(out, 46, uint32_t(colors));
    for (int i = 0; i < colors; ++i) {
        out[54 + 4 * i] = char(qBlue(table[i]));
        out[54 + 4 * i + 1] = char(qGreen(table[i]));
        out[54 + 4 * i + 2] = char(qRed(table[i]));
    }
    for (int row = 0; row < height; ++row) {
        const uchar* src = image.constScanLine(row);
        char* dst = out.data() + offBits + stride * (height - 1 - row);
        // The zero-filled buffer lets 4-bit pixels be ORed in: even pixels take the high half
        // byte, odd ones the low.
        if (bitCount == 4) {
            for (int x = 0; x < width; ++x)
                dst[x / 2] = char(dst[x / 2] | ((x & 1) ? (src[x] & 0x0F) : (src[x] << 4)));
        } else if (bitCount == 32) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = reinterpret_cast<const QRgb*>(src)[x];
                dst[4 * x] = char(qBlue(c));
                dst[4 * x + 1] = char(qGreen(c));
                dst[4 * x + 2] = char(qRed(c));
            }
        } else {
            std::memcpy(dst, src, size_t((width * bitCount + 7) / 8));
        }
    }
    // Bits past the width of a 1-bit row are written as 0.
    if (bitCount == 1 && width % 8) {
        // Keeps the high bits holding real pixels: a width of 10 leaves 2, giving 0xFF00 >> 2,
        // whose low byte 0xC0 is the mask on byte 1 of each row.
        const char mask = char(0xFF00 >> (width % 8));
        for (int row = 0; row < height; ++row)
            out[offBits + stride * row + width / 8] = char(out[offBits + stride * row + width / 8] & mask);
    }
    return out;
}

void TBitmap::ReadData(TStream* Stream)
{
    uint32_t size = 0;
    // The stream holds a 32-bit length in the machine's byte order, then that many bytes of BMP
    // data; the length is checked against the bytes left before allocating.
    Stream->ReadBuffer(&size, sizeof size);
    if (int64_t(size) > Stream->GetSize() - Stream->GetPosition())
        throw EInvalidGraphic("Bitmap data is shorter than its size");
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    Stream->ReadBuffer(data.data(), size);
    LoadFromMemory(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

void TBitmap::WriteData(TStream* Stream)
{
    // Mirrors ReadData: the 32-bit length, then the BMP bytes; an empty bitmap writes a length of
    // 0.
    const QByteArray data = SaveToMemory();
    const auto size = uint32_t(data.size());
    Stream->WriteBuffer(&size, sizeof size);
    Stream->WriteBuffer(data.constData(), size);
}
