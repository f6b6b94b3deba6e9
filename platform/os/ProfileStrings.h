#pragma once
// Profile-string INI files with the Win32 calls' contracts.
//
// Files and names
//  - A file name without a folder lives in WindowsDir(), as on Windows; any
//    other name goes through NativePath (relative names are relative to the
//    data folder). The A calls take ANSI-code-page file names, the W calls UTF-16.
//  - Sections and keys match case-insensitively. A section name is taken as it
//    stands between "[" and the last "]" of its line (so " Extra Text0" keeps
//    its blank); a key is trimmed of blanks (spaces and tabs) on both sides,
//    in the file and in the call. The first of duplicate keys wins, looking
//    through every section of the name in file order.
//  - Lines starting with ";" are comments; lines before the first section and
//    lines without "=" hold no key. CR LF, LF and a lone CR all end a line.
//
// Reading
//  - A value is trimmed of blanks, then one pair of surrounding double or
//    single quotes is removed.
//  - nSize is the buffer size in characters including the terminating NUL. A
//    longer value is cut to nSize - 1 characters (the return value, with
//    ERROR_MORE_DATA). A missing key gives lpDefault (nullptr: "") without its
//    trailing spaces, and the last error ERROR_FILE_NOT_FOUND.
//  - A nullptr section lists the section names, a nullptr key the key names of
//    the section: each name NUL-terminated, the list ended by one more NUL.
//    When the list does not fit, the last name is cut, the buffer still ends in
//    two NULs and nSize - 2 is returned.
//  - Encodings: a file starting with FF FE is UTF-16LE, FE FF UTF-16BE,
//    EF BB BF UTF-8; any other file is 8-bit text in the ANSI code page. The W
//    calls return UTF-16 from any of them; the A calls return the ANSI code
//    page, "?" standing for what it cannot hold. Unreadable, binary or
//    garbled files give defaults, never a crash.
//
// Writing (key by key)
//  - The file is created when missing (not its folder), the section appended
//    when missing, the key added at the end of its section or its value
//    replaced in place; every other byte of the file stays as it was.
//  - A nullptr key deletes the section (every section of that name), a nullptr
//    value deletes the key. Neither creates a file.
//  - A section, key or value holding CR or LF is refused (FALSE,
//    ERROR_INVALID_PARAMETER): it would put new lines into the file.
//  - A new file made by an A call is 8-bit in the ANSI code page, by a W call
//    UTF-16LE with a byte-order mark. A file keeps its encoding, except that a
//    W call writing characters the ANSI code page cannot hold into an 8-bit
//    file turns it into UTF-16LE (the rest of its text converted), so that
//    nothing is lost; a batch for the program's own files makes every 8-bit
//    file it writes UTF-8 (TProfileFileForm::Unicode).
//  - The new content is written to a temporary file in the same folder and
//    renamed over the old one: a failed write leaves the old file whole. The
//    file keeps its permissions. A file the user made read-only is left as
//    it is: writes give FALSE with ERROR_ACCESS_DENIED (FileReplace.h).
//  - Inside a TProfileWriteBatch the writes of the thread go to memory and
//    each file they change is replaced once, when the batch is committed:
//    a run of many keys costs one rewrite, not one per key. Reads in the
//    meantime see the pending writes.
//
// Size
//  - A file larger than ProfileFileSizeLimit is refused whole: reads give
//    their defaults and writes FALSE, leaving it as it is, with the last error
//    ERROR_FILE_TOO_LARGE (SysErrorMessage tells the limit). A write that
//    would make a file larger than that fails the same way, the file left as
//    it was. Settings and language files are a few hundred kilobytes.
//  - A name that is no regular file (a pipe, a device, a folder) is refused
//    at once, without waiting for a writer: ERROR_ACCESS_DENIED.
//
// The program's own files (named by ConvertOwnProfileFiles)
//  - Text without a byte-order mark is an earlier version's 8-bit text, read
//    in its page (see ConvertOwnProfileFiles). Written again, it gets its
//    mark, after a copy of its old bytes is kept beside it.
//  - A file that holds a NUL, or a byte that is not UTF-8 after the UTF-8
//    mark, is never written over: writes give FALSE with ERROR_INVALID_DATA
//    and leave it.
//  - A new one is made in UTF-8 with its byte-order mark.
//
// Reading a file whose time stamp is not within a few seconds of now (older,
// or dated in the future) parses it once and serves later reads from memory
// for as long as its inode, size and time stamps stay the same; every other
// read goes to the file.
#include "platform/os/LastError.h"
#include "platform/os/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TIniDocument;

