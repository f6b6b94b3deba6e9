/*
 * Keeps one process-wide table of wide strings, keyed by module and 16-bit id. The table is filled
 * with the layer's messages on first use and afterwards by RegisterStringResource.
 * FindStringResource and Uni_LoadStringW read it under the table's mutex. WideLoadResString first
 * asks the optional hook, then either converts an in-memory 8-bit text or loads from the table
 * through Uni_LoadStringW.
 */
#include "widgets/core/ResourceStrings.h"

#include "platform/os/LastError.h"
#include "widgets/core/WideConversions.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Lock guards Strings; map nodes keep their addresses when other entries are inserted.
struct TStringTable {
    std::mutex Lock;
    std::map<std::pair<HINSTANCE, UINT>, WideString> Strings;
};

void FillLayerMessages(TStringTable& t)
{
    // The layer's own messages, in the program's table.
    const char16_t* layer[] = {
        u"Cannot read WideString from odd byte position",
        u"Cannot write WideString to odd byte position",
        u"Odd size not valid for WideString",
        u"Negative stream size invalid",
        u"Negative stream capacity invalid",
        u"Odd byte position not valid for WideString",
        u"String position invalid",
        u"Capacity cannot be less than size",
        u"%s requires Windows Vista or later",
        u"Buffer overflow",
        u"Invalid UTF7",
        u"Invalid Format Specifier: %s",
        u"Argument types for index %d do not match. (%s <> %s)",
        u"Number of format specifiers do not match.",
    };
    // Ids run upward from 65520 in list order, so the fourteen messages take 65520 to 65533;
    // reordering the list changes their ids.
    UINT id = 65520;
    for (const char16_t* text : layer)
        t.Strings[{MainInstance, id++}] = text;
}

TStringTable& Table()
{
    static TStringTable table;
    // A function-local static is initialised once and thread-safely, so the messages are in place
    // before any lookup; the fill skips Lock because no other code can reach the table yet.
    static const bool filled = (FillLayerMessages(table), true);
    (void)filled;
    return table;
}

} // namespace

TWideCustomLoadResString WideCustomLoadResString;

void RegisterStringResource(HINSTANCE Module, UINT Id, const WideString& Text)
{
    TStringTable& table = Table();
    std::lock_guard guard(table.Lock);
    // Only the low 16 bits of Id count, so 0x10005 and 5 name the same entry.
    table.Strings[{Module, Id & 0xFFFF}] = Text;
}

const WideString* FindStringResource(HINSTANCE Module, UINT Id)
{
    TStringTable& table = Table();
    std::lock_guard guard(table.Lock);
    auto it = table.Strings.find({Module, Id & 0xFFFF});
    // Entries are never removed, so the pointer stays valid.
    return it == table.Strings.end() ? nullptr : &it->second;
}

HINSTANCE FindResourceHInstance(HINSTANCE Module)
{
    return Module;
}

WideString WideLoadResString(PResStringRec ResString)
{
    WideString result;
    // The hook is asked even for a null ResString.
    if (WideCustomLoadResString && WideCustomLoadResString(ResString, result))
        return result;
    if (!ResString)
        return {};
    // An Identifier of 65536 or more is read as the address of a null-terminated 8-bit text.
    if (ResString->Identifier >= 65536) {
        const char* text = reinterpret_cast<const char*>(ResString->Identifier);
        const size_t length = std::strlen(text);
        // A text consisting only of the three mark bytes fails length > 3 and is converted through
        // the code page.
        if (length > 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
            return UTF8ToWideString(AnsiString(text + 3, length - 3));
        return StringToWideStringEx(AnsiString(text, length), DefaultSystemCodePage());
    }
    // 4097 characters leave room for 4096 characters plus the terminator.
    constexpr int BufferSize = 4097;
    WideChar buffer[BufferSize];
    // A null Module pointer means the program's own table.
    const HINSTANCE module = ResString->Module ? *ResString->Module : MainInstance;
    int length =
        Uni_LoadStringW(FindResourceHInstance(module), UINT(ResString->Identifier), buffer, BufferSize);
    return WideString(buffer, size_t(length > 0 ? length : 0));
}

int Uni_LoadStringW(HINSTANCE Instance, UINT Id, WideChar* Buffer, int BufferMax)
{
    const WideString* text = FindStringResource(Instance, Id);
    if (!text) {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return 0;
    }
    // This length query does not count the terminator.
    if (!Buffer || BufferMax < 1)
        return int(text->size());
    // Truncation is silent: with BufferMax 4, "Buffer overflow" copies "Buf" and returns 3.
    const size_t count = std::min(size_t(BufferMax - 1), text->size());
    std::copy(text->begin(), text->begin() + long(count), Buffer);
    Buffer[count] = 0;
    return int(count);
}
