/*
 * Reads typed values back out of a command's parameter list. Each getter goes through Find, which
 * tries the exact name first and then the position. It then parses the stored text and returns the
 * caller's default when no item is found or the text does not read as the wanted type.
 */
#include "serial/terminal/SioEmuCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>

int TSioEmuCommandParams::FindName(const std::string& aName) const
{
    if (aName.empty())
        return -1;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Name == aName)
            return int(i);
    return -1;
}

const std::string* TSioEmuCommandParams::Find(const std::string& aName, int aIndex) const
{
    // Name wins over position. With items ("", "5") and ("row", "3"), Find("row", 0) gives "3",
    // while Find("col", 0) misses the name and falls back to index 0, giving "5".
    int at = FindName(aName);
    if (at < 0)
        at = aIndex;
    // A negative or too large index gives null, so every getter then returns its default.
    if (at < 0 || at >= int(Items.size()))
        return nullptr;
    return &Items[size_t(at)].Value;
}

bool TSioEmuCommandParams::GetBooleanValue(const std::string& aName, int aIndex, bool aDefault) const
{
    const std::string* value = Find(aName, aIndex);
    if (!value)
        return aDefault;
    std::string v = *value;
    // Lower-casing first lets "TRUE" and "FALSE", as written by AddNamedBooleanArg, read back, as
    // do "Yes" or "ON".
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (v == "t" || v == "true" || v == "1" || v == "on" || v == "yes")
        return true;
    if (v == "f" || v == "false" || v == "0" || v == "off" || v == "no")
        return false;
    return aDefault;
}

int32_t TSioEmuCommandParams::GetIntegerValue(const std::string& aName, int aIndex, int32_t aDefault) const
{
    const std::string* value = Find(aName, aIndex);
    if (!value)
        return aDefault;
    int32_t result = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    // std::from_chars does not accept a leading '+', so it is skipped here. "+12" reads as 12,
    // while a lone "+" leaves first equal to last and gives the default.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, result);
    // The whole text must be one number that fits in int32_t. "12x" stops early (end != last),
    // "99999999999" reports out of range, and "" fails the first != last test; all three give the
    // default.
    return error == std::errc() && end == last && first != last ? result : aDefault;
}

uint32_t TSioEmuCommandParams::GetTColorValue(const std::string& aName, int aIndex, uint32_t aDefault) const
{
    // Colours travel through the signed parser. 0xFFFFFFFF is stored by AddNamedTColorArg as "-1",
    // reads back as -1 and casts back to 0xFFFFFFFF.
    return uint32_t(GetIntegerValue(aName, aIndex, int32_t(aDefault)));
}

std::string TSioEmuCommandParams::GetStringValue(const std::string& aName, int aIndex,
                                                 const std::string& aDefault) const
{
    const std::string* value = Find(aName, aIndex);
    return value ? *value : aDefault;
}
