// Wide file and folder routines of the system utilities.
#include "platform/os/LastError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysConst.h"
#include "widgets/core/WideSysUtils.h"

namespace {

// The share mode of bits 4..7 of a runtime open mode.
DWORD ShareModeOf(WORD Mode)
{
    // Bits 4 to 7 select the sharing: 0x20 gives (0x20 >> 4) = 2, which is read sharing. Any value
    // other than 2, 3 or 4 shares nothing.
    switch ((Mode & 0xF0) >> 4) {
    case 2:
        return FILE_SHARE_READ;
    case 3:
        return FILE_SHARE_WRITE;
    case 4:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:
        return 0;
    }
}

DWORD AccessOf(WORD Mode)
{
    // Bits 0 and 1 select the access: 1 is write, 2 is read and write, and 0 or 3 is read.
    switch (Mode & 3) {
    case 1:
        return GENERIC_WRITE;
    case 2:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

bool IsRootOrDrive(const WideString& dir)
{
    // True for an empty name, a lone delimiter, a bare drive, or a name that ExtractFilePath
    // leaves unchanged; these are the points where folder creation stops.
    return dir.empty() || dir == u"\\" || dir == u"/" || dir == WideExtractFileDrive(dir) ||
           WideExtractFilePath(dir) == dir;
}

// Fills the search record from its find data; true when the entry is wanted.
bool TakeEntry(TSearchRecW& F)
{
    const WIN32_FIND_DATAW& data = F.FindData;
    // Entries that carry an attribute the caller did not ask for are skipped.
    if (int(data.dwFileAttributes) & F.ExcludeAttr)
        return false;
    WORD date = 0, time = 0;
    FileTimeToLocalDosDateTime(data.ftLastWriteTime, date, time);
    // The DOS date goes in the high word and the DOS time in the low word. The size joins both
    // 32-bit halves.
    F.Time = int(unsigned(date) << 16 | time);
    F.Size = int64_t(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    F.Attr = int(data.dwFileAttributes);
    F.Name = data.cFileName;
    return true;
}

// Steps to the next wanted entry; 0 or the error number.
int FindMatching(TSearchRecW& F)
{
    // Moves on until an entry is wanted or the search fails; on failure it returns the system
    // error, such as ERROR_NO_MORE_FILES.
    while (!TakeEntry(F))
        if (!Uni_FindNextFileW(F.FindHandle, &F.FindData))
            return int(GetLastError());
    return 0;
}

} // namespace

HANDLE WideFileCreate(const WideString& FileName)
{
    // CREATE_ALWAYS empties an existing file, and share mode 0 keeps others out while it is open.
    return Uni_CreateFileW(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, 0);
}

HANDLE WideFileOpen(const WideString& FileName, WORD Mode)
{
    return Uni_CreateFileW(FileName.c_str(), AccessOf(Mode), ShareModeOf(Mode), nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, 0);
}

int WideFileAge(const WideString& FileName)
{
    TDateTime age;
    return WideFileAge(FileName, age) ? DateTimeToFileDate(age) : -1;
}

bool WideFileAge(const WideString& FileName, TDateTime& FileDateTime)
{
    WIN32_FIND_DATAW data;
    const HANDLE handle = Uni_FindFirstFileW(FileName.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The handle is needed only for the first match, so it is closed before its data is used.
    Uni_FindClose(handle);
    WORD date = 0, time = 0;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !FileTimeToLocalDosDateTime(data.ftLastWriteTime, date, time))
        return false;
    try {
        // FileDateToDateTime raises EConvertError for a date it cannot encode, which becomes false
        // here.
        FileDateTime = FileDateToDateTime(int(unsigned(date) << 16 | time));
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

bool WideFileExists(const WideString& Name)
{
    const DWORD attributes = Uni_GetFileAttributesW(Name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WideDirectoryExists(const WideString& Name)
{
    const DWORD attributes = Uni_GetFileAttributesW(Name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int WideFileGetAttr(const WideString& FileName)
{
    // A failed call gives INVALID_FILE_ATTRIBUTES, which the int cast turns into -1, the value the
    // two callers below check.
    return int(Uni_GetFileAttributesW(FileName.c_str()));
}

bool WideFileSetAttr(const WideString& FileName, int Attr)
{
    return Uni_SetFileAttributesW(FileName.c_str(), DWORD(Attr)) != FALSE;
}

bool WideFileIsReadOnly(const WideString& FileName)
{
    const int attributes = WideFileGetAttr(FileName);
    return attributes != -1 && (attributes & faReadOnly);
}

bool WideFileSetReadOnly(const WideString& FileName, bool ReadOnly)
{
    const int attributes = WideFileGetAttr(FileName);
    if (attributes == -1)
        return false;
    // All other attribute bits are kept; only faReadOnly changes.
    return WideFileSetAttr(FileName, ReadOnly ? attributes | faReadOnly : attributes & ~faReadOnly);
}

bool WideForceDirectories(const WideString& Dir)
{
    if (Dir.empty())
        throw EUniGeneralError(SCannotCreateDir);
    const WideString dir = WideExcludeTrailingBackslash(Dir);
    // The recursion stops at a root or drive, or at a folder that exists. Parents are made first,
    // so for "C:\a\b" it makes "C:\a" and then "C:\a\b".
    if (IsRootOrDrive(dir) || WideDirectoryExists(dir))
        return true;
    const WideString parent = WideExtractFilePath(dir);
    if (!parent.empty() && !WideForceDirectories(parent))
        return false;
    // A folder that exists after a failed create still counts as success.
    return WideCreateDir(dir) || WideDirectoryExists(dir);
}

WideString WideFileSearch(const WideString& Name, const WideString& DirList)
{
    // Name as given is tried first, then each ';'-separated folder in order. For "C:\x;;D:" it
    // tries "C:\x\" + Name, skips the empty entry, then tries "D:" + Name, because a folder ending
    // in ':', '\' or '/' gets no added delimiter.
    if (WideFileExists(Name))
        return Name;
    size_t start = 0;
    // Looping while start <= size lets the last entry, after the final ';', be read; start then
    // passes the size and the loop ends.
    while (start <= DirList.size()) {
        size_t end = DirList.find(u';', start);
        if (end == WideString::npos)
            end = DirList.size();
        WideString folder = DirList.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        const WideChar last = folder.back();
        if (last != u':' && last != u'\\' && last != u'/')
            folder += u'\\';
        if (WideFileExists(folder + Name))
            return folder + Name;
    }
    return {};
}

bool WideRenameFile(const WideString& OldName, const WideString& NewName)
{
    return Uni_MoveFileW(OldName.c_str(), NewName.c_str()) != FALSE;
}

bool WideDeleteFile(const WideString& FileName)
{
    return Uni_DeleteFileW(FileName.c_str()) != FALSE;
}

bool WideCopyFile(const WideString& FromFile, const WideString& ToFile, bool FailIfExists)
{
    return Uni_CopyFileW(FromFile.c_str(), ToFile.c_str(), FailIfExists) != FALSE;
}

bool WideCreateDir(const WideString& Dir)
{
    return Uni_CreateDirectoryW(Dir.c_str(), nullptr) != FALSE;
}

bool WideRemoveDir(const WideString& Dir)
{
    return Uni_RemoveDirectoryW(Dir.c_str()) != FALSE;
}

bool WideSetCurrentDir(const WideString& Dir)
{
    return Uni_SetCurrentDirectoryW(Dir.c_str()) != FALSE;
}

int WideFindFirst(const WideString& Path, int Attr, TSearchRecW& F)
{
    // Hidden, system, volume and directory entries are excluded unless Attr asks for them; other
    // attributes never exclude an entry.
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    F.FindHandle = Uni_FindFirstFileW(Path.c_str(), &F.FindData);
    if (F.FindHandle == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    const int result = FindMatching(F);
    // On failure the search is closed here; after a success the caller must call WideFindClose.
    if (result != 0)
        WideFindClose(F);
    return result;
}

int WideFindNext(TSearchRecW& F)
{
    if (!Uni_FindNextFileW(F.FindHandle, &F.FindData))
        return int(GetLastError());
    return FindMatching(F);
}

void WideFindClose(TSearchRecW& F)
{
    if (F.FindHandle != INVALID_HANDLE_VALUE) {
        Uni_FindClose(F.FindHandle);
        // Resetting the handle makes a second close do nothing.
        F.FindHandle = INVALID_HANDLE_VALUE;
    }
}
