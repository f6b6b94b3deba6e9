#pragma once
// The UTF-16 counterparts of the runtime's string, path, file, date,
// currency, locale and error routines, and the character-class tests.
// File names follow the program's rules ("\" and "/" both separate folders,
// see UniApi.h); results and failures are the runtime counterparts'.
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"
#include "widgets/core/UniApi.h"
#include "widgets/core/UniErrors.h"

#include <vector>

// ---------------------------------------------------------------- strings

// The runtime's wide Format, with the floating-point specifiers formatted
// first (ReplaceFloatingArgumentsInFormatString).
WideString Uni_WideFormat(const WideString& Format, TVarRecs Args);
WideString Uni_WideFormat(const WideString& Format, std::initializer_list<TVarRec> Args);
WideString Uni_WideFmtStr(const WideString& Format, TVarRecs Args);
unsigned Uni_WideFormatBuf(WideChar* Buffer, unsigned BufLen, const WideChar* Format, unsigned FmtLen,
                           TVarRecs Args);

// Case changed character by character, the length kept.
WideString Uni_WideUpperCase(const WideString& S);
WideString Uni_WideLowerCase(const WideString& S);
// The last character; 0 for an empty text.
WideChar UniWideLastChar(const WideString& S);

// Flags rfReplaceAll and rfIgnoreCase (AnsiStrings.h). With WholeWord an
// occurrence counts only between blanks, punctuation or the text's ends.
WideString Uni_WideStringReplace(const WideString& S, const WideString& OldPattern,
                                 const WideString& NewPattern, TReplaceFlags Flags, bool WholeWord = false);

enum TUniTextLineBreakStyle { tlbsLF, tlbsCRLF, tlbsCR };
// CR LF, a lone CR, a lone LF and U+2028 each become one break of Style.
WideString UniAdjustLineBreaks(const WideString& S, TUniTextLineBreakStyle Style = tlbsCRLF);
size_t UniAdjustLineBreaksLength(const WideString& S, TUniTextLineBreakStyle Style = tlbsCRLF);

// Breaks Line after one of BreakChars so that lines keep within MaxCol,
// outside quotes; breaks already in the text (BreakStr) are kept.
WideString WideWrapText(const WideString& Line, const WideString& BreakStr, const WideString& BreakChars,
                        int MaxCol);
// With CR LF at TAB, space and "-".
WideString WideWrapText(const WideString& Line, int MaxCol);

// 1-based positions; 0 when absent.
int WidePosEx(const WideString& SubStr, const WideString& S, int Offset = 1);
int WideTextPos(const WideString& SubStr, const WideString& S);
int WideTextPosEx(const WideString& SubStr, const WideString& S, int Offset = 1);

// Lists of null-terminated texts ending with an empty one.
WideString ExtractStringArrayStr(const WideChar* P);
WideString ExtractStringFromStringArray(const WideChar*& P, WideChar Separator = 0);
std::vector<WideString> ExtractStringsFromStringArray(const WideChar* P, WideChar Separator = 0);

// True when the system code page holds the character / every character.
bool IsWideCharMappableToAnsi(WideChar WC);
bool IsWideStringMappableToAnsi(const WideString& WS);
// Starts with "{\rtf" or "{urtf", in any case.
bool IsRTF(const WideString& Value);

// The runtime's float conversions with "." as the decimal separator; reading
// tries the local separator once more when it is not ".".
WideString ENG_US_FloatToStr(double Value);
double ENG_US_StrToFloat(const WideString& S);

// Character classes of the program's locale.
bool IsWideCharUpper(WideChar WC);
bool IsWideCharLower(WideChar WC);
bool IsWideCharDigit(WideChar WC);
bool IsWideCharSpace(WideChar WC);
bool IsWideCharPunct(WideChar WC);
bool IsWideCharCntrl(WideChar WC);
bool IsWideCharBlank(WideChar WC);
bool IsWideCharXDigit(WideChar WC);
bool IsWideCharAlpha(WideChar WC);
bool IsWideCharAlphaNumeric(WideChar WC);

// ---------------------------------------------------------------- paths

WideString WideIncludeTrailingPathDelimiter(const WideString& S);
WideString WideIncludeTrailingBackslash(const WideString& S);
WideString WideExcludeTrailingPathDelimiter(const WideString& S);
WideString WideExcludeTrailingBackslash(const WideString& S);
// Index is 1-based.
bool WideIsDelimiter(const WideString& Delimiters, const WideString& S, int Index);
bool WideIsPathDelimiter(const WideString& S, int Index);
int WideLastDelimiter(const WideString& Delimiters, const WideString& S);
WideString WideChangeFileExt(const WideString& FileName, const WideString& Extension);
WideString WideExtractFilePath(const WideString& FileName);
WideString WideExtractFileDir(const WideString& FileName);
WideString WideExtractFileDrive(const WideString& FileName);
WideString WideExtractFileName(const WideString& FileName);
WideString WideExtractFileExt(const WideString& FileName);
// DestName relative to the folder of BaseName; DestName itself on another drive.
WideString WideExtractRelativePath(const WideString& BaseName, const WideString& DestName);
WideString WideExpandFileName(const WideString& FileName);
WideString WideExtractShortPathName(const WideString& FileName);

