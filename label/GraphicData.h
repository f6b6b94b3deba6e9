#pragma once
// Pictures inside the label text. The value of a DATA key is the picture's
// rows, top first, each (width + 7) / 8 bytes, a 1 bit a printed dot, the
// leftmost dot in the most significant bit. The copy buffer holds the rows
// raw; label and print files hold them packed with the LZ coder, preceded by
// a DATA_SIZE line with the packed length. The width and height travel in the
// BITMAP_WIDTH and BITMAP_HEIGHT lines before them.
#include "label/LabelTextTarget.h"
#include "label/LzCodec.h"
#include "label/MonoPicture.h"
#include "label/ScriptText.h"

#include <cstdint>
#include <vector>

// Largest BITMAP_WIDTH and BITMAP_HEIGHT the reader takes.
constexpr int MaxBitmapSize = 9999;
// Largest DATA_SIZE the reader takes: what the writer's coder may produce for
// the largest picture, so that every picture the program writes reads back.
constexpr int32_t MaxPackedDataSize =
    int32_t(LZ_OutputBound(uint32_t((MaxBitmapSize + 7) / 8) * uint32_t(MaxBitmapSize)));

enum class GraphicDataForm {
    Raw,    // "  DATA=" and the rows: the copy buffer
    Packed, // "  DATA_SIZE=n" CR LF "  DATA=" and n packed bytes: files
};

// The rows of `picture` as they are stored: the bitmap's bytes inverted, with
// the unused low bits of each row's last byte cleared; with `keepBits` (the
// inverse flag of a text or barcode) the bytes exactly as they stand.
std::vector<unsigned char> GraphicDataBytes(const TMonoScanLines& picture, bool keepBits);

// Writes one picture's DATA value (the caller ends its line with CR LF). The
// packed form of an empty picture is "DATA_SIZE=0" and an empty DATA.
void WriteGraphicData(TLabelTextTarget& target, const TMonoScanLines& picture, bool keepBits,
                      GraphicDataForm form);
// Packs `count` bytes and writes the DATA_SIZE and DATA lines.
void WriteGraphicDataPacked(TLabelTextTarget& target, const unsigned char* data, uint32_t count);

enum class GraphicReadResult {
    Ok,
    SizeOutOfRange, // width or height outside 0..MaxBitmapSize, a width of 0 with rows, or
                    // DATA_SIZE outside its range
    DataPastEnd,    // the text ends before the bytes the sizes call for
    BadPackedData,  // the packed bytes do not unpack to exactly the picture's rows
};

// Rebuilds `picture` (width x height, one bit per pixel) from raw rows at the
// cursor; moves the cursor past them. Text that ends too early is refused and
// leaves the cursor at the end.
GraphicReadResult ReadGraphicData(ScriptCursor& text, int width, int height, TMonoScanLines& picture);
// The same from `packedCount` packed bytes; moves the cursor past them when
// they are all there (also when they do not unpack), else to the end.
GraphicReadResult ReadGraphicDataPacked(ScriptCursor& text, int32_t packedCount, int width, int height,
                                        TMonoScanLines& picture);