inline constexpr size_t ProfileFileSizeLimit = size_t(16) << 20;

DWORD GetPrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                               char* lpReturnedString, DWORD nSize, const char* lpFileName);
DWORD GetPrivateProfileStringW(const WideChar* lpAppName, const WideChar* lpKeyName,
                               const WideChar* lpDefault, WideChar* lpReturnedString, DWORD nSize,
                               const WideChar* lpFileName);

BOOL WritePrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpString,
                                const char* lpFileName);
BOOL WritePrivateProfileStringW(const WideChar* lpAppName, const WideChar* lpKeyName,
                                const WideChar* lpString, const WideChar* lpFileName);

// The value read as an integer: leading blanks, an optional sign, then decimal
// digits or "0x" and hexadecimal digits, up to the first other character (no
// digit: 0). A missing key or an empty value gives nDefault.
UINT GetPrivateProfileIntA(const char* lpAppName, const char* lpKeyName, int nDefault,
                           const char* lpFileName);
UINT GetPrivateProfileIntW(const WideChar* lpAppName, const WideChar* lpKeyName, int nDefault,
                           const WideChar* lpFileName);

// The lines of a section as "key=value" (trimmed, quotes kept, comments left
// out), as a list like the name lists above.
DWORD GetPrivateProfileSectionA(const char* lpAppName, char* lpReturnedString, DWORD nSize,
                                const char* lpFileName);
DWORD GetPrivateProfileSectionW(const WideChar* lpAppName, WideChar* lpReturnedString, DWORD nSize,
                                const WideChar* lpFileName);

DWORD GetPrivateProfileSectionNamesA(char* lpszReturnBuffer, DWORD nSize, const char* lpFileName);
DWORD GetPrivateProfileSectionNamesW(WideChar* lpszReturnBuffer, DWORD nSize, const WideChar* lpFileName);

// The whole file as one document, its sections indexed, for a caller that
// reads many values of it (a pending batch's writes included); nothing when
// it is missing or cannot be read (the last error says why). The rules of
// reading above apply to its Read.
std::shared_ptr<const TIniDocument> ReadProfileDocument(const char* lpFileName);

// What a batch of writes makes of the files it writes.
enum class TProfileFileForm {
    // Each file keeps its encoding, as a single write leaves it.
    AsItIs,
    // The program's own files (its settings and lists): every file the batch
    // writes to is in a Unicode form afterwards, an 8-bit one converted from
    // the ANSI code page to UTF-8 with its byte-order mark (a new one made
    // so), so that it reads back through the W calls with the letters it was
    // given whatever code page a later run has. An 8-bit file is converted
    // even when the batch leaves its values as they were. A letter outside
    // ASCII takes two to four bytes in UTF-8, so a file near the size limit
    // can grow beyond it: it is then not written, as any write past the limit.
    Unicode,
};

// Collects the profile-string writes this thread makes while it lives and
// writes each file they change once. Batches may nest: the outermost one
// writes; a file written while any of them asks for Unicode is turned to UTF-8.
class TProfileWriteBatch {
public:
    explicit TProfileWriteBatch(TProfileFileForm form = TProfileFileForm::AsItIs);
    // Commits what is still pending.
    ~TProfileWriteBatch();
    TProfileWriteBatch(const TProfileWriteBatch&) = delete;
    TProfileWriteBatch& operator=(const TProfileWriteBatch&) = delete;

