#include "platform/os/ProfileStrings.h"

#include "platform/os/CodePages.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/LastError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

template <class C> using Str = std::basic_string<C>;
template <class C> using View = std::basic_string_view<C>;

// Writes are read-modify-write cycles: one at a time in the process.
std::mutex WriteLock;

std::string FileNameToUtf8(const char* name)
{
    return WideToMultiByte(MultiByteToWide(name, CP_ACP), CP_UTF8);
}

std::string FileNameToUtf8(const char16_t* name)
{
    return WideToMultiByte(name, CP_UTF8);
}

// The files a batch of writes holds in memory until it is committed.
struct TPendingFile {
    std::unique_ptr<TIniBatchDocument> Document;
    bool Changed = false;
    // The joined text for reads, made again after each write.
    std::shared_ptr<const TIniDocument> Joined;
};
struct TWriteBatch {
    int Depth = 0;
    // How many of the open batches ask for Unicode files.
    int UnicodeDepth = 0;
    std::unordered_map<std::string, TPendingFile> Files;
    // Each file name is found on disk once per batch: a batch writes the same
    // few files many times over.
    std::unordered_map<std::string, std::string> Paths;
};
thread_local TWriteBatch Batch;

// A bare file name lives in the Windows directory, as on Windows.
template <class C> std::optional<std::string> ProfilePath(const C* fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::string name = FileNameToUtf8(fileName);
    if (Batch.Depth > 0)
        if (auto found = Batch.Paths.find(name); found != Batch.Paths.end())
            return found->second;
    std::string path = name.find_first_of("/\\") == std::string::npos ? NativePath(WindowsDir() + "/" + name)
                                                                      : NativePath(name);
    if (Batch.Depth > 0)
        Batch.Paths.emplace(std::move(name), path);
    return path;
}

enum class TLoad { Loaded, Missing, Failed };

TLoad LoadFile(const std::string& path, std::string& bytes, struct stat* loaded = nullptr,
               bool followLink = true)
{
    // Not blocking: a pipe or a device in a file's place would hold the
    // open until a writer came; the check below then refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        bool missing = errno == ENOENT || errno == ENOTDIR;
        SetLastError(missing ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(errno));
        return missing ? TLoad::Missing : TLoad::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return TLoad::Failed;
    }
    if (info.st_size > off_t(ProfileFileSizeLimit)) {
        close(fd);
        SetLastError(ERROR_FILE_TOO_LARGE);
        return TLoad::Failed;
    }
    if (loaded)
        *loaded = info;
    bytes.clear();
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    while (true) {
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > ProfileFileSizeLimit) {
            close(fd);
            SetLastError(ERROR_FILE_TOO_LARGE);
            return TLoad::Failed;
        }
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastErrorFromErrno();
            close(fd);
            return TLoad::Failed;
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return TLoad::Loaded;
}

// The program's own files (ConvertOwnProfileFiles names them), each with
// how its text is taken when it has no byte-order mark.
struct TOwnForm {
    // The page of the earlier version's text that a file without a mark
    // holds: this version writes every one of them with its mark.
    UINT OlderPage = 0;
    std::function<void(TIniDocument&, UINT)> Converted;
};
std::mutex OwnLock;
std::map<std::string, TOwnForm> OwnPaths;

std::optional<TOwnForm> OwnForm(const std::string& path)
{
    std::lock_guard guard(OwnLock);
    const auto found = OwnPaths.find(path);
    return found == OwnPaths.end() ? std::nullopt : std::optional<TOwnForm>(found->second);
}

