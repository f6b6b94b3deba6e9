// Feeds arbitrary bytes to the wide string list's loader, which reads the
// byte-order mark and the text after it: nothing may crash, and what it
// holds must save and load back unchanged.
#include "platform/rtl/Streams.h"
#include "widgets/core/WideStrings.h"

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
    TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
    TUniStringList list;
    list.LoadFromStream(&input);

    TStringStream saved;
    list.SaveToStream(&saved);
    saved.SetPosition(0);
    TUniStringList again;
    again.LoadFromStream(&saved);
    Check(again.Equals(&list));
    // Comma text reads back the same items (a 0 inside an item ends such a text).
    bool hasZero = false;
    for (int i = 0; i < list.Count(); ++i)
        hasZero = hasZero || list.Strings(i).find(u'\0') != std::u16string::npos;
    TUniStringList comma;
    comma.SetCommaText(list.CommaText());
    Check(hasZero || comma.Equals(&list));
    return 0;
}