    // Writes every file changed so far (each through a temporary file
    // renamed over the old one). FALSE, with the last error of the first
    // failure, when a file could not be written; the others are written all
    // the same. An inner batch only says TRUE.
    BOOL Commit();

private:
    bool Outermost;
    bool Unicode;
};

// One of the program's own files, as the profile calls name it.
struct TOwnProfileFile {
    const char* FileName;
    // Called on the text of an earlier version's file once it is UTF-8,
    // before it is written (or read, while it cannot be converted): for what
    // the file must now say of the page it was in.
    std::function<void(TIniDocument& converted, UINT codePage)> Converted;
};

// What keeps one of them from being read or converted.
struct TOwnFileProblem {
    enum class TKind {
        NotAFile,     // a pipe, a device or a folder in its place
        TooLarge,     // beyond ProfileFileSizeLimit
        NotText,      // a NUL, or bytes that are not UTF-8 where UTF-8 is due: at Line
        Unreadable,   // no rights and the like: Error says why
        ReadOnly,     // an earlier version's text in CodePage, in a file the user made read-only
        NotConverted, // an earlier version's text in CodePage that could not be converted: Error says why
    };
    std::string FileName;
    std::string Path; // where it is, in UTF-8
    TKind Kind;
    size_t Line = 0;
    DWORD Error = ERROR_SUCCESS;
    UINT CodePage = 0;
};

// One of them converted from an earlier version's 8-bit text to UTF-8.
struct TOwnFileConverted {
    std::string FileName;
    std::string Path; // where it is, in UTF-8
    std::string Copy; // the copy of its old bytes beside it, in UTF-8
    UINT CodePage;    // the page its text was taken in
};

struct TOwnFilesConversion {
    std::vector<TOwnFileConverted> Converted;
    std::vector<TOwnFileProblem> Problems;
};

// The suffix of the copy that keeps an earlier version's file as it was,
// before the page's number: "Port.ini.cp1250".
inline constexpr const char* OlderCopySuffix = ".cp";

// The record of a conversion under way, in the Windows directory: it keeps
// the page a conversion began with until every file is converted.
inline constexpr const char* OwnFilesConversionRecord = "Varnimo.conversion";

// Names the program's own files and brings those an earlier version wrote
// to UTF-8 with a byte-order mark, all of them at once, when they are first
// read. This version writes every one of them with the mark, and a tool that
// writes them in UTF-8 writes it too, so the mark alone tells where a file
// comes from: a file without it, whenever it appears (at the first start, in
// a folder copied in later, or left by a conversion that was cut off), is the
// earlier version's text in its page. No test of its bytes decides it; text
// of ASCII alone reads the same either way and is left as it is. The page:
//  - that of a copy of the same bytes that a conversion made
//    ("Port.ini.cp1250"), a regular file of this user's (a link never counts);
//  - else that of a conversion an earlier start began and did not finish
//    (OwnFilesConversionRecord);
//  - else `olderPage`.
// The page is put on record before the first file is copied or replaced, and
// the record goes once no file is left to convert; where it cannot be
// written, nothing is converted this time. An earlier version's file keeps
// its old bytes in a copy beside it, named with OlderCopySuffix and the page,
// before it is replaced through a temporary file; one that is read-only, or
// that cannot be copied or replaced, is left as it is and read in its page
// (and a write of the program's that reaches it later keeps such a copy
// first). What cannot be read, or is no text (a NUL, or a byte that is not
// UTF-8 in a file with the UTF-8 mark), is left as it is. Each is listed.
TOwnFilesConversion ConvertOwnProfileFiles(const std::vector<TOwnProfileFile>& files, UINT olderPage);

// Whether one of the program's own files may be replaced whole (by a writer
// of its own, not through the calls above): FALSE when it cannot be read,
// and with ERROR_INVALID_DATA when it holds what is no text, which would be
// lost. A missing file may.
BOOL OwnProfileFileReplaceable(const char* lpFileName);
