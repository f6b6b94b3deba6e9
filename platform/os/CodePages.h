#pragma once
// Code pages and the Win32 conversions between 8-bit text and UTF-16.
//
// The ANSI code page (CP_ACP) is the one the environment variable
// VARNIMO_CODEPAGE names: a number ("1250"), optionally written "cp1250" or
// "windows-1250" (a value that names no supported code page is ignored with a
// warning). Without it, the program chooses the page once at start
// (ChooseAnsiCodePage: the page of the interface language), else it is
// Windows-1252. Label files, printer commands and INI files stay
// byte-compatible with those made on Windows in that page.
//
// Supported pages:
//  - single-byte: 874, 1250-1258 (the ANSI pages), 437, 737, 775, 850, 852,
//    855, 857, 858, 860-866, 869 (the OEM pages), 42 (symbol), from tables
//    made once from iconv. As on Windows, the bytes 0x80-0x9F that an ANSI page
//    leaves undefined stand for the C1 control of the same value, both ways.
//  - double-byte: 932, 936, 949, 950 and 1361, through iconv at run time.
//  - CP_UTF8, with U+FFFD for invalid input unless the strict flags are given.
//  - CP_UTF7 is not converted here: the Unicode widget layer has its own codec
//    for it. These calls fail for it with ERROR_INVALID_PARAMETER.
// There is no "best fit": a character the page cannot hold becomes the default
// character ("?"), one for each code point (a surrogate pair gives one).
// MB_COMPOSITE and WC_COMPOSITECHECK are not supported (ERROR_INVALID_FLAGS);
// MB_PRECOMPOSED, MB_USEGLYPHCHARS and WC_NO_BEST_FIT_CHARS are accepted and
// change nothing.
#include "platform/os/WinTypes.h"

#include <string>
#include <string_view>

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_MACCP = 2;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_SYMBOL = 42;
inline constexpr UINT CP_UTF7 = 65000;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_PRECOMPOSED = 0x01;
inline constexpr DWORD MB_COMPOSITE = 0x02;
inline constexpr DWORD MB_USEGLYPHCHARS = 0x04;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;

inline constexpr DWORD WC_DISCARDNS = 0x10;
inline constexpr DWORD WC_SEPCHARS = 0x20;
inline constexpr DWORD WC_DEFAULTCHAR = 0x40;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;
inline constexpr DWORD WC_COMPOSITECHECK = 0x200;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

inline constexpr UINT MAX_DEFAULTCHAR = 2;
inline constexpr UINT MAX_LEADBYTES = 12;

struct CPINFO {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES]; // pairs of first and last lead byte, ended by 0, 0
};

UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT CodePage);
BOOL GetCPInfo(UINT CodePage, CPINFO* lpCPInfo);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
BOOL IsDBCSLeadByte(BYTE TestChar);

// The bytes of the character at `i` of 8-bit text in the code page: two for
// a lead byte with a byte after it, else one. The one way the program steps
// through such text: the second byte of a double-byte character may be the
// byte of an ASCII character ("@", "\\", ァ is 83 40 in Japanese) and
// belongs to its character.
size_t CharacterSize(UINT CodePage, std::string_view text, size_t i);

// cbMultiByte -1: the text is NUL-terminated and the NUL is converted and
// counted. cchWideChar 0: nothing is written, the size needed is returned.
// Returns the number of UTF-16 units written, or 0 with the last error set
// (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS,
// ERROR_NO_UNICODE_TRANSLATION with MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        WideChar* lpWideCharStr, int cchWideChar);

// The same contract the other way. lpDefaultChar (NULL: the page's "?")
// replaces what the page cannot hold, and *lpUsedDefaultChar tells whether it
// was needed; both must be NULL for CP_UTF8.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, const WideChar* lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                        BOOL* lpUsedDefaultChar);

// Whole-string forms of the two calls (no flags, the page's default
// character). An unsupported code page gives an empty string.
std::u16string MultiByteToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToMultiByte(std::u16string_view text, UINT codePage = CP_ACP,
                            bool* usedDefaultChar = nullptr);

