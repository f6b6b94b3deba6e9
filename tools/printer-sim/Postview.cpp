/*
 * Renders a stored label into printer dots and packs those dots into the grey-level read-back
 * reply. RenderLabel paints every label object with QPainter onto a white 8-bit grey image at the
 * printer's dots per millimetre, applies the orientation flips, then thresholds each pixel into
 * TDots. TRenderer picks a drawing routine per object from its Kind string; pictures that arrive
 * drawn already are copied in, and the rest are drawn with Qt. EncodePostview then shrinks the
 * dots by the reduction factor, adds up each block into a grey value and writes a size header
 * followed by packed rows.
 */
#include "tools/printer-sim/Postview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iconv.h>
#include <string>

namespace printersim {

namespace {

// Larger labels are drawn only up to this many dots a side.
constexpr int MaxDots = 8000;
// A typographic point is 1/72 inch, so 12 pt is 12 × 25.4 / 72 ≈ 4.23 mm.
constexpr double MmPerPoint = 25.4 / 72;

// Text needs the font database, which needs a GUI application object; the
// simulator never shows a window, so the offscreen platform serves.
void EnsureGuiApplication()
{
    // An existing application object, whatever its type, is reused; only the first call without
    // one creates it.
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's whole life, so they are statics
    // rather than locals.
    static int argc = 1;
    static char name[] = "varnimo-printer-sim";
    static char* argv[] = {name, nullptr};
    // The object is never deleted, so it lasts until the process ends.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// Format_Mono with this colour table maps bit value 0 to white and 1 to black, so a set bit in the
// picture prints. Rows must be packed at (Width + 7) / 8 bytes each; a 10-dot-wide picture takes 2
// bytes a row.
QImage PictureImage(const TPicture& picture)
{
    QImage image(picture.Width, picture.Height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int rowBytes = (picture.Width + 7) / 8;
    for (int y = 0; y < picture.Height; ++y)
        std::copy_n(picture.Rows.data() + size_t(y) * size_t(rowBytes), rowBytes, image.scanLine(y));
    return image;
}

// Label text as the printer's internal fonts read it: in its code page, or
// each byte as the character of the same number when it has none or the
// bytes are no text of it.
QString LabelText(const std::string& bytes, unsigned codePage)
{
    // Code page 0 goes straight to the byte-for-byte fallback below.
    if (codePage != 0) {
        const std::string name = "CP" + std::to_string(codePage);
        const iconv_t cd = iconv_open("UTF-16LE", name.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            // One UTF-16 unit is reserved per input byte. If iconv needs more room, it fails,
            // `whole` is false and the Latin-1 fallback is used.
            std::u16string out(bytes.size(), u'\0');
            char* in = const_cast<char*>(bytes.data());
            size_t inLeft = bytes.size();
            char* to = reinterpret_cast<char*>(out.data());
            size_t toLeft = out.size() * sizeof(char16_t);
            // A conversion that stops on an invalid or incomplete byte sequence leaves bytes
            // unread, which also sends the text to the fallback.
            const bool whole = iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1) && inLeft == 0;
            iconv_close(cd);
            if (whole) {
                // toLeft counts the unused bytes at the end of the buffer; dropping them leaves
                // only the converted units.
                out.resize(out.size() - toLeft / sizeof(char16_t));
                return QString::fromStdU16String(out);
            }
        }
    }
    // Latin-1 turns each byte into the code point of the same number, so every byte string gives
    // some text.
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// Draws one label object at a time onto a painter whose units are printer dots. Positions and
// sizes in millimetres are scaled by `Scale`.
class TRenderer {
public:
    TRenderer(QPainter& painter, double dotsPerMm, unsigned codePage)
        : Painter(painter), Scale(dotsPerMm), CodePage(codePage)
    {
    }

    void Draw(const TLabelObject& object);

private:
    double Dots(double mm) const { return mm * Scale; }
    QRectF Box(const TLabelObject& object) const
    {
        return QRectF(Dots(object.X), Dots(object.Y), Dots(object.Width), Dots(object.Height));
    }
    void Shape(const TLabelObject& object, bool filled, bool rounded, bool ellipse);
    void Picture(const TLabelObject& object, bool stretch);
    void Text(const TLabelObject& object);
    void Bars(const TLabelObject& object);

    QPainter& Painter;
    double Scale;
    unsigned CodePage;
};

// The order of the tests matters. The shape suffixes are checked first, and a non-empty Picture
// wins over text and barcode drawing. A kind that matches no branch draws nothing.
void TRenderer::Draw(const TLabelObject& object)
{
    const std::string& kind = object.Kind;
    const bool filled = kind.find("_FILL_") != std::string::npos;
    // save/restore wraps every object, so the translate, rotate, pen and brush set for one object
    // never carry over to the next.
    Painter.save();
    if (kind == "DRAW_LINE")
        Painter.fillRect(Box(object), Qt::black);
    else if (kind.ends_with("RECTANGLE"))
        Shape(object, filled, false, false);
    else if (kind.ends_with("ROUNDED"))
        Shape(object, filled, true, false);
    else if (kind.ends_with("ELLIPSE") || kind.ends_with("CIRCLE"))
        Shape(object, filled, false, true);
    else if (kind == "DRAW_GRAPHIC")
        Picture(object, true);
    else if (!object.Picture.Empty())
        Picture(object, false); // a PC-font text or barcode comes drawn already
    else if (kind == "DRAW_TEXT")
        Text(object);
    else if (kind == "DRAW_BARCODE")
        Bars(object);
    Painter.restore();
}

void TRenderer::Shape(const TLabelObject& object, bool filled, bool rounded, bool ellipse)
{
    QRectF box = Box(object);
    if (filled) {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Qt::black);
    } else {
        // An outline is at least one dot wide, even when LineWidth scales to less.
        double pen = std::max(1.0, Dots(object.LineWidth));
        Painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        Painter.setBrush(Qt::NoBrush);
        // The stroke is centred on the path, so moving each edge in by half the pen keeps the
        // outline inside the object's box. With a 3-dot pen, each side comes in 1.5 dots.
        box.adjust(pen / 2, pen / 2, -pen / 2, -pen / 2);
    }
    if (ellipse)
        Painter.drawEllipse(box);
    else if (rounded) {
        // The corner radius is a quarter of the shorter side of the inset box. A 40 × 20-dot box
        // gets 5-dot corners.
        double radius = std::min(box.width(), box.height()) / 4;
        Painter.drawRoundedRect(box, radius, radius);
    } else
        Painter.drawRect(box);
}

void TRenderer::Picture(const TLabelObject& object, bool stretch)
{
    QImage image = PictureImage(object.Picture);
    QPointF origin(Dots(object.X), Dots(object.Y));
    Painter.translate(origin);
    // The rotation is about the object's origin. Negating the angle turns Qt's clockwise rotation
    // into a counter-clockwise one.
    Painter.rotate(-object.Angle);
    QRectF target(0, 0, image.width(), image.height());
    // Only a stretched graphic with a positive size is scaled to its box; otherwise the image is
    // drawn one picture bit per printer dot.
    if (stretch && object.Width > 0 && object.Height > 0)
        target.setSize(QSizeF(Dots(object.Width), Dots(object.Height)));
    Painter.drawImage(target, image);
}

void TRenderer::Text(const TLabelObject& object)
{
    EnsureGuiApplication();
    QString text = object.UnicodeText.empty()
                       ? LabelText(object.Text, CodePage)
                       : QString::fromUtf16(object.UnicodeText.data(), qsizetype(object.UnicodeText.size()));
    QFont font;
    font.setFamily(object.Font.starts_with("INTERNAL") ? QString("DejaVu Sans")
                                                       : QString::fromLatin1(object.Font));
    // The size in points becomes pixels through millimetres. 10 pt at 8 dots/mm is 10 × 0.3528 × 8
    // ≈ 28.2, which rounds to 28 px, with a floor of 1 px.
    font.setPixelSize(std::max(1, int(std::lround(Dots(object.Size * MmPerPoint)))));
    font.setBold(object.Bold);
    font.setItalic(object.Italic);
    font.setUnderline(object.Underline);
    // Antialiasing is off so that glyph pixels stay pure black or white for the 128 threshold in
    // RenderLabel.
    font.setStyleStrategy(QFont::NoAntialias);
    Painter.setFont(font);
    Painter.translate(Dots(object.X), Dots(object.Y));
    Painter.rotate(-object.Angle);
    // Measuring against a 1 × 1 rectangle with TextDontClip gives the full extent of the text from
    // the object's origin.
    QRectF bounds =
        Painter.boundingRect(QRectF(0, 0, 1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    // Inverse text gets a black box under it and is drawn in white.
    if (object.Inverse) {
        Painter.fillRect(bounds, Qt::black);
        Painter.setPen(Qt::white);
    } else {
        Painter.setPen(Qt::black);
    }
    Painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, text);
}

void TRenderer::Bars(const TLabelObject& object)
{
    // Without its picture a barcode is drawn as bars made of the bits of its
    // text, so that different codes look different.
    QRectF box = Box(object);
    // Each bar is at least one dot wide.
    const double module = std::max(1, object.BarWidth);
    const std::string& text = object.Text;
    if (text.empty() || box.width() <= 0)
        return;
    Painter.translate(box.topLeft());
    Painter.rotate(-object.Angle);
    for (int i = 0; double(i) * module < box.width(); ++i) {
        // Bit i is taken from byte i / 8, most significant bit first, and wraps round the text.
        // For example, i = 10 reads byte 1 with mask 0x20, and with a 1-byte text it reads byte 0
        // again.
        uint8_t byte = uint8_t(text[size_t(i / 8) % text.size()]);
        if (byte & (0x80 >> (i % 8)))
            Painter.fillRect(QRectF(i * module, 0, module, box.height()), Qt::black);
    }
}

} // namespace

// Label sizes are in tenths of a millimetre. A 500-tenths width at 8 dots/mm becomes 50 × 8 = 400
// dots, clamped to the range 1 to MaxDots.
TDots RenderLabel(const TLabel& label, double dotsPerMm, int orientation, unsigned codePage)
{
    const int width = std::clamp(int(std::lround(double(label.Width) / 10 * dotsPerMm)), 1, MaxDots);
    const int height = std::clamp(int(std::lround(double(label.Height) / 10 * dotsPerMm)), 1, MaxDots);
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        TRenderer renderer(painter, dotsPerMm, codePage);
        for (const TLabelObject& object : label.Objects)
            renderer.Draw(object);
    }
    // Orientation 1 flips the image left to right and orientation 2 flips it both ways, which is a
    // 180-degree turn. Orientation 3 does both steps, so the net result is a top-to-bottom flip.
    if (orientation == 1 || orientation == 3)
        image = image.mirrored(true, false);
    if (orientation == 2 || orientation == 3)
        image = image.mirrored(true, true);

    // Grey values below 128 count as ink. The white background is 255, and the non-antialiased
    // drawing is black at 0.
    TDots dots{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            dots.Ink[size_t(y) * size_t(width) + size_t(x)] = row[x] < 128;
    }
    return dots;
}

// The pixel depth equals the factor, so a byte holds 8, 4, 2 or 1 pixels.
std::string EncodePostview(const TDots& dots, int factor, size_t maxBody)
{
    const int bits = factor; // 1, 2, 4 or 8 bits per pixel for factors 1, 2, 4 and 8
    // fullScale is the largest grey value. For factors 1, 2 and 4 it is the largest value the bit
    // depth can hold; for factor 8 it is 64, which fits in 8 bits.
    const int fullScale = factor == 1 ? 1 : factor == 2 ? 3 : factor == 4 ? 15 : 64;
    int width = (dots.Width + factor - 1) / factor;
    // The width is rounded up to a whole number of bytes a row and capped at 9992, the largest
    // multiple of 8 with four digits. For example, 101 dots at factor 2 give 51 pixels, padded to
    // 56.
    width = std::min((width + 7) / 8 * 8, 9992);
    int height = std::min((dots.Height + factor - 1) / factor, 9999);
    const size_t rowBytes = size_t(width) * size_t(bits) / 8;
    // The 8 header bytes count toward maxBody. With maxBody 999999 and 1000-byte rows, at most 999
    // rows are sent.
    if (maxBody > 8 && rowBytes > 0)
        height = int(std::min<size_t>(size_t(height), (maxBody - 8) / rowBytes));

    char header[16];
    std::snprintf(header, sizeof header, "%04d%04d", width, height);
    std::string reply = header;
    reply.reserve(8 + rowBytes * size_t(height));
    const int blockDots = factor * factor;
    for (int y = 0; y < height; ++y) {
        uint32_t byte = 0;
        int filled = 0;
        for (int x = 0; x < width; ++x) {
            int count = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    int px = x * factor + dx, py = y * factor + dy;
                    // Blocks that run past the dots, including the padding columns, count those
                    // missing dots as unprinted.
                    if (px < dots.Width && py < dots.Height && dots.At(px, py))
                        ++count;
                }
            // The count is scaled to fullScale with rounding. At factor 2, 3 of 4 dots printed
            // gives (3 × 3 + 2) / 4 = 2.
            uint32_t value = uint32_t((count * fullScale + blockDots / 2) / blockDots);
            byte = byte << bits | value;
            filled += bits;
            // The width is a multiple of 8, so `filled` always reaches 8 exactly at the end of
            // each row and no partial byte is left over.
            if (filled == 8) {
                reply.push_back(char(byte & 0xFF));
                byte = 0;
                filled = 0;
            }
        }
    }
    return reply;
}

} // namespace printersim
