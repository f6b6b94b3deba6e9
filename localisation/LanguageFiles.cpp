/*
 * Reads and writes the per-window language files. There are two ways in. Single values go through
 * the profile-string calls. Whole files are read into a TIniDocument after checks on their kind,
 * size and completeness. KeptLanguageDocument keeps loaded documents in a path-keyed map under a
 * lock and checks each one against the file's stat data. SaveLanguageDocument drops a path's entry
 * before writing it, so the next read fetches it again. StoredLanguageValue and SetLanguageValue
 * quote a value so that it reads back unchanged.
 */
#include "localisation/LanguageFiles.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ShownText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The profile calls' buffer: 498 characters and the terminating zero.
constexpr DWORD IniValueBuffer = 499;

// Only space and tab count: the characters whose presence at a value's ends forces quoting.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// `shown`: the box's sentence, naming the file and why, in the current language.
[[noreturn]] void CannotRead(const std::string& path, const AnsiString& why, const WideString& shown)
{
    // The English text goes into the exception message; `shown` travels alongside it for the box.
    throw ELanguageFileUnreadable("The language file \"" + path + "\" cannot be read: " + why, shown);
}

[[noreturn]] void CannotRead(const std::string& path, const AnsiString& why)
{
    CannotRead(path, why, LanguageFileProblemText(path, why));
}

} // namespace

WideString ShownLanguagePath(const std::string& path)
{
    return ShownText(UTF8Decode(path));
}

WideString LanguageFileProblemText(const std::string& path, const AnsiString& why)
{
    return MessageText(TextLanguageFileNotRead, {ShownLanguagePath(path), ShownText(why)});
}

WideString LanguageFileProblemText(const std::string& path, const std::exception& error)
{
    // An unreadable-file error already carries its translated sentence, so it is not rebuilt from
    // what().
    if (const auto* unreadable = dynamic_cast<const ELanguageFileUnreadable*>(&error))
        return unreadable->Shown;
    return LanguageFileProblemText(path, AnsiString(error.what()));
}

AnsiString LanguageFileName(const AnsiString& formName)
{
    // A form named "Main" gives "language\Main.ini".
    return AnsiString(LanguageFolder) + "\\" + formName + ".ini";
}

std::string LanguageFilePath(const AnsiString& formName, const AnsiString& folder)
{
    // An empty folder means the data folder's own language folder.
    if (folder.empty())
        return NativePathFromAnsi(LanguageFileName(formName));
    return NativePathFromAnsi(folder + "\\" + formName + ".ini");
}

WideString ReadIniWide(const AnsiString& section, const AnsiString& key, const AnsiString& file)
{
    // The 499-character zeroed buffer caps a value at 498 characters plus the terminator; longer
    // values come back cut.
    WideChar buffer[IniValueBuffer] = {};
    const WideString wideSection = AnsiToWide(section), wideKey = AnsiToWide(key),
                     wideFile = AnsiToWide(file);
    // The empty default makes a missing key and an empty value read alike.
    GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), u"", buffer, IniValueBuffer,
                             wideFile.c_str());
    return buffer;
}

AnsiString ReadIniAnsi(const AnsiString& section, const AnsiString& key, const AnsiString& file)
{
    char buffer[IniValueBuffer] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, IniValueBuffer, file.c_str());
    return buffer;
}

bool WriteIniWide(const AnsiString& section, const AnsiString& key, const WideString& value,
                  const AnsiString& file)
{
    const WideString wideSection = AnsiToWide(section), wideKey = AnsiToWide(key),
                     wideFile = AnsiToWide(file);
    return WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), value.c_str(), wideFile.c_str());
}