bool AllAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool HasUnicodeMark(std::string_view bytes)
{
    return bytes.starts_with(Utf8Mark) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The offset of the first byte that is not part of a UTF-8 character (an
// overlong form, a surrogate or a code point beyond U+10FFFF included) or is
// a NUL; npos when every byte is.
size_t FirstNonUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2, code = c & 0x1F, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, code = c & 0x0F, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, code = c & 0x07, least = 0x10000;
        else
            return i;
        if (i + length > text.size())
            return i;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            code = code << 6 | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// The line (from 1) that holds the byte at `offset`: CR LF, LF and a lone CR
// each end one, as the reader takes them.
size_t LineOf(std::string_view text, size_t offset)
{
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

// Where an own file's text is no text: the line of the first NUL, or of the
// first byte that is not UTF-8 in a file with the UTF-8 mark; 0 when all is
// text. A UTF-16 file is taken as it is; 8-bit text has a character for
// every byte but NUL.
size_t LineNotText(std::string_view bytes)
{
    if (bytes.starts_with(Utf8Mark)) {
        const std::string_view text = bytes.substr(Utf8Mark.size());
        const size_t bad = FirstNonUtf8(text);
        return bad == std::string_view::npos ? 0 : LineOf(text, bad);
    }
    if (HasUnicodeMark(bytes))
        return 0;
    const size_t nul = bytes.find('\0');
    return nul == std::string_view::npos ? 0 : LineOf(bytes, nul);
}

// An own file's bytes as the reader is to take them: without a mark, they
// are an earlier version's text, made UTF-8 from its page.
void TakeOwnText(const std::string& path, std::string& bytes)
{
    if (HasUnicodeMark(bytes))
        return;
    const std::optional<TOwnForm> form = OwnForm(path);
    if (!form || form->OlderPage == 0)
        return;
    TIniDocument document(std::move(bytes));
    document.MakeUtf8(form->OlderPage);
    if (form->Converted)
        form->Converted(document, form->OlderPage);
    bytes = document.Bytes();
}

// A copy of an earlier version's file: "Port.ini.cp1250", or with a number
// after it when that name was taken ("Port.ini.cp1250.2").
struct TOlderCopy {
    std::string Path;
    UINT CodePage;
};

// The page of the copy's name, 0 when it names no copy of `file`.
UINT OlderCopyPage(const std::string& name, const std::string& file)
{
    const std::string prefix = file + OlderCopySuffix;
    if (!name.starts_with(prefix))
        return 0;
    const std::string rest = name.substr(prefix.size());
    const size_t dot = rest.find('.');
    const std::string digits = rest.substr(0, dot);
    auto allDigits = [](const std::string& text) {
        return !text.empty() && text.size() <= 5 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(digits) || (dot != std::string::npos && !allDigits(rest.substr(dot + 1))))
        return 0;
    const UINT page = UINT(std::stoul(digits));
    return page != CP_UTF8 && page != CP_UTF7 && IsValidCodePage(page) ? page : 0;
}

// The copy beside `path` that holds exactly `bytes`, when there is one. Only
// a copy the conversion made counts: a regular file of this user's, one name
// for it alone, not the file itself. A symbolic link, or a second name of
// the file, would say a page of its own name for bytes it never kept.
std::optional<TOlderCopy> FindOlderCopy(const std::string& path, const std::string& bytes)
{
    const fs::path file(path);
    const std::string name = file.filename().string();
    struct stat self {};
    const bool selfKnown = stat(path.c_str(), &self) == 0;
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const UINT page = OlderCopyPage(entry->path().filename().string(), name);
        if (page == 0)
            continue;
        const std::string copyPath = entry->path().string();
        struct stat info {};
        if (lstat(copyPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
            info.st_uid != geteuid() || size_t(info.st_size) != bytes.size() ||
            (selfKnown && info.st_dev == self.st_dev && info.st_ino == self.st_ino))
            continue;
        std::string copy;
        struct stat read {};
        if (LoadFile(copyPath, copy, &read, false) == TLoad::Loaded && read.st_ino == info.st_ino &&
            copy == bytes)
            return TOlderCopy{copyPath, page};
    }
    return std::nullopt;
}

// Keeps `bytes` in a new copy beside `path`, with the file's permissions
// (a user list's 0600 stays so); nothing, with the last error, when it
// cannot be written.
std::optional<TOlderCopy> MakeOlderCopy(const std::string& path, const std::string& bytes, UINT page,
                                        mode_t mode)
{
    constexpr int MaxCopies = 99;
    const std::string name = path + OlderCopySuffix + std::to_string(page);
    for (int n = 1; n <= MaxCopies; ++n) {
        const std::string copy = n == 1 ? name : name + "." + std::to_string(n);
        struct stat taken {};
        if (lstat(copy.c_str(), &taken) == 0)
            continue;
        if (!ReplaceFileContents(copy, bytes.data(), bytes.size(), unsigned(mode & 07777)))
            return std::nullopt;
        return TOlderCopy{copy, page};
    }
    SetLastError(ERROR_FILE_EXISTS);
    return std::nullopt;
}

// The record of a conversion under way: the page it converts from, written
// before the first file is replaced and removed once every file is UTF-8,
// so that a start that was cut off (killed, a full disk, a folder it could
// not write) is finished by the next in the same page, whatever that one's
// language or desktop.
std::string ConversionRecordPath()
{
    return WindowsDir() + "/" + OwnFilesConversionRecord;
}

constexpr std::string_view RecordKey = "Code Page=";

// The page the record names; 0 when there is none, or the name holds no
// regular file of this user's (a link never decides the page).
UINT RecordedPage()
{
    const std::string path = ConversionRecordPath();
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return 0;
    std::string bytes;
    if (LoadFile(path, bytes, nullptr, false) != TLoad::Loaded)
        return 0;
    const size_t at = bytes.find(RecordKey);
    if (at == std::string::npos)
        return 0;
    UINT page = 0;
    size_t digits = 0;
    for (size_t i = at + RecordKey.size();
         i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && digits < 5; ++i, ++digits)
        page = page * 10 + UINT(bytes[i] - '0');
    return digits > 0 && page != CP_UTF8 && page != CP_UTF7 && IsValidCodePage(page) ? page : 0;
}

bool RecordPage(UINT page)
{
    const std::string bytes =
        std::string(Utf8Mark) + "[Conversion]\r\n" + std::string(RecordKey) + std::to_string(page) + "\r\n";
    // The name itself gets the record: a link there is replaced, never followed.
    return ReplaceFileName(ConversionRecordPath(), bytes.data(), bytes.size()) != FALSE;
}

void ForgetRecord()
{
    const std::string path = ConversionRecordPath();
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        unlink(path.c_str());
}

// Reads go through a small cache of parsed files, because the language
// reader asks for hundreds of texts of one file in a row. An entry holds while
// the file is the same: same inode, size and change times. A file stamped
// within a few seconds of now is not kept, since a coarse clock (FAT) could
// hide a second change of the same size. A stamp further off, in the past or
// in the future (a file copied from a computer whose clock was ahead), says
// nothing of a change to come: any write stamps it anew.
struct TFileIdentity {
    dev_t Device;
    ino_t Inode;
    off_t Size;
    timespec Modified, Changed;

    explicit TFileIdentity(const struct stat& info)
        : Device(info.st_dev), Inode(info.st_ino), Size(info.st_size), Modified(info.st_mtim),
          Changed(info.st_ctim)
    {
    }
    bool operator==(const TFileIdentity& other) const
    {
        auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               same(Modified, other.Modified) && same(Changed, other.Changed);
    }
};

struct TCachedFile {
    std::string Path;
    TFileIdentity Identity;
    std::shared_ptr<const TIniDocument> Document;
};

constexpr size_t CachedFiles = 8;
constexpr time_t SettledSeconds = 3;
std::mutex CacheLock;
std::deque<TCachedFile> Cache;

bool Settled(const struct stat& info)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return info.st_mtim.tv_sec + SettledSeconds < now.tv_sec ||
           info.st_mtim.tv_sec > now.tv_sec + SettledSeconds;
}

void ForgetFile(const std::string& path)
{
    std::lock_guard guard(CacheLock);
    std::erase_if(Cache, [&](const TCachedFile& entry) { return entry.Path == path; });
}

// The pending file of a batch, for reads; null outside a batch.
std::shared_ptr<const TIniDocument> PendingDocument(const std::string& path)
{
    if (Batch.Depth == 0)
        return nullptr;
    auto found = Batch.Files.find(path);
    if (found == Batch.Files.end())
        return nullptr;
    TPendingFile& file = found->second;
    if (!file.Joined) {
        auto joined = std::make_shared<TIniDocument>(file.Document->Document());
        joined->IndexSections();
        file.Joined = std::move(joined);
    }
    return file.Joined;
}

std::shared_ptr<const TIniDocument> OpenDocument(const std::optional<std::string>& path)
{
    if (!path)
        return nullptr;
    if (auto pending = PendingDocument(*path))
        return pending;
    struct stat info {};
    if (stat(path->c_str(), &info) == 0) {
        std::lock_guard guard(CacheLock);
        for (const auto& entry : Cache)
            if (entry.Path == *path && entry.Identity == TFileIdentity(info))
                return entry.Document;
    }
    std::string bytes;
    if (LoadFile(*path, bytes, &info) != TLoad::Loaded)
        return nullptr;
    TakeOwnText(*path, bytes);
    auto document = std::make_shared<TIniDocument>(std::move(bytes));
    ForgetFile(*path);
    if (Settled(info)) {
        document->IndexSections();
        std::lock_guard guard(CacheLock);
        Cache.push_front({*path, TFileIdentity(info), document});
        if (Cache.size() > CachedFiles)
            Cache.pop_back();
    }
    return document;
}

// Copies a value into the caller's buffer, cut to size - 1 characters.
template <class C> DWORD CopyValue(const Str<C>& value, C* buffer, DWORD size)
{
    size_t length = value.size();
    if (length >= size) {
        length = size - 1;
        SetLastError(ERROR_MORE_DATA);
    }
    std::copy_n(value.begin(), length, buffer);
    buffer[length] = 0;
    return static_cast<DWORD>(length);
}

// Copies a list of names, each NUL-terminated, with one more NUL at the end.
template <class C> DWORD CopyList(const std::vector<Str<C>>& items, C* buffer, DWORD size)
{
    Str<C> joined;
    for (const auto& item : items) {
        joined += item;
        joined.push_back(0);
    }
    if (joined.size() + 1 <= size) {
        std::copy(joined.begin(), joined.end(), buffer);
        buffer[joined.size()] = 0;
        if (joined.empty() && size >= 2)
            buffer[1] = 0;
        return static_cast<DWORD>(joined.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::copy_n(joined.begin(), size - 2, buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

template <class C>
DWORD GetString(const C* section, const C* key, const C* defaultValue, C* buffer, DWORD size,
                const C* fileName)
{
    if (!buffer || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = 0;
    std::shared_ptr<const TIniDocument> document = OpenDocument(ProfilePath(fileName));
    // A file refused for its size says so; any other missing value is "not found".
    const DWORD missing =
        !document && GetLastError() == ERROR_FILE_TOO_LARGE ? ERROR_FILE_TOO_LARGE : ERROR_FILE_NOT_FOUND;
    if (document)
        SetLastError(ERROR_SUCCESS);
    if (!section || !key) {
        std::vector<Str<C>> names;
        if (document)
            names = section ? document->KeyNames<C>(section) : document->SectionNames<C>();
        return CopyList(names, buffer, size);
    }
    if (document) {
        if (auto value = document->Read<C>(section, key))
            return CopyValue(*value, buffer, size);
    }
    Str<C> fallback = defaultValue ? defaultValue : Str<C>();
    while (!fallback.empty() && fallback.back() == C(' '))
        fallback.pop_back();
    SetLastError(missing);
    return CopyValue(fallback, buffer, size);
}

template <class C> bool HasLineBreak(const C* text)
{
    for (; text && *text; ++text)
        if (*text == C('\r') || *text == C('\n'))
            return true;
    return false;
}

template <class C> std::optional<View<C>> Optional(const C* text)
{
    if (!text)
        return std::nullopt;
    return View<C>(text);
}

// The file a write edits: its document, or a new one when it is missing.
// Nothing when the write fails (FALSE, the last error set) or has nothing
// to do (TRUE: deleting from a file that is not there).
template <class C>
std::optional<TIniDocument> DocumentToEdit(const std::string& path, bool deleting, BOOL& result)
{
    std::string bytes;
    const TLoad load = LoadFile(path, bytes);
    if (load == TLoad::Failed) {
        result = FALSE;
        return std::nullopt;
    }
    if (load == TLoad::Missing && deleting) {
        SetLastError(ERROR_SUCCESS);
        result = TRUE;
        return std::nullopt;
    }
    const std::optional<TOwnForm> form = OwnForm(path);
    const bool own = form.has_value();
    if (load == TLoad::Loaded && own) {
        // What cannot be read is not written over: it would be lost.
        if (LineNotText(bytes) != 0) {
            SetLastError(ERROR_INVALID_DATA);
            result = FALSE;
            return std::nullopt;
        }
        // An earlier version's text that the start could not convert, or
        // that appeared since, is converted as the start would have: its
        // page put on record for the files still to convert, and its old
        // bytes kept in a copy, before this write makes it UTF-8.
        if (!HasUnicodeMark(bytes) && !AllAscii(bytes) && form->OlderPage != 0 &&
            !FindOlderCopy(path, bytes)) {
            struct stat info {};
            bool kept = false;
            if (stat(path.c_str(), &info) != 0)
                SetLastErrorFromErrno();
            else
                kept = (RecordedPage() != 0 || RecordPage(form->OlderPage)) &&
                       MakeOlderCopy(path, bytes, form->OlderPage, info.st_mode).has_value();
            if (!kept) {
                result = FALSE;
                return std::nullopt;
            }
        }
        TakeOwnText(path, bytes);
    }
    if (load == TLoad::Loaded)
        return TIniDocument(std::move(bytes));
    if (Batch.UnicodeDepth > 0 || own)
        return TIniDocument(TIniEncoding::Utf8);
    return TIniDocument(std::is_same_v<C, char16_t> ? TIniEncoding::Utf16LE : TIniEncoding::Ansi);
}

// A file the reader would refuse is not written: the old one stays.
bool WithinSizeLimit(const std::string& bytes)
{
    if (bytes.size() <= ProfileFileSizeLimit)
        return true;
    SetLastError(ERROR_FILE_TOO_LARGE);
    return false;
}

// A write inside a batch: the file is read once, then edited in memory.
template <class C> BOOL WritePending(const std::string& path, const C* section, const C* key, const C* value)
{
    auto found = Batch.Files.find(path);
    if (found == Batch.Files.end()) {
        BOOL result = TRUE;
        std::optional<TIniDocument> document;
        {
            std::lock_guard guard(WriteLock);
            document = DocumentToEdit<C>(path, !key || !value, result);
        }
        if (!document)
            return result;
        TPendingFile file;
        file.Document = std::make_unique<TIniBatchDocument>(*document);
        found = Batch.Files.emplace(path, std::move(file)).first;
    }
    TPendingFile& file = found->second;
    if (Batch.UnicodeDepth > 0 && file.Document->Encoding() == TIniEncoding::Ansi) {
        file.Document->MakeUtf8();
        file.Changed = true;
        file.Joined.reset();
    }
    if (file.Document->Write<C>(section, Optional(key), Optional(value))) {
        file.Changed = true;
        file.Joined.reset();
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

template <class C> BOOL WriteString(const C* section, const C* key, const C* value, const C* fileName)
{
    if (!section && !key && !value) {
        // Windows flushes its cache here and reports FALSE; there is no cache.
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    if (!section || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto path = ProfilePath(fileName);
    if (!path)
        return FALSE;
    if (Batch.Depth > 0)
        return WritePending(*path, section, key, value);
    std::lock_guard guard(WriteLock);
    BOOL result = TRUE;
    std::optional<TIniDocument> document = DocumentToEdit<C>(*path, !key || !value, result);
    if (!document)
        return result;
    bool changed = document->Write<C>(section, Optional(key), Optional(value));
    if (changed) {
        const std::string bytes = document->Bytes();
        if (!WithinSizeLimit(bytes))
            return FALSE;
        ForgetFile(*path);
        if (!ReplaceFileContents(*path, bytes))
            return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

template <class C> UINT GetInt(const C* section, const C* key, int defaultValue, const C* fileName)
{
    if (!section || !key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<UINT>(defaultValue);
    }
    std::shared_ptr<const TIniDocument> document = OpenDocument(ProfilePath(fileName));
    std::optional<Str<C>> value;
    if (document)
        value = document->Read<C>(section, key);
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    size_t i = 0;
    while (i < value->size() && ((*value)[i] == C(' ') || (*value)[i] == C('\t')))
        ++i;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == C('-') || (*value)[i] == C('+')))
        negative = (*value)[i++] == C('-');
    unsigned base = 10;
    if (i + 1 < value->size() && (*value)[i] == C('0') &&
        ((*value)[i + 1] == C('x') || (*value)[i + 1] == C('X'))) {
        base = 16;
        i += 2;
    }
    UINT result = 0;
    for (; i < value->size(); ++i) {
        auto c = static_cast<char32_t>((*value)[i]);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        result = result * base + digit;
    }
    return negative ? 0u - result : result;
}

template <class C> DWORD GetSection(const C* section, C* buffer, DWORD size, const C* fileName)
{
    if (!buffer || size == 0 || !section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = 0;
    std::shared_ptr<const TIniDocument> document = OpenDocument(ProfilePath(fileName));
    std::vector<Str<C>> lines;
    if (document) {
        SetLastError(ERROR_SUCCESS);
        lines = document->SectionLines<C>(section);
    }
    return CopyList(lines, buffer, size);
}

template <class C> DWORD GetSectionNames(C* buffer, DWORD size, const C* fileName)
{
    return GetString<C>(nullptr, nullptr, nullptr, buffer, size, fileName);
}

} // namespace

DWORD GetPrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                               char* lpReturnedString, DWORD nSize, const char* lpFileName)
{
    return GetString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
}

DWORD GetPrivateProfileStringW(const WideChar* lpAppName, const WideChar* lpKeyName,
                               const WideChar* lpDefault, WideChar* lpReturnedString, DWORD nSize,
                               const WideChar* lpFileName)
{
    return GetString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
}

BOOL WritePrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpString,
                                const char* lpFileName)
{
    return WriteString(lpAppName, lpKeyName, lpString, lpFileName);
}

BOOL WritePrivateProfileStringW(const WideChar* lpAppName, const WideChar* lpKeyName,
                                const WideChar* lpString, const WideChar* lpFileName)
{
    return WriteString(lpAppName, lpKeyName, lpString, lpFileName);
}

UINT GetPrivateProfileIntA(const char* lpAppName, const char* lpKeyName, int nDefault, const char* lpFileName)
{
    return GetInt(lpAppName, lpKeyName, nDefault, lpFileName);
}

UINT GetPrivateProfileIntW(const WideChar* lpAppName, const WideChar* lpKeyName, int nDefault,
                           const WideChar* lpFileName)
{
    return GetInt(lpAppName, lpKeyName, nDefault, lpFileName);
}

DWORD GetPrivateProfileSectionA(const char* lpAppName, char* lpReturnedString, DWORD nSize,
                                const char* lpFileName)
{
    return GetSection(lpAppName, lpReturnedString, nSize, lpFileName);
}

DWORD GetPrivateProfileSectionW(const WideChar* lpAppName, WideChar* lpReturnedString, DWORD nSize,
                                const WideChar* lpFileName)
{
    return GetSection(lpAppName, lpReturnedString, nSize, lpFileName);
}

DWORD GetPrivateProfileSectionNamesA(char* lpszReturnBuffer, DWORD nSize, const char* lpFileName)
{
    return GetSectionNames(lpszReturnBuffer, nSize, lpFileName);
}

DWORD GetPrivateProfileSectionNamesW(WideChar* lpszReturnBuffer, DWORD nSize, const WideChar* lpFileName)
{
    return GetSectionNames(lpszReturnBuffer, nSize, lpFileName);
}

std::shared_ptr<const TIniDocument> ReadProfileDocument(const char* lpFileName)
{
    std::shared_ptr<const TIniDocument> document = OpenDocument(ProfilePath(lpFileName));
    if (!document || document->IsIndexed())
        return document;
    auto indexed = std::make_shared<TIniDocument>(*document);
    indexed->IndexSections();
    return indexed;
}

TProfileWriteBatch::TProfileWriteBatch(TProfileFileForm form)
    : Outermost(Batch.Depth == 0), Unicode(form == TProfileFileForm::Unicode)
{
    ++Batch.Depth;
    if (Unicode)
        ++Batch.UnicodeDepth;
}

TProfileWriteBatch::~TProfileWriteBatch()
{
    Commit();
    --Batch.Depth;
    if (Unicode)
        --Batch.UnicodeDepth;
}

BOOL TProfileWriteBatch::Commit()
{
    if (!Outermost)
        return TRUE;
    DWORD firstError = ERROR_SUCCESS;
    for (auto& [path, file] : Batch.Files) {
        if (!file.Changed)
            continue;
        ForgetFile(path);
        std::lock_guard guard(WriteLock);
        const std::string bytes = file.Document->Document().Bytes();
        if ((!WithinSizeLimit(bytes) || !ReplaceFileContents(path, bytes)) && firstError == ERROR_SUCCESS)
            firstError = GetLastError();
    }
    Batch.Files.clear();
    Batch.Paths.clear();
    SetLastError(firstError);
    return firstError == ERROR_SUCCESS ? TRUE : FALSE;
}

TOwnFilesConversion ConvertOwnProfileFiles(const std::vector<TOwnProfileFile>& files, UINT olderPage)
{
    using TKind = TOwnFileProblem::TKind;
    TOwnFilesConversion result;
    std::lock_guard guard(WriteLock);
    // A conversion that an earlier start began goes on in its page.
    const UINT recorded = RecordedPage();
    const UINT page = recorded ? recorded : olderPage;
    struct TFound {
        const TOwnProfileFile* File;
        std::string Path;
        std::string Shown; // the path a message names, without the "./" of a relative name
        TLoad Load;
        std::string Bytes;
        struct stat Info {};
        DWORD Error = ERROR_SUCCESS;
    };
    std::vector<TFound> found;
    for (const TOwnProfileFile& file : files) {
        const std::optional<std::string> path = ProfilePath(file.FileName);
        if (!path)
            continue;
        {
            std::lock_guard own(OwnLock);
            OwnPaths[*path] = TOwnForm{page, file.Converted};
        }
        ForgetFile(*path);
        TFound entry{&file, *path, fs::path(*path).lexically_normal().string(), TLoad::Missing, {}};
        entry.Load = LoadFile(*path, entry.Bytes, &entry.Info);
        entry.Error = GetLastError();
        found.push_back(std::move(entry));
    }
    auto problem = [&](const TFound& file, TKind kind, size_t line, DWORD error, UINT filePage) {
        result.Problems.push_back({file.File->FileName, file.Shown, kind, line, error, filePage});
    };
    // The page is on record before the first copy is made or file replaced;
    // where it cannot be, nothing is, and a later start begins anew.
    bool onRecord = recorded != 0;
    DWORD recordError = ERROR_SUCCESS;
    // Files still in the earlier version's text, for a later start to finish.
    size_t left = 0;
    for (const TFound& file : found) {
        if (file.Load == TLoad::Missing)
            continue;
        if (file.Load == TLoad::Failed) {
            struct stat named {};
            const bool regular = stat(file.Path.c_str(), &named) != 0 || S_ISREG(named.st_mode);
            problem(file,
                    !regular                             ? TKind::NotAFile
                    : file.Error == ERROR_FILE_TOO_LARGE ? TKind::TooLarge
                                                         : TKind::Unreadable,
                    0, file.Error, 0);
            continue;
        }
        if (const size_t line = LineNotText(file.Bytes)) {
            problem(file, TKind::NotText, line, ERROR_INVALID_DATA, 0);
            continue;
        }
        // The mark is this version's, or another tool's UTF-8; without it,
        // text of ASCII alone reads the same in every page.
        if (HasUnicodeMark(file.Bytes) || AllAscii(file.Bytes))
            continue;
        std::optional<TOlderCopy> copy = FindOlderCopy(file.Path, file.Bytes);
        const UINT filePage = copy ? copy->CodePage : page;
        // Read in its page until it is converted.
        {
            std::lock_guard own(OwnLock);
            OwnPaths[file.Path].OlderPage = filePage;
        }
        ++left;
        if (!onRecord && recordError == ERROR_SUCCESS) {
            onRecord = RecordPage(page);
            if (!onRecord)
                recordError = GetLastError();
        }
        if (!onRecord) {
            problem(file, TKind::NotConverted, 0, recordError, filePage);
            continue;
        }
        // The old bytes are kept before anything is replaced; the copy also
        // tells later starts the page of a file left as it is.
        const bool copied = !copy;
        if (!copy) {
            copy = MakeOlderCopy(file.Path, file.Bytes, filePage, file.Info.st_mode);
            if (!copy) {
                problem(file, TKind::NotConverted, 0, GetLastError(), filePage);
                continue;
            }
        }
        // A file the user made read-only is not replaced, even where the
        // folder would let a new file be renamed over it.
        if (FileReadOnly(file.Path)) {
            // Said when first found; later starts read it in its page.
            if (copied)
                problem(file, TKind::ReadOnly, 0, ERROR_ACCESS_DENIED, filePage);
            continue;
        }
        TIniDocument document(file.Bytes);
        document.MakeUtf8(filePage);
        if (file.File->Converted)
            file.File->Converted(document, filePage);
        const std::string converted = document.Bytes();
        ForgetFile(file.Path);
        if (!WithinSizeLimit(converted) || !ReplaceFileContents(file.Path, converted)) {
            problem(file, TKind::NotConverted, 0, GetLastError(), filePage);
            continue;
        }
        --left;
        result.Converted.push_back(
            {file.File->FileName, file.Shown, fs::path(copy->Path).lexically_normal().string(), filePage});
    }
    // Every file is this version's now: the next start has nothing to finish.
    if (left == 0 && onRecord)
        ForgetRecord();
    return result;
}

BOOL OwnProfileFileReplaceable(const char* lpFileName)
{
    const std::optional<std::string> path = ProfilePath(lpFileName);
    if (!path)
        return FALSE;
    std::string bytes;
    const TLoad load = LoadFile(*path, bytes);
    if (load == TLoad::Missing)
        return TRUE;
    if (load == TLoad::Failed)
        return FALSE;
    if (LineNotText(bytes) != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    return TRUE;
}
