#pragma once
// The system calls the Unicode layer makes with UTF-16 text, each named Uni_
// and the name of the Win32 wide call, with its arguments, results and
// buffer conventions. Here they are the Linux equivalents: file names are
// converted to UTF-8 at the boundary ("\" and "/" both separate folders,
// existing names are found whatever their case, a relative name is relative
// to the program's data folder, see NativePath), failures set the last
// error (GetLastError) to the Win32 number. The stand-in is always the
// Unicode platform, so there is no 8-bit fallback to convert through.
//
// The drawing calls and a window's wide text are in UniApiDraw.h, the
// string-table call in ResourceStrings.h, the shell, process, icon and
// version calls in UniApiShell.h. Menu items take their wide text from the
// layer's menu classes: the menus have no handles to insert items into.
#include "platform/gui/windows/Messages.h"
#include "platform/rtl/Types.h"
#include "widgets/core/LocaleInfo.h"
#include "widgets/core/ResourceStrings.h"
#include "widgets/core/UniTypes.h"

// ---------------------------------------------------------------- files

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Opens or creates a file; the handle is a file descriptor. The share mode
// holds between the program's own files as the runtime's file streams keep
// it: no sharing takes the file alone, read sharing lets other readers in,
// write sharing takes no lock. Creating over an existing file (or opening
// an existing one with OPEN_ALWAYS) succeeds with ERROR_ALREADY_EXISTS.
HANDLE Uni_CreateFileW(const WideChar* FileName, DWORD DesiredAccess, DWORD ShareMode,
                       void* SecurityAttributes, DWORD CreationDisposition, DWORD FlagsAndAttributes,
                       HANDLE TemplateFile);
BOOL Uni_CloseHandle(HANDLE Handle);

BOOL Uni_SetCurrentDirectoryW(const WideChar* PathName);
// As the wide calls that return a text: when Buffer holds more than the text,
// the text and its terminator are copied and the length is returned;
// otherwise the size needed (terminator included) is returned.
DWORD Uni_GetCurrentDirectoryW(DWORD BufferLength, WideChar* Buffer);
BOOL Uni_CreateDirectoryW(const WideChar* PathName, void* SecurityAttributes);
BOOL Uni_RemoveDirectoryW(const WideChar* PathName);
BOOL Uni_DeleteFileW(const WideChar* FileName);
// Fails with ERROR_ALREADY_EXISTS when NewFileName exists.
BOOL Uni_MoveFileW(const WideChar* ExistingFileName, const WideChar* NewFileName);
BOOL Uni_CopyFileW(const WideChar* ExistingFileName, const WideChar* NewFileName, BOOL FailIfExists);
// Read-only (no write permission for the owner), hidden (a name starting
// with "."), folder, and archive for every file.
DWORD Uni_GetFileAttributesW(const WideChar* FileName);
// Only the read-only attribute has a meaning here: it takes away or gives
// back the write permission.
BOOL Uni_SetFileAttributesW(const WideChar* FileName, DWORD FileAttributes);
BOOL Uni_GetDiskFreeSpaceW(const WideChar* RootPathName, DWORD* SectorsPerCluster, DWORD* BytesPerSector,
                           DWORD* NumberOfFreeClusters, DWORD* TotalNumberOfClusters);
BOOL Uni_GetVolumeInformationW(const WideChar* RootPathName, WideChar* VolumeNameBuffer, DWORD VolumeNameSize,
                               DWORD* VolumeSerialNumber, DWORD* MaximumComponentLength,
                               DWORD* FileSystemFlags, WideChar* FileSystemNameBuffer,
                               DWORD FileSystemNameSize);
// There are no short names: the path of an existing file as it is.
DWORD Uni_GetShortPathNameW(const WideChar* LongPath, WideChar* ShortPath, DWORD BufferLength);
// The absolute path (relative to the program's data folder), "." and ".."
// resolved; FilePart points after the last folder separator, or is nullptr
// for a name ending with one.
DWORD Uni_GetFullPathNameW(const WideChar* FileName, DWORD BufferLength, WideChar* Buffer,
                           WideChar** FilePart);
DWORD Uni_GetTempPathW(DWORD BufferLength, WideChar* Buffer);
// Path + up to three characters of Prefix + a hexadecimal number + ".tmp"
// into TempFileName (MAX_PATH characters). Unique 0: a new number whose file
// is created (exclusively); else that number, and no file is made.
UINT Uni_GetTempFileNameW(const WideChar* PathName, const WideChar* PrefixString, UINT Unique,
                          WideChar* TempFileName);
