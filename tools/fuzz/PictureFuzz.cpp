// Pictures come from outside (dropped files, label graphics, backgrounds):
// the BMP and JPEG readers must refuse bad data with EInvalidGraphic and
// never read or write out of bounds.
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/JpegImage.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t kind = data[0];
    ++data;
    --size;
    try {
        if (kind & 1) {
            TJPEGImage jpeg;
            jpeg.LoadFromMemory(data, size);
        } else {
            TBitmap bmp;
            const size_t used = bmp.LoadFromMemory(data, size);
            if (used > size)
                __builtin_trap();
            // Whatever was read can be drawn on and written again.
            for (int y = 0; y < bmp.GetHeight() && y < 4; ++y)
                bmp.ScanLine(y)[0] ^= 0xFF;
            bmp.SaveToMemory();
        }
    } catch (const Exception&) {
    }
    return 0;
}