std::optional<TIniDocument> LoadLanguageDocument(const std::string& path)
{
    std::error_code error;
    // Using the error_code overload, any status failure, not only a missing file, reads as not
    // existing and yields nothing instead of a throw.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return std::nullopt;
    if (!fs::is_regular_file(status))
        CannotRead(path, "it is not a file",
                   MessageText(TextLanguageFileNotAFile, {ShownLanguagePath(path)}));
    const auto size = fs::file_size(path, error);
    if (error)
        CannotRead(path, error.message());
    // Shifting by 20 reports the limit in whole megabytes, rounded down.
    if (size > ProfileFileSizeLimit)
        CannotRead(path, "it is larger than " + std::to_string(ProfileFileSizeLimit >> 20) + " MB",
                   MessageText(TextLanguageFileTooLarge,
                               {ShownLanguagePath(path), int(ProfileFileSizeLimit >> 20)}));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        CannotRead(path, std::strerror(errno));
    // In one read of the size the file has; one byte more tells a file that
    // grew meanwhile.
    std::string bytes(size_t(size) + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // Reading size + 1 bytes catches both changes: a file that shrank gives fewer than size bytes,
    // and one that grew gives size + 1.
    if (in.bad() || size_t(in.gcount()) != size_t(size))
        CannotRead(path, "it could not be read whole");
    // This drops the spare byte again.
    bytes.resize(size_t(size));
    return TIniDocument(std::move(bytes));
}

namespace {

// A file kept as it was read, with what tells whether it changed since:
// a file replaced is another inode, one written over has another size or
// time.
struct TKeptDocument {
    // Device and inode tell a replaced file apart; size and modification time tell one written
    // over in place.
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Written{};
    std::shared_ptr<const TIniDocument> Document;

    bool Describes(const struct stat& file) const
    {
        // The time compares down to nanoseconds, so a rewrite within the same second still counts
        // as a change.
        return Device == file.st_dev && Inode == file.st_ino && Size == file.st_size &&
               Written.tv_sec == file.st_mtim.tv_sec && Written.tv_nsec == file.st_mtim.tv_nsec;
    }
};

// KeptLock guards every access to Kept, which maps a path string to its last loaded document.
std::mutex KeptLock;
std::map<std::string, TKeptDocument> Kept;

} // namespace

std::shared_ptr<const TIniDocument> KeptLanguageDocument(const std::string& path)
{
    struct stat file {};
    // The stat is taken before locking; a file stat cannot reach is never served from or stored in
    // the map.
    const bool there = stat(path.c_str(), &file) == 0;
    std::lock_guard lock(KeptLock);
    if (auto kept = Kept.find(path); kept != Kept.end()) {
        if (there && kept->second.Describes(file))
            return kept->second.Document;
        // A stale entry is removed before the reload, so a file that has vanished leaves no entry.
        Kept.erase(kept);
    }
    // Loading happens while the lock is held, so a second caller waits and then finds the new
    // entry.
    std::optional<TIniDocument> read = LoadLanguageDocument(path);
    if (!read)
        return nullptr;
    // Hundreds of look-ups in one file go straight to their sections.
    read->IndexSections();
    auto document = std::make_shared<const TIniDocument>(std::move(*read));
    // Callers share one immutable document through shared_ptr; an entry replaced later stays valid
    // for whoever still holds it.
    if (there)
        Kept[path] = {file.st_dev, file.st_ino, file.st_size, file.st_mtim, document};
    return document;
}

void SaveLanguageDocument(const std::string& path, const TIniDocument& document)
{
    std::error_code error;
    // Creating existing folders is no error; only a failure to make them throws.
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error)
        throw EInOutError("The folder of \"" + path + "\" cannot be made: " + error.message(), error.value());
    {
        std::lock_guard lock(KeptLock);
        // The entry is dropped before writing, so even a failed write forces the next read back to
        // the file.
        Kept.erase(path);
    }
    if (!ReplaceFileContents(path, document.Bytes()))
        throw EInOutError("\"" + path + "\" cannot be written: " + SysErrorMessage(GetLastError()),
                          int(GetLastError()));
}

WideString LanguageValue(const TIniDocument& document, const AnsiString& section, const char* key)
{
    const WideString wideSection = AnsiToWide(section), wideKey = AnsiToWide(key);
    std::optional<WideString> value = document.Read<char16_t>(wideSection, wideKey);
    if (!value)
        return {};
    // The value is cut to 498 characters so this reader agrees with ReadIniWide's buffer limit.
    if (value->size() > IniValueBuffer - 1)
        value->resize(IniValueBuffer - 1);
    return *value;
}

WideString StoredLanguageValue(const AnsiString& section, const WideString& value)
{
    // A line break would end the value and make the rest of it a line of its own.
    if (value.find_first_of(u"\r\n") != WideString::npos)
        throw EInOutError(
            "The text of \"" + section + "\" holds a line break, which a language file cannot hold", 0);
    // The reader trims blanks and takes off one pair of quotes.
    const bool quote =
        !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                           (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                            value.back() == value.front()));
    // " A" becomes "\" A\"" and "'x'" becomes "\"'x'\""; a lone quote character, with a size of 1,
    // is stored as it is.
    return quote ? u"\"" + value + u"\"" : value;
}

namespace {

template <class TDocument>
void SetValue(TDocument& document, const AnsiString& section, const char* key, const WideString& value)
{
    const WideString stored = StoredLanguageValue(section, value);
    const WideString wideSection = AnsiToWide(section), wideKey = AnsiToWide(key);
    // The `template` keyword is needed because Write is a member template of a dependent type.
    document.template Write<char16_t>(wideSection, std::optional<std::u16string_view>(wideKey),
                                      std::optional<std::u16string_view>(stored));
}

} // namespace

void SetLanguageValue(TIniDocument& document, const AnsiString& section, const char* key,
                      const WideString& value)
{
    // Both overloads share SetValue, so quoting and the line-break check are the same for single
    // and batch documents.
    SetValue(document, section, key, value);
}

void SetLanguageValue(TIniBatchDocument& document, const AnsiString& section, const char* key,
                      const WideString& value)
{
    SetValue(document, section, key, value);
}
