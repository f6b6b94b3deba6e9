/*
 * Reads and writes label lists as a "List" section of numbered keys, and joins label files into
 * one multi-label stream behind a fixed head. A list is read key by key and ends at the first
 * empty key. It is written by building the whole file in memory and replacing the old one at once.
 * BuildMultiLabel checks every file and sums the sizes before reading any. It keeps `file` on the
 * file in hand, so a failure names it.
 */
#include "admin/LabelLists.h"

#include "label/LabelScriptReader.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char16_t* ListSection = u"List";

// Keys count from zero: index 3 gives "File 3".
WideString FileKey(int index)
{
    const std::string number = std::to_string(index);
    return u"File " + WideString(number.begin(), number.end());
}

// A label's name ends in ".vnl", in any case.
bool IsLabelFileName(const WideString& name)
{
    // The name must be longer than the extension, so a bare ".vnl" is refused; the tail is
    // compared without case through its ANSI form.
    const WideString extension = LabelFileExtension;
    if (name.size() <= extension.size())
        return false;
    const std::string tail = WideToAnsi(name.substr(name.size() - extension.size()));
    return AnsiCompareText(tail, WideToAnsi(extension)) == 0;
}

} // namespace

std::vector<WideString> ReadLabelList(const WideString& fileName, bool* tooLong)
{
    if (tooLong)
        *tooLong = false;
    std::vector<WideString> files;
    // One character more than a name may have tells a name that was cut.
    std::vector<WideChar> buffer(LongestLabelListName + 2);
    for (int index = 0; index < MultiLabelLimit; ++index) {
        const DWORD length = GetPrivateProfileStringW(ListSection, FileKey(index).c_str(), u"", buffer.data(),
                                                      DWORD(buffer.size()), fileName.c_str());
        // An empty value and a missing key both read as length 0, so a gap ends the list and later
        // keys are never read.
        if (length == 0)
            break;
        if (length > LongestLabelListName) {
            if (tooLong)
                *tooLong = true;
            // The names already read are dropped too: the list is refused whole.
            return {};
        }
        files.emplace_back(buffer.data(), length);
    }
    return files;
}

bool WriteLabelList(const WideString& fileName, const std::vector<WideString>& files)
{
    TIniDocument document(TIniEncoding::Ansi);
    // All names are checked before any key is written, so a refused list writes nothing.
    for (const WideString& file : files)
        if (file.find_first_of(u"\r\n") != WideString::npos)
            return false; // a line of its own in the file
    for (size_t index = 0; index < files.size(); ++index) {
        const WideString key = FileKey(int(index));
        document.Write<char16_t>(ListSection, std::u16string_view(key), std::u16string_view(files[index]));
    }
    return ReplaceFileContents(NativePathFromWide(fileName), document.Bytes()) != FALSE;
}

TMultiLabelProblem BuildMultiLabel(const std::vector<WideString>& files, size_t limit, std::string& stream,
                                   WideString& file, uint64_t& total)
{
    stream.clear();
    // The total counts the head too, so the limits below apply to the whole stream.
    total = std::strlen(MultiLabelHead);
    // Names and sizes first: nothing is read before the whole is known to fit.
    std::vector<uint64_t> sizes;
    for (const WideString& name : files) {
        file = name;
        std::error_code error;
        const std::string path = NativePathFromWide(name);
        // The error_code overloads do not throw: a missing path, a folder or an unreadable size
        // all count as Missing.
        if (!std::filesystem::is_regular_file(path, error))
            return TMultiLabelProblem::Missing;
        if (!IsLabelFileName(name))
            return TMultiLabelProblem::NotALabel;
        const uint64_t size = std::filesystem::file_size(path, error);
        if (error)
            return TMultiLabelProblem::Missing;
        sizes.push_back(size);
        total += size;
    }
    file.clear();
    // For example, a 1000-byte limit with the 17-byte head and two 500-byte files gives 1017,
    // which is TooLarge; the head and one 3-byte file give 20, which is TooSmall.
    if (total > limit)
        return TMultiLabelProblem::TooLarge;
    if (total <= SmallestMultiLabel)
        return TMultiLabelProblem::TooSmall;

    std::string joined;
    joined.reserve(size_t(total) + 1);
    joined = MultiLabelHead;
    for (size_t i = 0; i < files.size(); ++i) {
        file = files[i];
        std::ifstream in(NativePathFromWide(files[i]), std::ios::binary);
        if (!in)
            return TMultiLabelProblem::Missing;
        // Read what the size said and one byte more: a file that grew since is
        // not taken beyond what was counted.
        const size_t start = joined.size();
        joined.resize(start + size_t(sizes[i]) + 1);
        in.read(joined.data() + start, std::streamsize(sizes[i] + 1));
        const size_t got = size_t(in.gcount());
        // A file that shrank gives fewer bytes and one that grew gives one byte too many; both
        // count as Missing.
        if (got != sizes[i])
            return TMultiLabelProblem::Missing;
        joined.resize(start + got);
        if (!LooksLikeLabelText(std::string_view(joined).substr(start)))
            return TMultiLabelProblem::NotALabel;
    }
    file.clear();
    // The stream is cleared at the start and set only here, so every problem leaves it empty.
    stream = std::move(joined);
    return TMultiLabelProblem::None;
}

bool WriteMultiLabelFile(const WideString& fileName, const std::string& stream)
{
    return ReplaceFileContents(NativePathFromWide(fileName), stream) != FALSE;
}
