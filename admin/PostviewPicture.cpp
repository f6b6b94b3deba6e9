#include "admin/PostviewPicture.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t HeaderLength = 8;
constexpr int DigitsPerSide = 4;
// The picture is this much wider and taller than the reply's pixels.
constexpr int ExtraWidth = 4;
constexpr int ExtraHeight = 6;
// Background indexes: white in each palette.
constexpr uint8_t WhiteInGrey = 255;
constexpr uint8_t WhiteInInvertedGrey = 0;

struct TDepth {
    int Tag;
    const char* Command;
    int PixelsPerByte;
    int CropMargin;
    // One pixel of the picture stands for this many printer dots a side.
    int DotsPerPixel;
};

constexpr TDepth Depths[] = {
    {1, "READ_POSTVIEW_1TO1", 8, 10, 1},
    {2, "READ_POSTVIEW_2TO1", 4, 5, 2},
    {4, "READ_POSTVIEW_4TO1", 2, 4, 4},
    {8, "READ_POSTVIEW_8TO1", 1, 3, 8},
};

// A printer sends whole bytes of a row: its width may be rounded up to eight.
constexpr int RowRounding = 8;

const TDepth* DepthOf(int tag)
{
    for (const TDepth& depth : Depths)
        if (depth.Tag == tag)
            return &depth;
    return nullptr;
}

// Four ASCII digits from `offset`; -1 when one is not a digit.
int Side(const AnsiString& reply, size_t offset)
{
    int value = 0;
    for (int i = 0; i < DigitsPerSide; ++i) {
        const char c = reply[offset + size_t(i)];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Pixel `k` (from the left) of a data byte, as the picture's palette index;
// -1 for a pixel of a 1:1 reply without ink, which keeps the background.
int PixelValue(int tag, uint8_t byte, int k)
{
    switch (tag) {
    case 1:
        return (byte >> (7 - k)) & 1 ? 0 : -1;
    case 2:
        return ((byte >> (6 - 2 * k)) & 3) * 85;
    case 4:
        return ((byte >> (4 - 4 * k)) & 15) * 16;
    default:
        return std::abs(4 * int(byte) - 1) & 0xFF;
    }
}

} // namespace

bool IsPostviewTag(int tag)
{
    return DepthOf(tag) != nullptr;
}

AnsiString PostviewCommand(int tag)
{
    const TDepth* depth = DepthOf(tag);
    return depth ? depth->Command : "";
}

void PostviewLargestPicture(int tag, double dotsPerMm, int& width, int& height)
{
    width = height = 0;
    const TDepth* depth = DepthOf(tag);
    if (!depth || !(dotsPerMm > 0))
        return;
    auto pixels = [&](int mm) {
        return std::min(PostviewLargestSide, int(std::ceil(mm * dotsPerMm / depth->DotsPerPixel)));
    };
    width = std::min(PostviewLargestSide,
                     (pixels(PostviewLongestLabelMm) + RowRounding - 1) / RowRounding * RowRounding);
    height = pixels(PostviewTallestLabelMm);
}

QList<QRgb> TPostviewPicture::Palette() const
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int i = 0; i < 256; ++i) {
        const int grey = InvertedGrey ? 255 - i : i;
        palette.append(qRgb(grey, grey, grey));
    }
    return palette;
}

bool DecodePostview(const AnsiString& reply, int tag, TPostviewPicture& picture, WideString& problem,
                    double dotsPerMm)
{
    const TDepth* depth = DepthOf(tag);
    if (!depth) {
        problem = MessageText(TextNoSuchPostview);
        return false;
    }
    const int width = reply.size() >= HeaderLength ? Side(reply, 0) : -1;
    const int height = reply.size() >= HeaderLength ? Side(reply, DigitsPerSide) : -1;
    if (width < 0 || height < 0) {
        problem = MessageText(TextPostviewNoHeader);
        return false;
    }
    const int smallestWidth = tag == 1 ? PostviewSmallestWidth11 : 1;
    if (width < smallestWidth || height < 1) {
        problem = MessageText(TextPostviewBadSize, {width, height, smallestWidth});
        return false;
    }
    // A larger picture is none the printer made: it would only cost memory.
    int largestWidth = 0, largestHeight = 0;
    PostviewLargestPicture(tag, dotsPerMm, largestWidth, largestHeight);
    if (width > largestWidth || height > largestHeight) {
        problem =
            WideFormat(MessageTexts[TextPostviewTooLarge], {width, height, largestWidth, largestHeight});
        return false;
    }

    TPostviewPicture result;
    result.Width = width + ExtraWidth;
    result.Height = height + ExtraHeight;
    result.InvertedGrey = tag != 1;
    result.Pixels.assign(size_t(result.Width) * size_t(result.Height),
                         result.InvertedGrey ? WhiteInInvertedGrey : WhiteInGrey);

    // Only the bytes that hold pixels of the H rows count; the rest is left out.
    const size_t pixelCount = size_t(width) * size_t(height);
    const size_t bytes =
        std::min(reply.size() - HeaderLength,
                 (pixelCount + size_t(depth->PixelsPerByte) - 1) / size_t(depth->PixelsPerByte));
    const auto* data = reinterpret_cast<const uint8_t*>(reply.data() + HeaderLength);
    int inked = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const size_t first = i * size_t(depth->PixelsPerByte);
        if (data[i] != 0)
            inked = std::max(inked, int(first % size_t(width)));
        for (int k = 0; k < depth->PixelsPerByte; ++k) {
            const size_t p = first + size_t(k);
            if (p >= pixelCount)
                break;
            const int value = PixelValue(tag, data[i], k);
            if (value < 0)
                continue;
            const size_t row = p / size_t(width) + 1, column = p % size_t(width) + 1;
            result.Pixels[row * size_t(result.Width) + column] = uint8_t(value);
        }
    }
    result.InkedWidth = inked + depth->CropMargin;
    picture = std::move(result);
    return true;
}

void PostviewToBitmap(const TPostviewPicture& picture, TBitmap* bitmap, bool cut)
{
    const int width = cut ? std::min(picture.Width, picture.InkedWidth) : picture.Width;
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetSize(width, picture.Height);
    bitmap->SetColorTable(picture.Palette());
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(bitmap->ScanLine(y), picture.Pixels.data() + size_t(y) * size_t(picture.Width),
                    size_t(width));
}
