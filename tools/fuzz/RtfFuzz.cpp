// Rich text comes from outside (files, the clipboard): the RTF reader must
// take any bytes without crashing, and what it read must survive the
// writer: writing it and reading that back gives the same document.
#include "platform/gui/comctrls/RichText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TRichDocument document;
    if (!ReadRichText("{\\rtf1 " + bytes, document))
        std::abort();
    TRichDocument reread;
    if (!ReadRichText(WriteRichText(document), reread) || !(reread == document))
        std::abort();
    return 0;
}
