// Feeds arbitrary bytes to the INI reader and editor: nothing may crash, and
// what is written must read back.
#include "platform/os/IniDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TIniDocument document{std::string(bytes)};
    Check(document.Bytes() == bytes);

    // Names taken from the input itself reach the interesting lines.
    std::string name(bytes.substr(0, bytes.find_first_of("\r\n=")).substr(0, 16));
    std::u16string wideName(name.begin(), name.end());
    document.Read<char>(name, name);
    document.Read<char16_t>(wideName, u"key");
    // Each list reads the whole text: a few sections are enough, and every
    // section would make a long input quadratic here, not in the reader.
    const auto sections = document.SectionNames<char>();
    for (size_t i = 0; i < sections.size() && i < 8; ++i)
        document.KeyNames<char>(sections[i]);
    const auto wideSections = document.SectionNames<char16_t>();
    for (size_t i = 0; i < wideSections.size() && i < 8; ++i)
        document.SectionLines<char16_t>(wideSections[i]);

    document.Write<char>("Fuzz", "Key", "value");
    Check(document.Read<char>("FUZZ", "key") == "value");
    document.Write<char16_t>(u"Fuzz", u"Wide", u"\u4E2D");
    Check(document.Read<char16_t>(u"fuzz", u"WIDE") == u"\u4E2D");
    document.Write<char>("Fuzz", "Key", std::nullopt);
    Check(!document.Read<char>("Fuzz", "Key"));
    document.Write<char>("Fuzz", std::nullopt, std::nullopt);
    Check(!document.Read<char16_t>(u"Fuzz", u"Wide"));
    TIniDocument reread(document.Bytes());
    Check(reread.Bytes() == document.Bytes());
    return 0;
}