// ---------------------------------------------------------------- files

HANDLE WideFileCreate(const WideString& FileName);
// Mode: the runtime's fmOpen* access or'ed with an fmShare* mode.
HANDLE WideFileOpen(const WideString& FileName, WORD Mode);
int WideFileAge(const WideString& FileName);
bool WideFileAge(const WideString& FileName, TDateTime& FileDateTime);
bool WideFileExists(const WideString& Name);
bool WideDirectoryExists(const WideString& Name);
int WideFileGetAttr(const WideString& FileName);
bool WideFileSetAttr(const WideString& FileName, int Attr);
bool WideFileIsReadOnly(const WideString& FileName);
bool WideFileSetReadOnly(const WideString& FileName, bool ReadOnly);
// Creates Dir and every missing folder above it; true when it exists
// afterwards. An empty name raises EUniGeneralError "Unable to create directory".
bool WideForceDirectories(const WideString& Dir);
// Name itself when it exists, else the first folder of the ";"-separated
// list that holds it; empty when none does.
WideString WideFileSearch(const WideString& Name, const WideString& DirList);
bool WideRenameFile(const WideString& OldName, const WideString& NewName);
bool WideDeleteFile(const WideString& FileName);
bool WideCopyFile(const WideString& FromFile, const WideString& ToFile, bool FailIfExists);
bool WideCreateDir(const WideString& Dir);
bool WideRemoveDir(const WideString& Dir);
bool WideSetCurrentDir(const WideString& Dir);
WideString WideGetCurrentDir();

// The runtime's attribute bits for searches.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct TSearchRecW {
    int Time = 0; // local DOS date and time
    int64_t Size = 0;
    int Attr = 0;
    WideString Name;
    int ExcludeAttr = 0;
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW FindData;
};
// 0, or the Win32 error number; entries with an attribute outside Attr
// (hidden, system, volume, folder) are skipped.
int WideFindFirst(const WideString& Path, int Attr, TSearchRecW& F);
int WideFindNext(TSearchRecW& F);
void WideFindClose(TSearchRecW& F);

// ---------------------------------------------------------------- dates, currency and locale

// Dates and times in the program locale's forms (also ISO and month names),
// then the runtime's own reading of the text.
bool UniTryStrToDateTime(const WideString& S, TDateTime& Value);
bool UniTryStrToDate(const WideString& S, TDateTime& Value);
bool UniTryStrToTime(const WideString& S, TDateTime& Value);
bool ValidDateTimeStr(const WideString& S);
bool ValidDateStr(const WideString& S);
bool ValidTimeStr(const WideString& S);
TDateTime UniStrToDateTimeDef(const WideString& S, TDateTime Default);
TDateTime UniStrToDateDef(const WideString& S, TDateTime Default);
TDateTime UniStrToTimeDef(const WideString& S, TDateTime Default);
// EConvertError "Type mismatch." CR LF "'<S>' is not a valid date and time" (date, time).
TDateTime UniStrToDateTime(const WideString& S);
TDateTime UniStrToDate(const WideString& S);
TDateTime UniStrToTime(const WideString& S);

// Currency values are in currency units, to four decimals.
using Currency = double;
// Formatted by the program locale's currency format, or by Format.
WideString UniCurrToStr(Currency Value, const CURRENCYFMTW* Format = nullptr);
// Reads the program locale's currency text (symbol, separators, "-" or
// parentheses); EConvertError "Type mismatch." CR LF "'<S>' is not a valid
// currency value" when it is none.
Currency UniStrToCurr(const WideString& S);
bool ValidCurrencyStr(const WideString& S);
Currency UniStrToCurrDef(const WideString& S, Currency Default);
// The program locale's currency format; its texts live until the next call.
CURRENCYFMTW GetDefaultCurrencyFmt();
WideString WideGetLocaleStr(LCID LocaleID, LCTYPE LocaleType, const WideString& Default);

// ---------------------------------------------------------------- errors and modules

WideString WideSysErrorMessage(DWORD ErrorCode);
// The system's text, or "Unspecified error (<code>) from <library>."
WideString WideLibraryErrorMessage(const WideString& LibraryName, HMODULE Module, DWORD ErrorCode);
// Return the value; 0 (INVALID_HANDLE_VALUE for WinCheckFileH) raises the
// last operating-system error.
uintptr_t WinCheckH(uintptr_t RetVal);
const void* WinCheckP(const void* RetVal);
HANDLE WinCheckFileH(HANDLE RetVal);
WideString WideGetModuleFileName(HMODULE Instance);
HMODULE WideSafeLoadLibrary(const WideString& FileName, UINT ErrorMode = 0x8000);
