// Picture sizes and bytes come from label files: whatever they say, the
// readers must stay inside the text and the picture.
#include "label/GraphicData.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = (data[0] << 8 | data[1]) % 1200;
    const int height = (data[2] << 8 | data[3]) % 1200;
    const int shortBy = data[4] % 4; // the count may claim more than the text holds
    // An exactly sized heap copy, so that the sanitizer sees every overrun.
    const std::vector<char> text(data + 5, data + size);
    const int32_t length = int32_t(text.size());

    TMonoPicture picture;
    ScriptCursor packed(text.data(), length);
    const GraphicReadResult r1 = ReadGraphicDataPacked(packed, length + 1 - shortBy, width, height, picture);
    if (packed.Position < 0 || packed.Position > length)
        abort();
    if (r1 == GraphicReadResult::Ok && (picture.GetWidth() != width || picture.GetHeight() != height))
        abort();

    ScriptCursor raw(text.data(), length);
    const GraphicReadResult r2 = ReadGraphicData(raw, width, height, picture);
    if (raw.Position < 0 || raw.Position > length)
        abort();
    if (r2 == GraphicReadResult::Ok) {
        // What was read writes back to the same rows, up to the unused bits.
        const std::vector<unsigned char> rows = GraphicDataBytes(picture, true);
        for (size_t i = 0; i < rows.size(); ++i)
            if ((unsigned char)~rows[i] != (unsigned char)text[i])
                abort();
    }
    return 0;
}
