#pragma once
// TBitmap: a picture held as a QImage in the layout the class library's
// device-independent bitmaps have: 1 bit per pixel (most significant bit
// leftmost, index 0 = the first palette colour), 8 bits (palette index),
// 24 bits (blue, green, red bytes) or 32 bits (blue, green, red, unused),
// each row padded to 4 bytes. ScanLine(row) counts rows from the top.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Graphic.h"

#include <QImage>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap;

// The canvas of a bitmap: it draws on the bitmap's pixels (through a
// 32-bit working copy for 1- and 8-bit bitmaps).
class TBitmapCanvas : public TCanvas {
    Q_OBJECT
public:
    explicit TBitmapCanvas(TBitmap* bitmap);

protected:
    QImage* PaintImage() override;
    // An empty bitmap has nothing to draw on: drawing does nothing, measuring works.
    void CreateHandle() override {}

private:
    TBitmap* Owner;
};

class TBitmap : public TGraphic {
    Q_OBJECT
public:
    explicit TBitmap(QObject* parent = nullptr);
    ~TBitmap() override;

    TBitmapCanvas* const Canvas;

    bool Empty() const override;
    int GetWidth() const override { return Bits.isNull() ? EmptySize.width() : Bits.width(); }
    int GetHeight() const override { return Bits.isNull() ? EmptySize.height() : Bits.height(); }
    void SetWidth(int value) override { SetSize(value, GetHeight()); }
    void SetHeight(int value) override { SetSize(GetWidth(), value); }
    // Keeps the pixels that still fit; new pixels are 0 (black in the
    // default palettes).
    void SetSize(int width, int height);

    TPixelFormat GetPixelFormat() const { return PixelFormat; }
    // Converts the pixels; to 1 or 8 bits each colour takes the nearest
    // palette entry.
    void SetPixelFormat(TPixelFormat value);
    bool GetMonochrome() const { return PixelFormat == pf1bit; }
    // True: 1 bit per pixel, black and white. False: back to full colour.
    void SetMonochrome(bool value);

    // Without a fixed colour, the colour of the bottom-left pixel.
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor value);
    TTransparentMode GetTransparentMode() const { return TransparentMode; }
    void SetTransparentMode(TTransparentMode value);

    // The palette of a 1-, 4- or 8-bit bitmap.
    QList<QRgb> GetColorTable() const { return Bits.colorTable(); }
    void SetColorTable(const QList<QRgb>& table);

    // Raises EInvalidGraphicOperation "Scan line index out of range".
    uint8_t* ScanLine(int row);
    int BytesPerScanLine() const { return int(Bits.bytesPerLine()); }

    void Assign(TPersistent* Source) override;
    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    size_t LoadFromMemory(const uint8_t* Data, size_t Size) override;
    QByteArray SaveToMemory() const override;
    // The layout's "Data" of a bitmap: a 32-bit size, then the bitmap file.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    // Kept for callers: the pixels never leave memory here.
    void Dormant() {}
    void FreeImage() {}

    // A 32-bit copy for drawing elsewhere.
    QImage ToImage() const;
    QImage ToQImage() const override { return Image(); }
    // The pixels as stored (pixel format above).
    const QImage& Image() const;
    // Takes a Qt image: indexed and 1-bit images keep their bits, everything
    // else becomes 24 or 32 bits.
    void SetImage(const QImage& image);

    // The default palettes.
    static QList<QRgb> MonochromePalette();
    static QList<QRgb> DefaultPalette256();
    static QList<QRgb> DefaultPalette16();

private:
    friend class TBitmapCanvas;
    QImage* CanvasImage();
    // Writes drawing on the working copy back into the stored pixels.
    void Sync() const;
    void BeforeChange();

    mutable QImage Bits;
    // The size of a bitmap without pixels (one side 0): a width given before
    // the height is kept until the height comes.
    QSize EmptySize{0, 0};
    mutable QImage Work;
    TPixelFormat PixelFormat = pfDevice;
    TTransparentMode TransparentMode = tmAuto;
    TColor TransparentColorValue = clDefault;
};
