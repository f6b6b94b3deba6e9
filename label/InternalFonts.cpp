/*
 * Keeps the eight internal-font slot names in a global array and moves them to and from an ini
 * file through the private profile calls. ReadInternalFontNames fills each slot from key
 * "Internal<slot>", and WriteInternalFontNames writes them back. ApplyInternalFonts replaces the
 * global only for model class 1. InternalFontSlot turns a font name into a slot from the one digit
 * after the prefix.
 */
#include "label/InternalFonts.h"

#include "label/LabelFormat.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"

#include <vector>

namespace {

constexpr const char* FontsSection = "Fonts";
// The buffer size of the profile reads: values up to 499 characters.
constexpr DWORD NameBufferSize = 500;

std::string KeyName(int slot)
{
    return "Internal" + std::to_string(slot);
}

} // namespace

TInternalFontNames InternalFontNames = {"-", "-", "-", "-", "-", "-", "-", "-"};

std::string InternalFontsPath()
{
    return ProgramDataDir() + "/InternalFonts.ini";
}

TInternalFontNames ReadInternalFontNames()
{
    const std::string path = InternalFontsPath();
    TInternalFontNames names;
    std::vector<char> buffer(NameBufferSize);
    for (int slot = 0; slot < InternalFontCount; ++slot) {
        // The returned length counts the characters copied, so each name is built from exactly
        // those; a missing key gives the empty default and a length of 0.
        const DWORD length = GetPrivateProfileStringA(FontsSection, KeyName(slot).c_str(), "", buffer.data(),
                                                      NameBufferSize, path.c_str());
        names[size_t(slot)] = AnsiString(buffer.data(), length);
    }
    return names;
}

bool WriteInternalFontNames(const TInternalFontNames& names)
{
    const std::string path = InternalFontsPath();
    bool written = true;
    for (int slot = 0; slot < InternalFontCount; ++slot)
        written = WritePrivateProfileStringA(FontsSection, KeyName(slot).c_str(), names[size_t(slot)].c_str(),
                                             path.c_str()) &&
                  written;
    return written;
}

AnsiString InternalFontSlotName(int slot)
{
    if (slot < 0 || slot >= InternalFontCount)
        return "";
    return InternalFontNames[size_t(slot)];
}

void ApplyInternalFonts(int modelClass)
{
    if (modelClass == 1)
        InternalFontNames = ReadInternalFontNames();
}

int InternalFontSlot(const AnsiString& font)
{
    const size_t prefix = LabelFormat::InternalFontPrefix.size();
    // A name no longer than the prefix has no digit to read, so it is refused before indexing past
    // its end.
    if (!LabelFormat::IsInternalFont(font) || font.size() <= prefix)
        return -1;
    const char digit = font[prefix];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}
