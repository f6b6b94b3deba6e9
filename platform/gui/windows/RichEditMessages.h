#pragma once
// The messages, records and flags of rich edit windows ("RICHEDIT",
// "RichEdit20A", "RichEdit20W"). They answer the EDIT messages too.
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/windows/Messages.h"

#include <cstdint>

class TCanvas;

constexpr UINT EM_CANPASTE = 0x0400 + 50;
constexpr UINT EM_EXGETSEL = 0x0400 + 52;
constexpr UINT EM_EXLIMITTEXT = 0x0400 + 53;
constexpr UINT EM_EXLINEFROMCHAR = 0x0400 + 54;
constexpr UINT EM_EXSETSEL = 0x0400 + 55;
constexpr UINT EM_FINDTEXT = 0x0400 + 56;
constexpr UINT EM_FORMATRANGE = 0x0400 + 57;
constexpr UINT EM_GETCHARFORMAT = 0x0400 + 58;
constexpr UINT EM_GETEVENTMASK = 0x0400 + 59;
constexpr UINT EM_GETPARAFORMAT = 0x0400 + 61;
constexpr UINT EM_GETSELTEXT = 0x0400 + 62;
constexpr UINT EM_SETBKGNDCOLOR = 0x0400 + 67;
constexpr UINT EM_SETCHARFORMAT = 0x0400 + 68;
constexpr UINT EM_SETEVENTMASK = 0x0400 + 69;
constexpr UINT EM_SETPARAFORMAT = 0x0400 + 71;
constexpr UINT EM_STREAMIN = 0x0400 + 73;
constexpr UINT EM_STREAMOUT = 0x0400 + 74;
constexpr UINT EM_GETTEXTRANGE = 0x0400 + 75;
constexpr UINT EM_FINDTEXTEX = 0x0400 + 79;
constexpr UINT EM_SETTEXTEX = 0x0400 + 97;
constexpr UINT EM_FINDTEXTW = 0x0400 + 123;
constexpr UINT EM_FINDTEXTEXW = 0x0400 + 124;
constexpr UINT EM_SETEDITSTYLE = 0x0400 + 204;
constexpr UINT EM_GETEDITSTYLE = 0x0400 + 205;

// Notification codes (WM_COMMAND to the parent, reflected as CN_COMMAND):
// EN_CHANGE while the event mask has ENM_CHANGE, EN_SELCHANGE while it has
// ENM_SELCHANGE.
constexpr WORD EN_SELCHANGE = 0x0702;

constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_SELCHANGE = 0x00080000;

struct CHARRANGE {
    LONG cpMin = 0;
    // -1: to the end of the text.
    LONG cpMax = 0;
};

// The text to find (in the caller's character set: FINDTEXTA with
// EM_FINDTEXT, FINDTEXTW with EM_FINDTEXTW).
struct FINDTEXTA {
    CHARRANGE chrg;
    const char* lpstrText = nullptr;
};
struct FINDTEXTW {
    CHARRANGE chrg;
    const WideChar* lpstrText = nullptr;
};
struct FINDTEXTEXA {
    CHARRANGE chrg;
    const char* lpstrText = nullptr;
    CHARRANGE chrgText;
};
struct FINDTEXTEXW {
    CHARRANGE chrg;
    const WideChar* lpstrText = nullptr;
    CHARRANGE chrgText;
};
constexpr WPARAM FR_DOWN = 0x1;
constexpr WPARAM FR_WHOLEWORD = 0x2;
constexpr WPARAM FR_MATCHCASE = 0x4;

// A range of text into a buffer large enough for it and a terminating 0, in
// the window's character set.
struct TEXTRANGEA {
    CHARRANGE chrg;
    char* lpstrText = nullptr;
};
struct TEXTRANGEW {
    CHARRANGE chrg;
    WideChar* lpstrText = nullptr;
};

// EM_SETTEXTEX: wParam points to it, lParam is the text: RTF when it begins
// with "{\rtf", else plain text (UTF-16 for code page 1200, else 8-bit in
// the ANSI code page).
struct SETTEXTEX {
    DWORD flags = 0;
    UINT codepage = 0;
};
constexpr DWORD ST_DEFAULT = 0;
constexpr DWORD ST_KEEPUNDO = 1;
constexpr DWORD ST_SELECTION = 2;
constexpr UINT CP_UNICODE_TEXT = 1200;

// Character formats. The face name is in the ANSI code page for both kinds
// of window, as the class library's fonts name it.
constexpr int LF_FACESIZE = 32;
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    // In twips (1/20 point).
    LONG yHeight = 0;
    LONG yOffset = 0;
    // 0x00BBGGRR.
    DWORD crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[LF_FACESIZE] = {};
};
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_STRIKEOUT = 0x0008;
constexpr DWORD CFE_PROTECTED = 0x0010;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;
// wParam of EM_SETCHARFORMAT (EM_GETCHARFORMAT: SCF_DEFAULT or SCF_SELECTION).
constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_WORD = 0x0002;
constexpr WPARAM SCF_ALL = 0x0004;

struct PARAFORMAT {
    UINT cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wNumbering = 0;
    WORD wReserved = 0;
    LONG dxStartIndent = 0;
    LONG dxRightIndent = 0;
    LONG dxOffset = 0;
    WORD wAlignment = 0;
};
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
constexpr WORD PFA_JUSTIFY = 4;

// EM_STREAMIN / EM_STREAMOUT: the callback gives (in) or takes (out) up to
// cb bytes at a time and says how many in *pcb; a result other than 0 stops
// the transfer and is kept in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(uintptr_t dwCookie, BYTE* pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    uintptr_t dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};
constexpr WPARAM SF_TEXT = 0x0001;
constexpr WPARAM SF_RTF = 0x0002;
constexpr WPARAM SF_UNICODE = 0x0010;
constexpr WPARAM SFF_SELECTION = 0x8000;

// EM_FORMATRANGE: lays out (wParam 0) or draws (wParam 1) the text of chrg
// that fits rc (in twips) on hdc, and returns the position of the first
// character that did not fit. lParam 0 forgets the layout kept between calls.
struct FORMATRANGE {
    TCanvas* hdc = nullptr;
    TCanvas* hdcTarget = nullptr;
    TRect rc;
    TRect rcPage;
    CHARRANGE chrg;
};
