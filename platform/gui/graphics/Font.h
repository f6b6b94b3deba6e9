#pragma once
// TFont: a typeface by family name with size, style and colour, at 96 dots
// per inch. Height < 0 is the character height in pixels (the em size),
// Height > 0 the cell height (ascent + descent), as with Win32 fonts.
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/GraphicsObject.h"
#include "platform/os/CodePages.h" // the charset codes

#include <QFont>

inline constexpr int ScreenPixelsPerInch = 96;

// a * b / c rounded half away from zero; -1 when c is 0 (Win32 MulDiv).
int MulDiv(int a, int b, int c);

class TFont : public TGraphicsObject {
    Q_OBJECT
public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)
    enum TFontPitch { fpDefault, fpVariable, fpFixed };
    Q_ENUM(TFontPitch)

private:
    Q_PROPERTY(std::string Name READ GetName WRITE SetName)
    Q_PROPERTY(int Size READ GetSize WRITE SetSize STORED false)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(TFontStyles Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Charset READ GetCharset WRITE SetCharset)
    Q_PROPERTY(TFontPitch Pitch READ GetPitch WRITE SetPitch)

public:
    explicit TFont(QObject* parent = nullptr) : TGraphicsObject(parent) {}

    AnsiString GetName() const { return Name; }
    void SetName(const AnsiString& value);
    // Points: -Height * 72 / 96.
    int GetSize() const;
    void SetSize(int value);
    int GetHeight() const { return Height; }
    void SetHeight(int value);
    TFontStyles GetStyle() const { return Style; }
    void SetStyle(TFontStyles value);
    TColor GetColor() const { return Color; }
    void SetColor(TColor value);
    int GetCharset() const { return Charset; }
    void SetCharset(int value);
    TFontPitch GetPitch() const { return Pitch; }
    void SetPitch(TFontPitch value);
    // Angle of the text line in tenths of a degree, anticlockwise (the
    // escapement of a Win32 font).
    int GetOrientation() const { return Orientation; }
    void SetOrientation(int value);
    // Edges smoothed on screen (the default) or drawn as plain pixels.
    bool GetAntialiased() const { return Antialiased; }
    void SetAntialiased(bool value);

    void Assign(TPersistent* Source) override;

    // The Qt font for this one at 96 dots per inch.
    QFont ToQFont() const;

private:
    AnsiString Name = "MS Sans Serif";
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
    int Charset = 1; // DEFAULT_CHARSET
    TFontPitch Pitch = fpDefault;
    int Orientation = 0;
    bool Antialiased = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

using TFontStyle = TFont::TFontStyle;
using TFontStyles = TFont::TFontStyles;
using TFontPitch = TFont::TFontPitch;
inline constexpr TFontStyle fsBold = TFont::fsBold, fsItalic = TFont::fsItalic,
                            fsUnderline = TFont::fsUnderline, fsStrikeOut = TFont::fsStrikeOut;
inline constexpr TFontPitch fpDefault = TFont::fpDefault, fpVariable = TFont::fpVariable,
                            fpFixed = TFont::fpFixed;
