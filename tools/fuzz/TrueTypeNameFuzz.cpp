// Font files are outside input: the family-name reader follows the offsets
// and lengths a file gives, and must stay inside it whatever they say.
#include "admin/TrueTypeName.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString name = TrueTypeFamilyName(std::string_view(reinterpret_cast<const char*>(data), size));
    if (name.size() > TrueTypeNameLimit)
        __builtin_trap();
    return 0;
}
