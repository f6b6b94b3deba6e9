#pragma once
// The runtime's file-name and file routines.
//
// File names are AnsiString (bytes in the ANSI code page) written the
// program's way: "\" and "/" both separate folders, and "X:" at the start is
// a drive. The routines that touch the disk turn a name into the real path
// with NativePath (platform/os/Folders.h): existing folders and files are
// found whatever their case, and a relative name is relative to the
// program's data folder, not to the current folder. On failure they set the
// last error (GetLastError) to the Win32 number, so RaiseLastOSError tells why.
#include "platform/rtl/Types.h"

inline constexpr char PathDelim = '\\';
inline constexpr char DriveDelim = ':';
inline constexpr char PathSep = ';';

// Up to and including the last delimiter: "C:\a\b.txt" -> "C:\a\".
AnsiString ExtractFilePath(const AnsiString& FileName);
// The same without the final delimiter, unless it follows the drive or
// another delimiter: "C:\a\" -> "C:\a", "C:\" stays, "/" stays.
AnsiString ExtractFileDir(const AnsiString& FileName);
// After the last delimiter.
AnsiString ExtractFileName(const AnsiString& FileName);
// From the last "." after the last delimiter, dot included; else empty.
AnsiString ExtractFileExt(const AnsiString& FileName);
// "C:" for "C:\x"; "\\server\share" for "\\server\share\x"; else empty.
AnsiString ExtractFileDrive(const AnsiString& FileName);
// The name without its extension, plus Extension.
AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension);
// Appends a delimiter unless the name ends with one: "/" for a name that
// uses only "/", else "\".
AnsiString IncludeTrailingPathDelimiter(const AnsiString& S);
AnsiString IncludeTrailingBackslash(const AnsiString& S);
// Removes one final delimiter.
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& S);
AnsiString ExcludeTrailingBackslash(const AnsiString& S);
// Character Index (1-based) is "\" or "/".
bool IsPathDelimiter(const AnsiString& S, int Index);

// The real absolute path of FileName, "." and ".." resolved.
AnsiString ExpandFileName(const AnsiString& FileName);
// The process's current folder (absolute, in the ANSI code page).
AnsiString GetCurrentDir();
bool SetCurrentDir(const AnsiString& Dir);

// An existing file that is not a folder.
bool FileExists(const AnsiString& FileName);
bool DirectoryExists(const AnsiString& Directory);
bool CreateDir(const AnsiString& Dir);
bool RemoveDir(const AnsiString& Dir);
// Creates Dir and every missing folder above it; true when it exists
// afterwards. An empty name raises Exception "Unable to create directory".
bool ForceDirectories(const AnsiString& Dir);
bool DeleteFile(const AnsiString& FileName);
// Fails, as on Windows, when NewName exists already (unless it is the same
// file under another case, which renames it to the new case).
bool RenameFile(const AnsiString& OldName, const AnsiString& NewName);

// The last write time as a local DOS date and time (date in the high word),
// or -1 when the file does not exist or is a folder.
int FileAge(const AnsiString& FileName);
// The same as a local TDateTime; false when the file does not exist or is a folder.
bool FileAge(const AnsiString& FileName, TDateTime& FileDateTime);
// DOS date and time <-> TDateTime. FileDateToDateTime raises EConvertError for
// a value that is no date; DateTimeToFileDate gives 0 outside 1980..2107.
TDateTime FileDateToDateTime(int FileDate);
int DateTimeToFileDate(TDateTime DateTime);
