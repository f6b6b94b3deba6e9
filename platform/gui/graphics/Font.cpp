/*
 * Describes a font by name, height, style, colour, charset, pitch, orientation and antialiasing,
 * converts between point size and pixel height through the screen resolution, and builds the Qt
 * font it draws with. Setters hand each field to Update, while Assign copies every field directly
 * and calls Changed once.
 */
#include "platform/gui/graphics/Font.h"

#include "platform/gui/graphics/AnsiText.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <cmath>
#include <cstdlib>

// Multiplies in 64 bits, then divides rounding half away from zero; a zero divisor gives -1.
// MulDiv(8, 96, 72): (768 + 36) / 72 = 11.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    long long q = (std::llabs(p) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    if ((p < 0) != (c < 0))
        q = -q;
    return int(q);
}

void TFont::SetName(const AnsiString& value)
{
    // An empty name is ignored, so the name never becomes empty through this setter.
    if (Name == value || value.empty())
        return;
    Name = value;
    Changed();
}

int TFont::GetSize() const
{
    // Height -11 at 96 pixels per inch: MulDiv(-11, 72, 96) = -8, so the size is 8.
    return -MulDiv(Height, 72, ScreenPixelsPerInch);
}

void TFont::SetSize(int value)
{
    // A size becomes a negative height, the em size in pixels: 8 at 96 gives -11.
    SetHeight(-MulDiv(value, ScreenPixelsPerInch, 72));
}

void TFont::SetHeight(int value)
{
    Update(Height, value);
}

void TFont::SetStyle(TFontStyles value)
{
    Update(Style, value);
}

void TFont::SetColor(TColor value)
{
    Update(Color, value);
}

void TFont::SetCharset(int value)
{
    Update(Charset, value);
}

void TFont::SetPitch(TFontPitch value)
{
    Update(Pitch, value);
}

void TFont::SetOrientation(int value)
{
    Update(Orientation, value);
}

void TFont::SetAntialiased(bool value)
{
    Update(Antialiased, value);
}

void TFont::Assign(TPersistent* Source)
{
    if (auto* font = qobject_cast<TFont*>(Source)) {
        Name = font->Name;
        Height = font->Height;
        Style = font->Style;
        Color = font->Color;
        Charset = font->Charset;
        Pitch = font->Pitch;
        Orientation = font->Orientation;
        Antialiased = font->Antialiased;
        // The fields are set directly rather than through setters, so Changed runs once.
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

QFont TFont::ToQFont() const
{
    QFont f(AnsiToQString(Name));
    f.setBold(Style.testFlag(fsBold));
    f.setItalic(Style.testFlag(fsItalic));
    f.setUnderline(Style.testFlag(fsUnderline));
    f.setStrikeOut(Style.testFlag(fsStrikeOut));
    if (Pitch == fpFixed)
        f.setFixedPitch(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(Antialiased ? QFont::PreferDefault : QFont::NoAntialias);
    f.setKerning(false);
    if (Height < 0) {
        // A negative height is the em size: -11 gives 11 pixels.
        f.setPixelSize(-Height);
    } else if (Height > 0) {
        // A cell height: scale the em size so that ascent + descent fill it.
        QFont probe = f;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        const qreal cell = m.ascent() + m.descent();
        // E.g. Height 13 and a cell of 115 at 100 pixels gives lround(11.30) = 11; a zero cell
        // falls back to Height.
        const int em = cell > 0 ? int(std::lround(Height * 100.0 / cell)) : Height;
        f.setPixelSize(std::max(em, 1));
    } else {
        // Height 0 means 8 points: 11 pixels at 96 pixels per inch.
        f.setPixelSize(-MulDiv(8, ScreenPixelsPerInch, 72));
    }
    return f;
}
