#pragma once
// One-bit pictures as the label code sees them: rows of bytes, the leftmost
// pixel in the most significant bit, a 1 bit white and a 0 bit black. The
// label window's bitmaps provide this view of themselves; TMonoPicture is a
// plain one for code that runs without a window.
#include <cstddef>
#include <cstdint>
#include <vector>

class TMonoScanLines {
public:
    virtual ~TMonoScanLines() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Makes the picture one bit per pixel of this size. New rows are white.
    virtual void SetMonochromeSize(int width, int height) = 0;
    // At least RowBytes(GetWidth()) bytes.
    virtual unsigned char* ScanLine(int row) = 0;
    virtual const unsigned char* ScanLine(int row) const = 0;

    // Bytes that hold one row of `width` pixels, without padding.
    static int RowBytes(int width) { return (width + 7) / 8; }
};

class TMonoPicture final : public TMonoScanLines {
public:
    TMonoPicture() = default;
    TMonoPicture(int width, int height) { SetMonochromeSize(width, height); }

    int GetWidth() const override { return Width; }
    int GetHeight() const override { return Height; }
    void SetMonochromeSize(int width, int height) override;
    unsigned char* ScanLine(int row) override { return Bits.data() + size_t(row) * size_t(RowBytes(Width)); }
    const unsigned char* ScanLine(int row) const override
    {
        return Bits.data() + size_t(row) * size_t(RowBytes(Width));
    }

    // True for a black pixel.
    bool IsBlack(int x, int y) const { return (ScanLine(y)[x / 8] & (0x80 >> (x % 8))) == 0; }
    void SetBlack(int x, int y, bool black);
    // Equal size and equal pixels; the unused bits at the end of rows do not count.
    bool SamePixels(const TMonoScanLines& other) const;

private:
    int Width = 0, Height = 0;
    std::vector<unsigned char> Bits;
};
