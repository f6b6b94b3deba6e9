#pragma once
// TCanvas: the class library's drawing surface, painting with QPainter into
// a QImage (a control's backing image, a bitmap) or another paint device (a
// printer page). It keeps the Win32 device-context rules the program's
// drawing relies on: rectangles exclude their right and bottom edges, a line
// leaves out its last pixel, the pen's raster mode applies to lines and
// shapes (so a not-xor figure drawn twice is gone), text is placed by the top
// of its cell, and the device context's text colour, background colour and
// background mode follow the font and brush.
#include "platform/gui/graphics/Brush.h"
#include "platform/gui/graphics/Font.h"
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/graphics/Pen.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class TGraphic;
class TBitmap;
class TCanvas;
// The metrics and glyph advances of one font, shared by every canvas of the
// thread that draws with the same face, size and style.
struct TCanvasFontCache;

// A device context is its canvas.
using HDC = TCanvas*;

// Raster operations of block transfers (CopyMode, BitBlt): the Win32 ROP3 codes.
using TCopyMode = DWORD;
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                       SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                       NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                       PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                       DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
inline constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                           cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                           cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT,
                           cmSrcAnd = SRCAND, cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE,
                           cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT, cmWhiteness = WHITENESS;

// DrawText format flags.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000,
    DT_EDITCONTROL = 0x2000,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000,
    DT_NOFULLWIDTHCHARBREAK = 0x80000,
    DT_HIDEPREFIX = 0x100000,
    DT_PREFIXONLY = 0x200000,
};
// ExtTextOut options.
enum : unsigned { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_RTLREADING = 0x80 };
// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// The A, B and C widths of a glyph: space before, ink width, space after.
struct ABC {
    int abcA = 0;
    unsigned abcB = 0;
    int abcC = 0;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 400;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

class TCanvas : public TPersistent {
    Q_OBJECT
public:
    explicit TCanvas(QObject* parent = nullptr);
    ~TCanvas() override;

