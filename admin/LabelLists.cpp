#include "admin/LabelLists.h"

#include "admin/WholeFiles.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"

namespace {

constexpr const char16_t* ListSection = u"List";
// Values are read with a buffer of this many characters and its NUL.
constexpr DWORD ValueBuffer = 500;

WideString FileKey(int index)
{
    const std::string number = std::to_string(index);
    return u"File " + WideString(number.begin(), number.end());
}

} // namespace

std::vector<WideString> ReadLabelList(const WideString& fileName)
{
    std::vector<WideString> files;
    for (int index = 0; index < MultiLabelLimit; ++index) {
        WideChar buffer[ValueBuffer];
        const DWORD length = GetPrivateProfileStringW(ListSection, FileKey(index).c_str(), u"", buffer,
                                                      ValueBuffer, fileName.c_str());
        if (length == 0)
            break;
        files.emplace_back(buffer, length);
    }
    return files;
}

bool WriteLabelList(const WideString& fileName, const std::vector<WideString>& files)
{
    TIniDocument document(TIniEncoding::Ansi);
    for (const WideString& file : files)
        if (file.find_first_of(u"\r\n") != WideString::npos)
            return false; // a line of its own in the file
    for (size_t index = 0; index < files.size(); ++index) {
        const WideString key = FileKey(int(index));
        document.Write<char16_t>(ListSection, std::u16string_view(key), std::u16string_view(files[index]));
    }
    return ReplaceFileContents(NativePathFromWide(fileName), document.Bytes()) != FALSE;
}

bool BuildMultiLabel(const std::vector<WideString>& files, std::string& stream, WideString& missing)
{
    std::string joined = MultiLabelHead;
    for (const WideString& file : files) {
        std::string bytes;
        if (!ReadWholeFile(NativePathFromWide(file), bytes)) {
            missing = file;
            return false;
        }
        joined += bytes;
    }
    stream = std::move(joined);
    return true;
}

bool WriteMultiLabelFile(const WideString& fileName, const std::string& stream)
{
    return ReplaceFileContents(NativePathFromWide(fileName), stream) != FALSE;
}
