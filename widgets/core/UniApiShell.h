#pragma once
// The wide shell, process, icon and version calls, on Linux: programs start
// with an argument list (never through a shell), file operations work on the
// file system (with the desktop's trash for undoable deletes), icons come
// from the desktop's icon theme through Qt, and version data is the
// program's own, registered at start. File names follow the rules of
// UniApi.h. Choosing a folder (Uni_SHBrowseForFolderW) is a dialog:
// widgets/dialogs/UniFileDialog.h.
#include "platform/gui/graphics/IconHandle.h"
#include "widgets/core/UniApi.h"

// ---------------------------------------------------------------- programs

struct STARTUPINFOW {
    DWORD cb = sizeof(STARTUPINFOW);
    DWORD dwFlags = 0;
    WORD wShowWindow = 0;
};
// No thread handle is made: hThread is INVALID_HANDLE_VALUE. hProcess can be
// closed with Uni_CloseHandle (it is the process's descriptor, or
// INVALID_HANDLE_VALUE where the system has none).
struct PROCESS_INFORMATION {
    HANDLE hProcess = INVALID_HANDLE_VALUE;
    HANDLE hThread = INVALID_HANDLE_VALUE;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
// Environment is a block of "NAME=VALUE" strings ended by an empty one, in
// UTF-16 with this flag, else in the ANSI code page.
inline constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x400;
// Starts ApplicationName (or, when it is null or empty, the first word of
// CommandLine) with the rest of CommandLine split into arguments the way a
// Windows command line quotes them, in CurrentDirectory when given. The
// program runs on its own; it is never started through a shell. A program
// that is missing or cannot run fails with ERROR_FILE_NOT_FOUND or
// ERROR_ACCESS_DENIED.
BOOL Uni_CreateProcessW(const WideChar* ApplicationName, WideChar* CommandLine, void* ProcessAttributes,
                        void* ThreadAttributes, BOOL InheritHandles, DWORD CreationFlags, void* Environment,
                        const WideChar* CurrentDirectory, STARTUPINFOW* StartupInfo,
                        PROCESS_INFORMATION* ProcessInformation);

// ---------------------------------------------------------------- shell file operations

inline constexpr UINT FO_MOVE = 1;
inline constexpr UINT FO_COPY = 2;
inline constexpr UINT FO_DELETE = 3;
inline constexpr UINT FO_RENAME = 4;
inline constexpr WORD FOF_MULTIDESTFILES = 0x1;
inline constexpr WORD FOF_SILENT = 0x4;
inline constexpr WORD FOF_RENAMEONCOLLISION = 0x8;
inline constexpr WORD FOF_NOCONFIRMATION = 0x10;
inline constexpr WORD FOF_WANTMAPPINGHANDLE = 0x20;
inline constexpr WORD FOF_ALLOWUNDO = 0x40;
inline constexpr WORD FOF_FILESONLY = 0x80;
inline constexpr WORD FOF_NOCONFIRMMKDIR = 0x200;
inline constexpr WORD FOF_NOERRORUI = 0x400;
inline constexpr DWORD ERROR_CANCELLED = 1223;

// pFrom and pTo are lists of names, each ended by a zero, the list by one
// more; a source name may end in a mask ("*.vnl").
struct SHFILEOPSTRUCTW {
    void* hwnd = nullptr;
    UINT wFunc = 0;
    const WideChar* pFrom = nullptr;
    const WideChar* pTo = nullptr;
    WORD fFlags = 0;
    BOOL fAnyOperationsAborted = FALSE;
    void* hNameMappings = nullptr;
    const WideChar* lpszProgressTitle = nullptr;
};
// One file that was given a new name because its name was taken.
struct SHNAMEMAPPINGW {
    WideChar* pszOldPath = nullptr;
    WideChar* pszNewPath = nullptr;
    int cchOldPath = 0;
    int cchNewPath = 0;
};
// What hNameMappings points to (with FOF_WANTMAPPINGHANDLE and at least one
// renamed file); released with Uni_SHFreeNameMappings.
struct SHNAMEMAPPINGHANDLEW {
    UINT uNumberOfMappings = 0;
    SHNAMEMAPPINGW* lpSHNameMapping = nullptr;
};
// Copies, moves, renames or deletes the sources. Folders go whole; a copy or
// move into a folder that does not exist makes it; a single source may be
// given the destination as its new name, and with FOF_MULTIDESTFILES each
// source has its own destination. A name that is taken is replaced (after
// the user agrees, unless FOF_NOCONFIRMATION) or, with
// FOF_RENAMEONCOLLISION, the new file is named "name (2).ext". Deleting asks
// too (unless FOF_NOCONFIRMATION) and, with FOF_ALLOWUNDO, moves the files to
// the desktop's trash. Returns 0, ERROR_CANCELLED (fAnyOperationsAborted set)
// when the user said no, or the error of the first failure, after which
// nothing more is done.
int Uni_SHFileOperationW(SHFILEOPSTRUCTW* FileOp);
void Uni_SHFreeNameMappings(void* NameMappings);

// ---------------------------------------------------------------- shell items and file information

// A folder or file the shell hands over (Uni_SHBrowseForFolderW); freed
// with ILFree.
struct TItemIdList {
    WideString Path;
};
using PIDLIST_ABSOLUTE = TItemIdList*;
void ILFree(PIDLIST_ABSOLUTE List);
// The item's path into Path (MAX_PATH characters); FALSE for none.
BOOL Uni_SHGetPathFromIDListW(PIDLIST_ABSOLUTE List, WideChar* Path);

inline constexpr UINT SHGFI_LARGEICON = 0x0;
inline constexpr UINT SHGFI_SMALLICON = 0x1;
inline constexpr UINT SHGFI_OPENICON = 0x2;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x10;
inline constexpr UINT SHGFI_ICON = 0x100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x200;
inline constexpr UINT SHGFI_TYPENAME = 0x400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x800;
inline constexpr DWORD SFGAO_CANCOPY = 0x1;
inline constexpr DWORD SFGAO_CANMOVE = 0x2;
inline constexpr DWORD SFGAO_CANRENAME = 0x10;
inline constexpr DWORD SFGAO_CANDELETE = 0x20;
inline constexpr DWORD SFGAO_LINK = 0x10000;
inline constexpr DWORD SFGAO_READONLY = 0x40000;
inline constexpr DWORD SFGAO_HIDDEN = 0x80000;
inline constexpr DWORD SFGAO_FOLDER = 0x20000000;
inline constexpr DWORD SFGAO_FILESYSTEM = 0x40000000;
struct SHFILEINFOW {
    HICON hIcon = nullptr;
    int iIcon = 0;
    DWORD dwAttributes = 0;
    WideChar szDisplayName[MAX_PATH] = {};
    WideChar szTypeName[80] = {};
};
// What the desktop shows of a file or folder: its name, the description of
// its type ("plain text document"), its icon from the icon theme (16 or 32
// pixels; the caller destroys it) and SFGAO_ attributes. With
// SHGFI_USEFILEATTRIBUTES the file need not exist: the name and
// FileAttributes (a folder or not) decide. Nonzero on success; 0 for a file
// that does not exist.
DWORD_PTR Uni_SHGetFileInfoW(const WideChar* Path, DWORD FileAttributes, SHFILEINFOW* Info, UINT InfoSize,
                             UINT Flags);

// ---------------------------------------------------------------- icons

// The icons of a file: a picture file (icon, SVG, PNG...) holds one, and so
// does the program itself (its own icon); other files none. Index -1 with no
// arrays counts them; otherwise up to Count icons from Index go into the
// arrays (large 32, small 16 pixels), and the number extracted is returned.
UINT Uni_ExtractIconExW(const WideChar* File, int Index, HICON* Large, HICON* Small, UINT Icons);
// The icon of a file: its own (as above) or that of its type from the icon
// theme; nullptr for a file that does not exist. *IconIndex becomes 0.
HICON Uni_ExtractAssociatedIconW(HINSTANCE Instance, WideChar* IconPath, WORD* IconIndex);

// ---------------------------------------------------------------- version data

// What the program says of itself: given once at start
// (SetProgramVersionInfo). Version is "major.minor[.release[.build]]".
struct TProgramVersionInfo {
    WideString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, OriginalFilename,
        ProductName, ProductVersion;
};
void SetProgramVersionInfo(const TProgramVersionInfo& Info);

struct VS_FIXEDFILEINFO {
    DWORD dwSignature = 0xFEEF04BD;
    DWORD dwStrucVersion = 0x00010000;
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0x3F;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0;
    DWORD dwFileType = 1; // an application
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
// Version data exists for the program's own file only (other files carry
// none here: 0 with ERROR_RESOURCE_TYPE_NOT_FOUND).
DWORD Uni_GetFileVersionInfoSizeW(const WideChar* FileName, DWORD* Handle);
BOOL Uni_GetFileVersionInfoW(const WideChar* FileName, DWORD Handle, DWORD Length, void* Data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language
// and code page (0x0409, 1200), "\StringFileInfo\040904B0\ProductName" and
// the other names a text (Length in characters, with its terminator). The
// pointers point into Block. Names are compared without case.
BOOL Uni_VerQueryValueW(const void* Block, const WideChar* SubBlock, void** Buffer, UINT* Length);