    // Owned; changing any of them updates the device context.
    TFont* const Font;
    TPen* const Pen;
    TBrush* const Brush;
    TCopyMode CopyMode = cmSrcCopy;
    // ExtTextOut options added to every TextOut/TextRect (ETO_RTLREADING and the like).
    unsigned TextFlags = 0;
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Draw into this image from now on (a control's backing image; not
    // owned). nullptr detaches. Call again (or ReleasePainter) before the
    // image is resized or replaced.
    void SetImage(QImage* image);
    // The image drawn into (nullptr for a printer page or when detached).
    QImage* Image();
    // True while there is something to draw on.
    bool HandleAllocated();
    // Makes what the canvas draws on where its kind makes it on demand (a
    // control's window, a bitmap's pixels); a canvas with nothing to draw on
    // raises EInvalidOperation "Canvas does not allow drawing".
    void HandleNeeded();
    HDC GetHandle() { return Redirect ? Redirect : this; }
    // Draws on another device context's surface until set back to nullptr
    // (a paint message's device context attached to a control's canvas).
    void SetHandle(HDC dc);
    // Ends the painter kept open between calls, so that the image may be
    // read, resized or replaced directly.
    void ReleasePainter();

    // Lock/Unlock bracket a sequence of drawing (kept for callers; drawing
    // happens on the calling thread only).
    void Lock() { ++LockCount; }
    void Unlock()
    {
        if (LockCount > 0)
            --LockCount;
    }
    int GetLockCount() const { return LockCount; }

    // Clipping: the rectangle all drawing is limited to (the whole surface
    // when nothing is selected).
    TRect GetClipRect();
    void SetClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    // A polygonal clip region (alternate fill); an empty list removes clipping.
    void SetClipPolygon(const std::vector<TPoint>& points);
    void RemoveClip();

    // Lines and shapes.
    TPoint PenPos;
    void MoveTo(int X, int Y);
    // Draws from PenPos to (X, Y) without the last pixel; PenPos moves there.
    void LineTo(int X, int Y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    // Brush fills, unaffected by the pen mode.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);

    TColor GetPixels(int X, int Y);
    void SetPixels(int X, int Y, TColor color);

    // Text: (X, Y) is the top left of the text cell.
    void TextOut(int X, int Y, const AnsiString& Text);
    void TextRect(const TRect& r, int X, int Y, const AnsiString& Text);
    int TextWidth(const AnsiString& Text);
    int TextHeight(const AnsiString& Text);
    TSize TextExtent(const AnsiString& Text);
    void TextOutW(int X, int Y, const WideString& Text);
    void TextRectW(const TRect& r, int X, int Y, const WideString& Text);
    TSize TextExtentW(const WideString& Text);
    // How far a line of text drawn at x = 0 reaches: its advance, or beyond
    // it as far as a glyph's ink goes (an antialiased or slanted edge), which
    // a clip at the advance would cut.
    int TextInkEndW(const WideString& Text);
    // Win32 DrawText on this canvas; returns the text height (see DrawTextW).
    int DrawText(const AnsiString& Text, TRect& r, unsigned Format);
    int DrawTextW(const WideString& Text, TRect& r, unsigned Format);

    // Pictures and block transfers.
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& r, TGraphic* Graphic);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap to Dest, painting the pixels of Color with the
    // brush (left as they are when the brush is clear). A Dest with a negative
    // width or height (Right left of Left, Bottom above Top) mirrors the copy.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

    // The device context's own state (SetTextColor, SetBkColor, SetBkMode).
    // They follow Font->Color, Brush->Color and Brush->Style whenever those change.
    COLORREF DcTextColor = 0;
    COLORREF DcBkColor = 0xFFFFFF;
    int DcBkMode = OPAQUE;

    // Device context operations behind the Win32 calls of Gdi.h.
    bool ExtTextOut(int X, int Y, unsigned Options, const TRect* r, const QString& Text, const int* Dx);
    TSize TextExtentOf(const QString& Text);
    int TextInkEndOf(const QString& Text);
    // A character the font lacks takes the widths of the glyph another font
    // gives it, as it is drawn; false when no font has a glyph for it.
    bool CharABCWidths(char32_t First, char32_t Last, ABC* out);
    TEXTMETRIC TextMetrics();
    int DrawTextQ(const QString& Text, TRect& r, unsigned Format);
    void TextRectQ(const TRect& r, int X, int Y, const QString& Text);
    // A ROP3 block transfer from Source (or only the pattern/destination when
    // the code needs no source), scaled from SourceRect to DestRect.
    void StretchBlt(const TRect& DestRect, TCanvas* Source, const TRect& SourceRect, DWORD Rop);
    void StretchBltImage(const TRect& DestRect, const QImage& Source, const TRect& SourceRect, DWORD Rop);
    // Draws Image scaled into Dest, blending by its alpha channel (pictures
    // with transparent parts).
    void DrawImage(const TRect& Dest, const QImage& Image);
    // Draws with Qt's painter on the surface, in its pixels (formatted text
    // that a Qt document lays out, on the screen or a printer page).
    void DrawWithPainter(const std::function<void(QPainter& Painter)>& Draw);
    // Dots per inch of the surface (96 for the screen and bitmaps).
    virtual int PixelsPerInch() const { return ScreenPixelsPerInch; }
    // The surface size in pixels.
    virtual QSize SurfaceSize();

protected:
    // Called by HandleNeeded while there is nothing to draw on; the default
    // raises, as a plain canvas has no way to make a surface.
    virtual void CreateHandle();
    // The paint device drawn on; nullptr when there is none. The default is
    // the attached image.
    virtual QPaintDevice* PaintDevice();
    // The image behind PaintDevice for pixel access; nullptr when there is none.
    virtual QImage* PaintImage();
    // A new painter on PaintDevice; a printer canvas hands out its page painter.
    virtual QPainter* OpenPainter();
    virtual void ClosePainter();
    void Changing();
    void Changed();

    QPainter* ActivePainter = nullptr;

private:
    // The open painter, set up for drawing: shapes with the pen's raster
    // mode, everything else blended over; or with the given mode.
    QPainter* Begin(bool forShape);
    QPainter* Begin(QPainter::CompositionMode mode);
    void End();
    TCanvasFontCache& Metrics();
    void FontChanged();
    void BrushChanged();
    void ApplyClip(QPainter& p);
    void DrawLinePixels(QPainter& p, const std::vector<TPoint>& points, bool closed);
    void DrawShape(const std::function<void(QPainter&)>& draw, bool fill);
    void ShapePath(int kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    int GlyphAdvance(TCanvasFontCache& Face, char16_t ch, quint32 glyph);
    bool PixelExists(int X, int Y);

    QImage* AttachedImage = nullptr;
    TCanvas* Redirect = nullptr;
    int LockCount = 0;
    std::shared_ptr<TCanvasFontCache> Cache;
    std::optional<TRect> ClipRectValue;
    std::vector<TPoint> ClipPolygon;
};

// The height Qt gives a line of Font (QFontMetrics::height), from the font
// metrics the canvases share.
int FontLineHeight(const TFont& Font);

// The class library's 3-D frame: Width rings of TopColor on the top and left
// and BottomColor on the bottom and right; Rect ends inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