// The configuration folder ("the Windows directory"); the system folder is the same.
UINT Uni_GetWindowsDirectoryW(WideChar* Buffer, UINT Size);
UINT Uni_GetSystemDirectoryW(WideChar* Buffer, UINT Size);

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwReserved0 = 0;
    DWORD dwReserved1 = 0;
    WideChar cFileName[MAX_PATH] = {};
    WideChar cAlternateFileName[14] = {};
};
// Folder\mask, with "*" and "?" in the mask matched without case ("*.*"
// matches every name). No match: INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND; the end: FALSE with ERROR_NO_MORE_FILES.
HANDLE Uni_FindFirstFileW(const WideChar* FileName, WIN32_FIND_DATAW* FindFileData);
BOOL Uni_FindNextFileW(HANDLE FindFile, WIN32_FIND_DATAW* FindFileData);
BOOL Uni_FindClose(HANDLE FindFile);
// Local time of a file time, as a DOS date (high word) and time (low word).
bool FileTimeToLocalDosDateTime(const FILETIME& Time, WORD& FatDate, WORD& FatTime);

// ---------------------------------------------------------------- modules and the system

// Shared libraries (dlopen); 0 with ERROR_MOD_NOT_FOUND when one cannot be loaded.
HMODULE Uni_LoadLibraryW(const WideChar* LibFileName);
HMODULE Uni_LoadLibraryExW(const WideChar* LibFileName, HANDLE File, DWORD Flags);
BOOL Uni_FreeLibrary(HMODULE Module);
// The program (module 0 or MainInstance) or a loaded library. A buffer too
// small takes the first Size characters without a terminator and Size is returned.
DWORD Uni_GetModuleFileNameW(HMODULE Module, WideChar* FileName, DWORD Size);

inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
// The host name up to its first "."; *Size in: the buffer, out: the length
// (or, with ERROR_BUFFER_OVERFLOW, the size needed).
BOOL Uni_GetComputerNameW(WideChar* Buffer, DWORD* Size);
// The login name; *Size out: the length with the terminator.
BOOL Uni_GetUserNameW(WideChar* Buffer, DWORD* Size);

inline constexpr intptr_t SE_ERR_FNF = 2;
inline constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
inline constexpr intptr_t SE_ERR_NOASSOC = 31;
// "open" (or no verb) of a URL or document opens it with the desktop's
// program; an executable file is started with Parameters split into an
// argument list, never through a shell. Above 32 on success, else an
// SE_ERR_ code.
intptr_t Uni_ShellExecuteW(void* Window, const WideChar* Operation, const WideChar* File,
                           const WideChar* Parameters, const WideChar* Directory, int ShowCmd);

// ---------------------------------------------------------------- text

inline constexpr DWORD NORM_IGNORECASE = 0x1;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;
// Counts of -1 mean up to the terminator. By the runtime's collation of
// wide strings; NORM_IGNORECASE is the only flag that changes the order.
int Uni_CompareStringW(LCID Locale, DWORD CmpFlags, const WideChar* String1, int Count1,
                       const WideChar* String2, int Count2);

inline constexpr DWORD CT_CTYPE1 = 1;
inline constexpr WORD C1_UPPER = 0x0001;
inline constexpr WORD C1_LOWER = 0x0002;
inline constexpr WORD C1_DIGIT = 0x0004;
inline constexpr WORD C1_SPACE = 0x0008;
inline constexpr WORD C1_PUNCT = 0x0010;
inline constexpr WORD C1_CNTRL = 0x0020;
inline constexpr WORD C1_BLANK = 0x0040;
inline constexpr WORD C1_XDIGIT = 0x0080;
inline constexpr WORD C1_ALPHA = 0x0100;
inline constexpr WORD C1_DEFINED = 0x0200;
// CT_CTYPE1 classes of each character, from the Unicode character data
// (other info types fail with ERROR_INVALID_FLAGS).
BOOL Uni_GetStringTypeExW(LCID Locale, DWORD InfoType, const WideChar* SrcStr, int Count, WORD* CharType);

// Str is a null-terminated text changed in place, or, when its high 16 bits
// are 0, one character in the low 16 bits, returned changed.
WideChar* Uni_CharUpperW(WideChar* Str);
WideChar* Uni_CharLowerW(WideChar* Str);
DWORD Uni_CharUpperBuffW(WideChar* Str, DWORD Length);
DWORD Uni_CharLowerBuffW(WideChar* Str, DWORD Length);

struct CURRENCYFMTW {
    UINT NumDigits = 0;
    UINT LeadingZero = 0;
    UINT Grouping = 0;
    const WideChar* lpDecimalSep = nullptr;
    const WideChar* lpThousandSep = nullptr;
    UINT NegativeOrder = 0;
    UINT PositiveOrder = 0;
    const WideChar* lpCurrencySymbol = nullptr;
};
// Value is "[-]digits[.digits]". Without a Format the program locale's
// settings apply (the runtime's FormatSettings). Size 0 asks for the size;
// the result counts the terminator.
int Uni_GetCurrencyFormatW(LCID Locale, DWORD Flags, const WideChar* Value, const CURRENCYFMTW* Format,
                           WideChar* CurrencyStr, int Size);
