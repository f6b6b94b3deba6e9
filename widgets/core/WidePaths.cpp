// Wide file names: the same rules as the runtime's file-name routines, on
// UTF-16 text (the runtime's routines work on the UTF-8 form, whose
// delimiters are the same single bytes).
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "widgets/core/WideSysUtils.h"

#include <vector>

namespace {

template <class F> WideString ThroughUtf8(const WideString& S, F f)
{
    // Encodes the text, runs the runtime routine on it, and decodes the result back.
    return UTF8Decode(f(UTF8Encode(S)));
}

bool IsPathDelim(WideChar c)
{
    return c == u'\\' || c == u'/';
}

// The folder names of a path after its drive.
std::vector<WideString> Folders(const WideString& path)
{
    std::vector<WideString> folders;
    WideString current;
    // The drive part is skipped and empty parts are dropped: "C:\a\\b\" gives "a" and "b".
    for (WideChar c : path.substr(WideExtractFileDrive(path).size())) {
        if (IsPathDelim(c)) {
            if (!current.empty())
                folders.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        folders.push_back(current);
    return folders;
}

// A text that asks for a growing buffer: Call(size, buffer) returns the
// length written, or the size needed when the buffer is too small; 0 fails.
template <class Call> WideString GrowingBuffer(Call call)
{
    std::vector<WideChar> buffer(MAX_PATH);
    for (;;) {
        // A length at or above the buffer size is the size needed, so the buffer grows to that
        // size plus one and the call repeats. With 260 units a need of 300 is reported, and then
        // 301 units hold the text.
        const DWORD length = call(DWORD(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        if (length < buffer.size())
            return WideString(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

} // namespace

WideString WideIncludeTrailingPathDelimiter(const WideString& S)
{
    return ThroughUtf8(S, IncludeTrailingPathDelimiter);
}

WideString WideIncludeTrailingBackslash(const WideString& S)
{
    return WideIncludeTrailingPathDelimiter(S);
}

WideString WideExcludeTrailingPathDelimiter(const WideString& S)
{
    // Only one trailing delimiter is removed: "a\\" becomes "a\".
    return (!S.empty() && IsPathDelim(S.back())) ? S.substr(0, S.size() - 1) : S;
}

WideString WideExcludeTrailingBackslash(const WideString& S)
{
    return WideExcludeTrailingPathDelimiter(S);
}

bool WideIsDelimiter(const WideString& Delimiters, const WideString& S, int Index)
{
    // Index counts from 1, as the runtime's routines do; an index outside 1..size is never a
    // delimiter.
    return Index >= 1 && size_t(Index) <= S.size() &&
           Delimiters.find(S[size_t(Index - 1)]) != WideString::npos;
}

bool WideIsPathDelimiter(const WideString& S, int Index)
{
    return WideIsDelimiter(u"\\/", S, Index);
}

int WideLastDelimiter(const WideString& Delimiters, const WideString& S)
{
    const size_t found = S.find_last_of(Delimiters);
    // Returns the 1-based position of the last delimiter, or 0 when there is none.
    return found == WideString::npos ? 0 : int(found) + 1;
}

WideString WideChangeFileExt(const WideString& FileName, const WideString& Extension)
{
    // The extension that WideExtractFileExt finds is cut off and Extension is appended; with no
    // extension, Extension is only appended.
    return FileName.substr(0, FileName.size() - WideExtractFileExt(FileName).size()) + Extension;
}

WideString WideExtractFilePath(const WideString& FileName)
{
    return ThroughUtf8(FileName, ExtractFilePath);
}

WideString WideExtractFileDir(const WideString& FileName)
{
    return ThroughUtf8(FileName, ExtractFileDir);
}

WideString WideExtractFileDrive(const WideString& FileName)
{
    return ThroughUtf8(FileName, ExtractFileDrive);
}

WideString WideExtractFileName(const WideString& FileName)
{
    return ThroughUtf8(FileName, ExtractFileName);
}

WideString WideExtractFileExt(const WideString& FileName)
{
    return ThroughUtf8(FileName, ExtractFileExt);
}

WideString WideExtractRelativePath(const WideString& BaseName, const WideString& DestName)
{
    const WideString basePath = WideExtractFilePath(BaseName), destPath = WideExtractFilePath(DestName);
    // Different drives, compared ignoring case, give DestName unchanged.
    if (!WideSameText(WideExtractFileDrive(basePath), WideExtractFileDrive(destPath)))
        return DestName;
    const std::vector<WideString> base = Folders(basePath), dest = Folders(destPath);
    size_t common = 0;
    // Folder names are matched ignoring case, and the first difference ends the common part.
    while (common < base.size() && common < dest.size() && WideSameText(base[common], dest[common]))
        ++common;
    // Written with the delimiter the names use: "/" only when neither has "\".
    const bool slashes = (BaseName + DestName).find(u'\\') == WideString::npos &&
                         (BaseName + DestName).find(u'/') != WideString::npos;
    const WideChar delimiter = slashes ? u'/' : u'\\';
    WideString result;
    // For base "C:\a\b\f.txt" and dest "C:\a\c\g.txt", the two share "a". Then "b" gives "..\" and
    // "c" gives "c\", so the result is "..\c\g.txt".
    for (size_t i = common; i < base.size(); ++i)
        result += WideString(u"..") + delimiter;
    for (size_t i = common; i < dest.size(); ++i)
        result += dest[i] + delimiter;
    return result + WideExtractFileName(DestName);
}

WideString WideExpandFileName(const WideString& FileName)
{
    return GrowingBuffer([&](DWORD size, WideChar* buffer) {
        // GetFullPathNameW takes the size before the buffer; a failure gives the empty text.
        return Uni_GetFullPathNameW(FileName.c_str(), size, buffer, nullptr);
    });
}

WideString WideExtractShortPathName(const WideString& FileName)
{
    // GetShortPathNameW takes the buffer before the size, unlike the call above.
    return GrowingBuffer(
        [&](DWORD size, WideChar* buffer) { return Uni_GetShortPathNameW(FileName.c_str(), buffer, size); });
}

WideString WideGetCurrentDir()
{
    return GrowingBuffer([](DWORD size, WideChar* buffer) { return Uni_GetCurrentDirectoryW(size, buffer); });
}
