/*
 * Splits and joins program-style file names as plain strings, and performs disk operations on
 * POSIX. Each name is turned into a native path, and errno is translated into a Win32 last error.
 * The name routines accept both "\" and "/" and a leading drive, and never touch the disk. The
 * disk routines go through Native, StatOf and Fail, so each failure leaves a Win32 number for
 * RaiseLastOSError. FileAge and the two DOS conversions share the packed layout: the date in the
 * high 16 bits, the time in the low 16.
 */
#include "platform/rtl/FileRoutines.h"

#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysConst.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsDelim(char c)
{
    return c == '\\' || c == '/';
}

// A drive is one ASCII letter followed by DriveDelim: "C:" and "c:x" count, but "1:" and ":" do
// not.
bool HasDrive(const AnsiString& s)
{
    return s.size() >= 2 && s[1] == DriveDelim &&
           ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// 0-based index of the last path or drive delimiter; npos when none.
size_t LastDelim(const AnsiString& s)
{
    size_t i = s.find_last_of("\\/");
    // A name with no delimiter but a drive still splits after the colon at index 1. For "C:file",
    // ExtractFilePath gives "C:" and ExtractFileName gives "file".
    if (i == AnsiString::npos && HasDrive(s))
        i = 1;
    return i;
}

std::string Native(const AnsiString& name)
{
    return NativePathFromAnsi(name);
}

AnsiString FromNative(const std::string& path)
{
    return WideToAnsi(UTF8Decode(path));
}

// A real folder path without a trailing "/" (the root stays "/").
std::string ExcludeTrailingSlash(std::string path)
{
    // The size test keeps the root itself: "/a//" becomes "/a", and "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Sets the last error from errno; a missing folder above `path` is
// ERROR_PATH_NOT_FOUND, as on Windows, rather than a missing file.
bool Fail(const std::string& path)
{
    // errno is saved first because the filesystem check below may overwrite it.
    const int error = errno;
    std::error_code ignored;
    // ENOENT alone cannot tell a missing file from a missing folder, but the parent check can. For
    // "/x/y/z" with no "/x/y", the result is ERROR_PATH_NOT_FOUND; with "/x/y" present, the errno
    // mapping decides.
    if (error == ENOENT && !std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ignored))
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        SetLastError(Win32ErrorFromErrno(error));
    return false;
}

bool StatOf(const AnsiString& name, struct stat& st)
{
    // An empty name is refused before any conversion, with ERROR_PATH_NOT_FOUND.
    if (name.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const std::string path = Native(name);
    // Fail always returns false, so the expression is true only on success and sets the last error
    // otherwise. The same pattern ends every disk routine below.
    return stat(path.c_str(), &st) == 0 || Fail(path);
}

} // namespace

AnsiString ExtractFilePath(const AnsiString& FileName)
{
    size_t i = LastDelim(FileName);
    return i == AnsiString::npos ? AnsiString() : FileName.substr(0, i + 1);
}

AnsiString ExtractFileDir(const AnsiString& FileName)
{
    size_t i = LastDelim(FileName);
    if (i == AnsiString::npos)
        return AnsiString();
    // Drops the final delimiter only when it is a real separator that follows neither another
    // delimiter nor the drive. "C:\a\b" gives "C:\a". "C:\x" keeps "C:\" (i is 2 after a drive).
    // "\\x" keeps "\\". "C:x" gives "C:", because index 1 is the colon.
    if (i > 0 && IsDelim(FileName[i]) && !IsDelim(FileName[i - 1]) && !(i == 2 && HasDrive(FileName)))
        return FileName.substr(0, i);
    return FileName.substr(0, i + 1);
}

AnsiString ExtractFileName(const AnsiString& FileName)
{
    size_t i = LastDelim(FileName);
    return i == AnsiString::npos ? FileName : FileName.substr(i + 1);
}

AnsiString ExtractFileExt(const AnsiString& FileName)
{
    // A dot before the last delimiter belongs to a folder: "a.b\c" has no extension, and "a\b.c"
    // gives ".c". A name ending in a dot gives ".".
    size_t dot = FileName.rfind('.');
    size_t delim = LastDelim(FileName);
    if (dot == AnsiString::npos || (delim != AnsiString::npos && dot < delim))
        return AnsiString();
    return FileName.substr(dot);
}

AnsiString ExtractFileDrive(const AnsiString& FileName)
{
    if (HasDrive(FileName))
        return FileName.substr(0, 2);
    // The UNC form, where both leading characters are delimiters. With no delimiter after the
    // server, or none after the share, the whole name is the drive: "\\srv" and "\\srv\share" both
    // stay whole.
    if (FileName.size() >= 2 && IsDelim(FileName[0]) && IsDelim(FileName[1])) {
        // "\\server\share": up to the delimiter after the share name.
        size_t server = FileName.find_first_of("\\/", 2);
        if (server == AnsiString::npos)
            return FileName;
        size_t share = FileName.find_first_of("\\/", server + 1);
        return share == AnsiString::npos ? FileName : FileName.substr(0, share);
    }
    return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension)
{
    AnsiString ext = ExtractFileExt(FileName);
    // Works on lengths. With no extension, ext is empty and Extension is simply appended; "a.txt"
    // with ".bak" gives "a.bak".
    return FileName.substr(0, FileName.size() - ext.size()) + Extension;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& S)
{
    if (!S.empty() && IsDelim(S.back()))
        return S;
    // The delimiter follows the name's style: "a/b" gets "/", while "a\b", "a/b\c" and "abc" get
    // PathDelim.
    bool slashesOnly = S.find('/') != AnsiString::npos && S.find('\\') == AnsiString::npos;
    return S + (slashesOnly ? '/' : PathDelim);
}

AnsiString IncludeTrailingBackslash(const AnsiString& S)
{
    return IncludeTrailingPathDelimiter(S);
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& S)
{
    return (!S.empty() && IsDelim(S.back())) ? S.substr(0, S.size() - 1) : S;
}

AnsiString ExcludeTrailingBackslash(const AnsiString& S)
{
    return ExcludeTrailingPathDelimiter(S);
}

bool IsPathDelimiter(const AnsiString& S, int Index)
{
    // Index is 1-based, so only 1..size can be true. Zero, negative and past-the-end indexes give
    // false and are never used as subscripts.
    return Index >= 1 && size_t(Index) <= S.size() && IsDelim(S[size_t(Index - 1)]);
}

AnsiString ExpandFileName(const AnsiString& FileName)
{
    // An empty name yields the data folder itself. lexically_normal only folds "." and ".." in the
    // text; it neither follows links nor checks that the path exists.
    if (FileName.empty())
        return FromNative(ProgramDataDir());
    return FromNative(std::filesystem::path(Native(FileName)).lexically_normal().string());
}

AnsiString GetCurrentDir()
{
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    // A failure gives an empty string rather than an exception.
    return error ? AnsiString() : FromNative(dir.string());
}

bool SetCurrentDir(const AnsiString& Dir)
{
    const std::string path = Native(Dir);
    return chdir(path.c_str()) == 0 || Fail(path);
}

bool FileExists(const AnsiString& FileName)
{
    struct stat st;
    return StatOf(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& Directory)
{
    struct stat st;
    return StatOf(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const AnsiString& Dir)
{
    // The trailing slash is removed for mkdir, rmdir and Fail's parent check. With "a/b/",
    // parent_path would be "a/b" rather than "a".
    const std::string path = ExcludeTrailingSlash(Native(Dir));
    return mkdir(path.c_str(), 0777) == 0 || Fail(path);
}

bool RemoveDir(const AnsiString& Dir)
{
    const std::string path = ExcludeTrailingSlash(Native(Dir));
    return rmdir(path.c_str()) == 0 || Fail(path);
}

bool ForceDirectories(const AnsiString& Dir)
{
    // Unlike the other routines, an empty name raises instead of returning false.
    if (Dir.empty())
        throw Exception(SCannotCreateDir);
    std::error_code error;
    // The final DirectoryExists makes the result reflect the disk afterwards, not just the absence
    // of an error code.
    std::filesystem::create_directories(Native(Dir), error);
    if (error) {
        SetLastError(Win32ErrorFromErrno(error.value()));
        return false;
    }
    return DirectoryExists(Dir);
}

bool DeleteFile(const AnsiString& FileName)
{
    const std::string path = Native(FileName);
    return unlink(path.c_str()) == 0 || Fail(path);
}

bool RenameFile(const AnsiString& OldName, const AnsiString& NewName)
{
    const std::string from = Native(OldName);
    const std::string existing = Native(NewName);
    // The new name as given, in the real folder it names.
    AnsiString folder = ExtractFilePath(NewName);
    // The last part of NewName is kept exactly as written and joined to the native path of its
    // folder, so a rename can change only the case of a name. A name without a folder goes to the
    // data folder.
    std::string to = (folder.empty() ? ProgramDataDir() : ExcludeTrailingSlash(Native(folder))) + "/" +
                     UTF8Encode(AnsiToWide(ExtractFileName(NewName)));
    struct stat a, b;
    // Native(NewName) finds an existing file whatever its case. When that file is the source
    // itself (same device and inode), the rename only changes case and goes ahead with a plain
    // rename. Any other existing target fails with ERROR_ALREADY_EXISTS.
    if (stat(existing.c_str(), &b) == 0) {
        bool sameFile = stat(from.c_str(), &a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (!sameFile) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        return std::rename(from.c_str(), to.c_str()) == 0 || Fail(from);
    }
    // RENAME_NOREPLACE keeps the no-overwrite rule even if a file appears between the check and
    // the rename. EINVAL is taken to mean the file system lacks the flag.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return Fail(from);
    // A file system without the no-replace flag: the check above must do.
    return std::rename(from.c_str(), to.c_str()) == 0 || Fail(from);
}

int FileAge(const AnsiString& FileName)
{
    TDateTime age;
    // -1 marks failure. A success can still give 0, which DateTimeToFileDate returns for years
    // outside 1980..2107.
    return FileAge(FileName, age) ? DateTimeToFileDate(age) : -1;
}

bool FileAge(const AnsiString& FileName, TDateTime& FileDateTime)
{
    struct stat st;
    if (!StatOf(FileName, st) || S_ISDIR(st.st_mode))
        return false;
    tm local{};
    // The modification time is taken in local time, so the same file can give different values
    // under different time zones.
    localtime_r(&st.st_mtim.tv_sec, &local);
    TDateTime date, time;
    // Seconds are capped at 59, since tm_sec may be 60 on a leap second. Milliseconds come from
    // the nanoseconds: 123456789 ns gives 123.
    if (!TryEncodeDate(WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_mday), date) ||
        !TryEncodeTime(WORD(local.tm_hour), WORD(local.tm_min), WORD(std::min(local.tm_sec, 59)),
                       WORD(st.st_mtim.tv_nsec / 1000000), time))
        return false;
    // TDateTime stores the time as a fraction away from day 0. For a negative date the time is
    // subtracted, so 6:00 (0.25) on day -1 gives -1.25.
    FileDateTime = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime FileDateToDateTime(int FileDate)
{
    // Unpacks the DOS layout. The high word holds year-1980 in bits 9-15, the month in bits 5-8
    // and the day in bits 0-4. The low word holds the hour in bits 11-15, the minute in bits 5-10
    // and seconds/2 in bits 0-4.
    unsigned hi = unsigned(FileDate) >> 16, lo = unsigned(FileDate) & 0xFFFF;
    return EncodeDate(WORD((hi >> 9) + 1980), WORD((hi >> 5) & 15), WORD(hi & 31)) +
           EncodeTime(WORD(lo >> 11), WORD((lo >> 5) & 63), WORD((lo & 31) * 2), 0);
}

int DateTimeToFileDate(TDateTime DateTime)
{
    WORD year, month, day, hour, min, sec, msec;
    DecodeDate(DateTime, year, month, day);
    // 7 bits of year-1980 hold 0..127, which is exactly 1980..2107. Outside that range 0 is
    // returned.
    if (year < 1980 || year > 2107)
        return 0;
    DecodeTime(DateTime, hour, min, sec, msec);
    // Year 1980 packs to 0 in the top bits, and 2107 packs to 127.
    unsigned date = unsigned((year - 1980) << 9 | month << 5 | day);
    // Halving drops odd seconds and milliseconds: 59.9 s is stored as 29 and reads back as 58.
    unsigned time = unsigned(hour << 11 | min << 5 | sec / 2);
    return int(date << 16 | time);
}
