// Feeds arbitrary bytes to the UTF-7 decoder: nothing may crash, what decodes
// must encode back to a text that decodes the same, and any UTF-16 text must
// survive encoding and decoding in every encoder mode.
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideConversions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::u16string decoded = UTF7ToWideString(bytes);
        Check(UTF7ToWideString(WideStringToUTF7(decoded)) == decoded);
    } catch (const EUniGeneralError&) {
        // Invalid UTF-7 is reported, never half-decoded.
    }

    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    for (bool optional : {false, true})
        for (bool close : {false, true}) {
            const std::string encoded = WideStringToUTF7Ex(wide, optional, close);
            for (char c : encoded)
                Check(static_cast<unsigned char>(c) < 128);
            Check(UTF7ToWideString(encoded) == wide);
        }
    return 0;
}
