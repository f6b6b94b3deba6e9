/*
 * Small helpers for bytes, integer text and path names. The path routines cut their input at the
 * first NUL with ZText and find the last delimiter with LastDelimiter. They treat a dot as an
 * extension only when ExtensionDot finds it after that delimiter. The platform queries give fixed
 * answers.
 */
#include "serial/SioMisc.h"

#include "platform/rtl/IntConv.h"

#include <filesystem>

// 0x0F becomes 0xF0, running it twice restores the buffer, and a Len of 0 leaves it untouched.
void NotBuffer(void* Buf, uint32_t Len)
{
    auto* bytes = static_cast<uint8_t*>(Buf);
    for (uint32_t i = 0; i < Len; ++i)
        bytes[i] = uint8_t(~bytes[i]);
}

std::string Long2StrZ(int32_t L)
{
    return std::to_string(L);
}

bool Str2LongZ(const std::string& S, int32_t& I)
{
    int value = 0;
    if (!TryStrToInt(S, value))
        return false;
    I = value;
    return true;
}

std::string StrStCopy(const std::string& S, uint32_t Pos, uint32_t Count)
{
    // Guards substr, which would throw for a Pos past the end. A Count beyond the end is clipped,
    // so ("ABCDE", 3, 10) gives "DE".
    if (Pos >= S.size())
        return {};
    return S.substr(Pos, Count);
}

namespace {

bool IsDelimiter(char c)
{
    return c == ':' || c == '\\' || c == '/';
}

// The text up to the first NUL, as the library's zero-terminated routines saw it.
std::string ZText(const std::string& s)
{
    return s.substr(0, s.find('\0'));
}

// Index of the last delimiter, or npos.
size_t LastDelimiter(const std::string& s)
{
    // Counting i down from the size and reading s[i - 1] stops at 0 without the unsigned index
    // wrapping.
    for (size_t i = s.size(); i > 0; --i)
        if (IsDelimiter(s[i - 1]))
            return i - 1;
    return std::string::npos;
}

// Index of the dot that starts the extension of the file-name part, or npos.
size_t ExtensionDot(const std::string& s)
{
    size_t dot = s.rfind('.');
    size_t delimiter = LastDelimiter(s);
    // A dot before the last delimiter belongs to a folder: in "d.x\f" the dot at 1 precedes the
    // delimiter at 3, so there is no extension.
    if (dot == std::string::npos || (delimiter != std::string::npos && dot < delimiter))
        return std::string::npos;
    return dot;
}

} // namespace

std::string JustPathnameZ(const std::string& PathName)
{
    std::string path = ZText(PathName);
    size_t i = LastDelimiter(path);
    if (i == std::string::npos)
        return {};
    // A root or drive keeps its delimiter: "\x" gives "\", "C:x" gives "C:" and "C:\x" gives
    // "C:\", but "a\b" gives "a".
    if (i == 0 || path[i] == ':' || path[i - 1] == ':')
        return path.substr(0, i + 1);
    return path.substr(0, i);
}

std::string JustFilenameZ(const std::string& PathName)
{
    std::string path = ZText(PathName);
    size_t i = LastDelimiter(path);
    return i == std::string::npos ? path : path.substr(i + 1);
}

std::string JustExtensionZ(const std::string& Name)
{
    std::string name = ZText(Name);
    size_t dot = ExtensionDot(name);
    if (dot == std::string::npos)
        return {};
    return name.substr(dot + 1, 3);
}

std::string AddBackSlashZ(const std::string& DirName)
{
    std::string dir = ZText(DirName);
    if (dir.empty() || IsDelimiter(dir.back()))
        return dir;
    return dir + '\\';
}

bool ExistFileZ(const std::string& FName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(ZText(FName), error);
}

std::string ForceExtensionZ(const std::string& Name, const std::string& Ext)
{
    std::string name = ZText(Name);
    size_t dot = ExtensionDot(name);
    // With no extension, dot is npos and substr keeps the whole name, so "a.txt" and "a" with
    // "bak" both give "a.bak".
    return name.substr(0, dot) + '.' + Ext;
}

std::string DefaultExtensionZ(const std::string& Name, const std::string& Ext)
{
    std::string name = ZText(Name);
    // A trailing dot counts as an extension, so "a." is returned unchanged.
    if (ExtensionDot(name) != std::string::npos)
        return name;
    return name + '.' + Ext;
}

std::string JustName(const std::string& PathName)
{
    std::string name = JustFilenameZ(PathName);
    return name.substr(0, name.find('.'));
}

std::string AddBackSlash(const std::string& DirName)
{
    if (!DirName.empty() && DirName.back() == '"')
        return AddBackSlashZ(DirName.substr(0, DirName.size() - 1)) + '"';
    return AddBackSlashZ(DirName);
}

bool IsWinNT()
{
    return true;
}

bool IsWin2000()
{
    return false;
}