// Typed text that comes a byte a message (a character message to an ANSI
// window): the bytes of a character that takes more than one (a double-byte
// page's lead and trail byte, a UTF-8 sequence of two to four) wait in
// `pending`, which the caller keeps, until it is whole. Returns its UTF-16
// units (two for a character beyond U+FFFF), or nothing while it waits. A
// byte that cannot go on the character waiting drops that start and is taken
// anew; a byte that begins no character gives the page's default character.
std::u16string JoinTypedByte(std::string& pending, BYTE byte, UINT CodePage = CP_ACP);

// The ANSI code page a VARNIMO_CODEPAGE value asks for: 1252 for none (nullptr
// or empty) and for one that names no possible ANSI page.
UINT AnsiCodePageFromSetting(const char* value);

// True when VARNIMO_CODEPAGE names a usable ANSI code page: it then wins
// over the program's choice.
bool AnsiCodePageFromEnvironment();
// The VARNIMO_CODEPAGE value when it is set but names no usable ANSI code
// page, so that the program's own choice is used; nullptr otherwise.
const char* IgnoredCodePageSetting();

// True for a page that can stand for CP_ACP (ChooseAnsiCodePage takes it).
bool CanBeAnsiCodePage(UINT codePage);

// The program's choice of the ANSI code page, made at start before any text
// is converted; VARNIMO_CODEPAGE, when set, still wins. Returns false,
// changing nothing, for a page that cannot be the ANSI page.
bool ChooseAnsiCodePage(UINT codePage);

// For tests: makes CP_ACP stand for codePage (0 returns to the configured one).
// Returns false, changing nothing, for a page that cannot be the ANSI page.
bool SetAnsiCodePageForTesting(UINT codePage);

// Character sets (the font charset numbers) and their code pages.
inline constexpr UINT ANSI_CHARSET = 0;
inline constexpr UINT DEFAULT_CHARSET = 1;
inline constexpr UINT SYMBOL_CHARSET = 2;
inline constexpr UINT MAC_CHARSET = 77;
inline constexpr UINT SHIFTJIS_CHARSET = 128;
inline constexpr UINT HANGEUL_CHARSET = 129;
inline constexpr UINT HANGUL_CHARSET = 129;
inline constexpr UINT JOHAB_CHARSET = 130;
inline constexpr UINT GB2312_CHARSET = 134;
inline constexpr UINT CHINESEBIG5_CHARSET = 136;
inline constexpr UINT GREEK_CHARSET = 161;
inline constexpr UINT TURKISH_CHARSET = 162;
inline constexpr UINT VIETNAMESE_CHARSET = 163;
inline constexpr UINT HEBREW_CHARSET = 177;
inline constexpr UINT ARABIC_CHARSET = 178;
inline constexpr UINT BALTIC_CHARSET = 186;
inline constexpr UINT RUSSIAN_CHARSET = 204;
inline constexpr UINT THAI_CHARSET = 222;
inline constexpr UINT EASTEUROPE_CHARSET = 238;
inline constexpr UINT OEM_CHARSET = 255;

inline constexpr DWORD TCI_SRCCHARSET = 1;
inline constexpr DWORD TCI_SRCCODEPAGE = 2;
inline constexpr DWORD TCI_SRCFONTSIG = 3;

struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct CHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
};

// As on Windows, for TCI_SRCCHARSET and TCI_SRCCODEPAGE the value itself is
// passed in the pointer (reinterpret_cast<DWORD*>(uintptr_t(charset))); for
// TCI_SRCFONTSIG it points to the two code-page bit words. Fails with
// ERROR_INVALID_PARAMETER for a value that has no entry (DEFAULT_CHARSET, OEM_CHARSET ...).
BOOL TranslateCharsetInfo(DWORD* lpSrc, CHARSETINFO* lpCs, DWORD dwFlags);
