// Label texts come from files and the copy buffer: the scanners must stay
// inside the text and always move on, as the reader's main loop relies on.
#include "label/ScriptScanner.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exactly sized heap copy without a terminator, like a file read into memory.
    const std::vector<char> bytes(data, data + size);
    ScriptCursor text(bytes.data(), int32_t(bytes.size()));
    while (!text.AtEnd()) {
        const int32_t lineStart = text.Position;
        const ScriptWord word = ReadCommandWord(text);
        int32_t status = 0, limit = 0;
        switch (word.Check % 6) {
        case 0:
            ReadScriptLine(text, status);
            break;
        case 1: {
            float value = 0;
            ReadScriptFloat(text, value, -100, 999, status, limit);
            break;
        }
        case 2: {
            int32_t value = 0;
            ReadScriptInt(text, value, 0, 99999, status, limit);
            break;
        }
        case 3:
            ReadScriptKey(text);
            break;
        case 4:
            ReadScriptUnicodeLine(text, status);
            break;
        default:
            BarcodeTypeFromName(word);
        }
        if (text.Position < lineStart || text.Position > text.Length)
            abort();
        SkipScriptLine(text);
        if (text.Position <= lineStart || text.Position > text.Length)
            abort();
        if (status < ssOk || status > ssTextTooLong ||
            ScriptStatusReply(status, word.Text, limit).size() > 200)
            abort();
    }
    return 0;
}
