#pragma once
// Null-terminated UTF-16 buffers (the UTF-16 twins of the runtime's Str
// routines), quoting of wide strings and the text search of edit controls.
//
// Every copy is bounded: the routines that the runtime leaves unbounded
// (WStrCopy, WStrPCopy, WStrECopy, WStrCat) take the room at Dest in
// characters, its terminator included, and cut the text to fit.
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

#include <cstddef>

// A buffer of Size characters behind a 32-bit header holding the
// allocation's byte size (2 x Size + 4). Released with WStrDispose.
WideChar* WStrAlloc(size_t Size);
size_t WStrBufSize(const WideChar* Str);
void WStrDispose(WideChar* Str);
// A new buffer holding a copy of Str and its terminator; nullptr for nullptr.
WideChar* WStrNew(const WideChar* Str);

// 0 / the terminator for nullptr as well.
size_t WStrLen(const WideChar* Str);
WideChar* WStrEnd(WideChar* Str);
const WideChar* WStrEnd(const WideChar* Str);
// Count characters, overlapping allowed.
WideChar* WStrMove(WideChar* Dest, const WideChar* Source, size_t Count);

WideChar* WStrCopy(WideChar* Dest, const WideChar* Source, size_t DestSize);
// At most MaxLen characters and a terminator (Dest holds MaxLen + 1).
WideChar* WStrLCopy(WideChar* Dest, const WideChar* Source, size_t MaxLen);
WideChar* WStrPCopy(WideChar* Dest, const WideString& Source, size_t DestSize);
WideChar* WStrPLCopy(WideChar* Dest, const WideString& Source, size_t MaxLen);
// As WStrCopy; returns the address of the new terminator.
WideChar* WStrECopy(WideChar* Dest, const WideChar* Source, size_t DestSize);
WideChar* WStrCat(WideChar* Dest, const WideChar* Source, size_t DestSize);
// Appends while Dest holds fewer than MaxLen characters in all.
WideChar* WStrLCat(WideChar* Dest, const WideChar* Source, size_t MaxLen);

// The first / last address holding Chr, nullptr when none; Chr 0 finds the terminator.
const WideChar* WStrScan(const WideChar* Str, WideChar Chr);
const WideChar* WStrRScan(const WideChar* Str, WideChar Chr);
// The first occurrence of SubStr; nullptr when absent or either is empty.
const WideChar* WStrPos(const WideChar* Str, const WideChar* SubStr);

// Negative, 0 or positive by the locale's collation (Uni_CompareStringW);
// the L forms compare at most MaxLen characters of each, the I forms ignore case.
int WStrComp(const WideChar* Str1, const WideChar* Str2);
int WStrLComp(const WideChar* Str1, const WideChar* Str2, size_t MaxLen);
int WStrIComp(const WideChar* Str1, const WideChar* Str2);
int WStrLIComp(const WideChar* Str1, const WideChar* Str2, size_t MaxLen);
inline int Uni_WStrComp(const WideChar* Str1, const WideChar* Str2)
{
    return WStrComp(Str1, Str2);
}
inline const WideChar* Uni_WStrPos(const WideChar* Str, const WideChar* SubStr)
{
    return WStrPos(Str, SubStr);
}

// In place; return Str.
WideChar* WStrUpper(WideChar* Str);
WideChar* WStrLower(WideChar* Str);
WideString WStrPas(const WideChar* Str);

// The last character of S, or nullptr when S is empty.
WideChar* WideLastChar(WideString& S);

// Quote + S + Quote, with every Quote inside doubled.
WideString WideQuotedStr(const WideString& S, WideChar Quote);
// The quoted text at Src (a null-terminated buffer): empty, with Src
// unchanged, unless Src points at Quote. Doubled quotes give one; Src is left
// after the closing quote. A text without its closing quote keeps all its
// characters and leaves Src at the terminator.
WideString WideExtractQuotedStr(const WideChar*& Src, WideChar Quote);
// WideExtractQuotedStr from the start of S; S itself when that gives nothing.
WideString WideDequotedStr(const WideString& S, WideChar Quote);

// Search options of SearchBuf.
enum TStringSearchOption : unsigned { soDown = 1, soMatchCase = 2, soWholeWord = 4 };
using TStringSearchOptions = unsigned;

// Searches Buf (BufLen characters) for SearchString from the end of the
// selection (down) or before its start (up). Without soMatchCase the texts
// are compared upper-cased; with soWholeWord a match must start a word and
// be followed by a delimiter (the end of the buffer counts as one). A
// delimiter is a character up to 255 that is not an ASCII letter or digit.
// Returns the match in Buf, or nullptr (also for an empty SearchString).
const WideChar* SearchBuf(const WideChar* Buf, int BufLen, int SelStart, int SelLength,
                          const WideString& SearchString, TStringSearchOptions Options = soDown);

// Replaces an edit control's selection (EM_REPLACESEL, not undoable).
template <class TControlLike> void Uni_ReplaceSelection(TControlLike* Control, const WideString& Text)
{
    constexpr unsigned ReplaceSelectionMessage = 0x00C2; // EM_REPLACESEL
    Control->Perform(ReplaceSelectionMessage, 0, reinterpret_cast<intptr_t>(Text.c_str()));
}
