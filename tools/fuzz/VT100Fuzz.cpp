// The VT100 parser and emulator on arbitrary bytes (as a serial peer may
// send them), and the terminal's map loaders on arbitrary map images. The
// first byte picks the target; a resize now and then moves the screen under
// the stream.
#include "serial/terminal/SioCharSetMapping.h"
#include "serial/terminal/SioKeyboardMapping.h"
#include "serial/terminal/SioVT100Emulator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    if (mode == 3) {
        std::vector<uint8_t> image(data, data + size);
        TSioKeyboardMapping keys;
        keys.LoadFromBinary(image);
        TSioCharSetMapping sets;
        if (sets.LoadFromBinary(image))
            sets.GenerateDrawScript("VT100-linedraw", "lqkxmj");
        return 0;
    }
    static TSioVT100Emulator* emulator = new TSioVT100Emulator(nullptr);
    emulator->ProcessBlock(data, size, csPort);
    if (mode == 1 && size > 0) { // the new size comes from the stream's own bytes
        emulator->Buffer()->SetColCount(2 + data[size / 2] % 200);
        emulator->Buffer()->SetRowCount(2 + data[size / 3] % 40);
        emulator->ProcessBlock(data, size, csPort);
    }
    if (mode == 2)
        emulator->ProcessBlock(reinterpret_cast<const uint8_t*>("\x1b"
                                                                "c"),
                               2, csPort);
    TSioRect r;
    while (emulator->Buffer()->GetInvalidRect(r)) {
    }
    return 0;
}
