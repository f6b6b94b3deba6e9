#include "label/GraphicData.h"

#include "label/LabelFormat.h"
#include "label/LzCodec.h"

#include <cstring>
#include <string>

namespace {

// Sizes the reader takes: each side within 0..MaxBitmapSize. Rows of no
// bytes (0 wide, some high) have nothing to hold them and are refused; no
// rows at all is an empty picture, as the writer has always written it.
bool SizeInRange(int width, int height)
{
    return width >= 0 && width <= MaxBitmapSize && height >= 0 && height <= MaxBitmapSize &&
           !(width == 0 && height > 0);
}

size_t DataSize(int width, int height)
{
    return size_t(TMonoScanLines::RowBytes(width)) * size_t(height);
}

// Stores rows of data bytes into the picture, inverted back into bitmap sense.
void StoreRows(const unsigned char* data, int width, int height, TMonoScanLines& picture)
{
    const int rowBytes = TMonoScanLines::RowBytes(width);
    for (int row = 0; row < height; ++row) {
        unsigned char* line = picture.ScanLine(row);
        for (int i = 0; i < rowBytes; ++i)
            line[i] = (unsigned char)~*data++;
    }
}

} // namespace

std::vector<unsigned char> GraphicDataBytes(const TMonoScanLines& picture, bool keepBits)
{
    const int width = picture.GetWidth(), height = picture.GetHeight();
    const int rowBytes = TMonoScanLines::RowBytes(width), rest = width % 8;
    const unsigned char tailMask = (unsigned char)(0xFF << (8 - rest));
    // Whole rows at a time: a picture may hold 12.5 MB of them.
    std::vector<unsigned char> data(DataSize(width, height));
    for (int row = 0; row < height; ++row) {
        const unsigned char* line = picture.ScanLine(row);
        unsigned char* to = data.data() + size_t(row) * size_t(rowBytes);
        if (keepBits) {
            std::memcpy(to, line, size_t(rowBytes));
            continue;
        }
        for (int i = 0; i < rowBytes; ++i)
            to[i] = (unsigned char)~line[i];
        if (rest != 0)
            to[rowBytes - 1] &= tailMask;
    }
    return data;
}

void WriteGraphicDataPacked(TLabelTextTarget& target, const unsigned char* data, uint32_t count)
{
    // An empty picture packs to no bytes, and still says so: a graphic
    // without its DATA lines would never be complete when read back.
    const std::vector<unsigned char> packed = LZ_PackFast(std::span(data, count));
    target.WriteLabelText(LabelFormat::KeyPrefix("DATA_SIZE") + std::to_string(packed.size()));
    target.WriteLabelText(LabelFormat::LineEnd);
    target.WriteLabelText(LabelFormat::KeyPrefix("DATA"));
    target.WriteLabelBytes(reinterpret_cast<const char*>(packed.data()), packed.size());
}

void WriteGraphicData(TLabelTextTarget& target, const TMonoScanLines& picture, bool keepBits,
                      GraphicDataForm form)
{
    const std::vector<unsigned char> data = GraphicDataBytes(picture, keepBits);
    if (form == GraphicDataForm::Packed) {
        WriteGraphicDataPacked(target, data.data(), uint32_t(data.size()));
        return;
    }
    target.WriteLabelText(LabelFormat::KeyPrefix("DATA"));
    target.WriteLabelBytes(reinterpret_cast<const char*>(data.data()), data.size());
}

GraphicReadResult ReadGraphicData(ScriptCursor& text, int width, int height, TMonoScanLines& picture)
{
    if (!SizeInRange(width, height))
        return GraphicReadResult::SizeOutOfRange;
    const size_t size = DataSize(width, height);
    if (size > size_t(text.Left())) {
        text.Position = text.Length;
        return GraphicReadResult::DataPastEnd;
    }
    picture.SetMonochromeSize(width, height);
    StoreRows(reinterpret_cast<const unsigned char*>(text.Text + text.Position), width, height, picture);
    text.Position += int32_t(size);
    return GraphicReadResult::Ok;
}

GraphicReadResult ReadGraphicDataPacked(ScriptCursor& text, int32_t packedCount, int width, int height,
                                        TMonoScanLines& picture)
{
    if (!SizeInRange(width, height) || packedCount < 0 || packedCount > MaxPackedDataSize)
        return GraphicReadResult::SizeOutOfRange;
    if (packedCount > text.Left()) {
        text.Position = text.Length;
        return GraphicReadResult::DataPastEnd;
    }
    const unsigned char* packed = reinterpret_cast<const unsigned char*>(text.Text + text.Position);
    text.Position += packedCount;
    // Exactly the picture's rows: a stream that unpacks to more or fewer bytes
    // does not belong to this picture.
    const size_t size = DataSize(width, height);
    std::vector<unsigned char> rows(size);
    const int64_t unpacked = LZ_Uncompress(packed, rows.data(), uint32_t(packedCount), uint32_t(size));
    if (unpacked != int64_t(size))
        return GraphicReadResult::BadPackedData;
    picture.SetMonochromeSize(width, height);
    StoreRows(rows.data(), width, height, picture);
    return GraphicReadResult::Ok;
}
