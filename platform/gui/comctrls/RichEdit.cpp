/*
 * Implements the rich edit component by sending messages to its RICHEDIT window. TTextAttributes
 * and TParaAttributes hold no format of their own. Each getter sends EM_GETCHARFORMAT or
 * EM_GETPARAFORMAT, and each setter builds a record with only its dwMask bits set and sends it
 * back. Rich text moves between an AnsiString and the window through EM_STREAMIN and EM_STREAMOUT
 * with the TStringCookie callback pair. CreateWnd and DestroyWnd keep the formatted text in
 * SavedRichText while there is no window. Print asks the window to lay out and draw one page at a
 * time with EM_FORMATRANGE.
 */
#include "platform/gui/comctrls/RichEdit.h"

#include "platform/gui/graphics/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// EM_STREAMIN / EM_STREAMOUT through a string.
struct TStringCookie {
    // The string read from or appended to; it is not owned and must outlive the stream message.
    AnsiString* Text;
    // Bytes already handed out by ReadFromString; writing does not use it.
    size_t Done = 0;
};

// EDITSTREAM read callback: hands out at most Count of the remaining bytes and reports the count
// in Got. Once Done reaches the string's size it reports 0, which ends the window's read loop. A
// negative Count is read as 0, and returning 0 means no error.
DWORD ReadFromString(uintptr_t Cookie, BYTE* Buffer, LONG Count, LONG* Got)
{
    auto* c = reinterpret_cast<TStringCookie*>(Cookie);
    const size_t n = std::min(size_t(std::max(Count, 0)), c->Text->size() - c->Done);
    std::memcpy(Buffer, c->Text->data() + c->Done, n);
    c->Done += n;
    *Got = LONG(n);
    return 0;
}

// EDITSTREAM write callback: appends all Count bytes and reports them all as taken, so the
// window's write loop advances by whole chunks.
DWORD WriteToString(uintptr_t Cookie, BYTE* Buffer, LONG Count, LONG* Taken)
{
    auto* c = reinterpret_cast<TStringCookie*>(Cookie);
    c->Text->append(reinterpret_cast<const char*>(Buffer), size_t(std::max(Count, 0)));
    *Taken = Count;
    return 0;
}

} // namespace

// ----------------------------------------------------------- TTextAttributes

TTextAttributes::TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AType)
    : RichEdit(AOwner), Type(AType)
{
}

// Reads the selection's format (atSelected) or the default one (atDefaultText); the window sets
// dwMask to the attributes it reports, which ConsistentAttributes passes on.
CHARFORMAT TTextAttributes::Get()
{
    CHARFORMAT format;
    ::SendMessage(RichEdit->Handle(), EM_GETCHARFORMAT, Type == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                  LPARAM(&format));
    return format;
}

// The window changes only the attributes named in the dwMask of Format.
void TTextAttributes::Set(CHARFORMAT Format)
{
    ::SendMessage(RichEdit->Handle(), EM_SETCHARFORMAT, Type == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                  LPARAM(&Format));
}

AnsiString TTextAttributes::GetName()
{
    const CHARFORMAT f = Get();
    // The face name need not be terminated within LF_FACESIZE, so its length is bounded.
    return AnsiString(f.szFaceName, strnlen(f.szFaceName, LF_FACESIZE));
}

void TTextAttributes::SetName(const AnsiString& Value)
{
    CHARFORMAT f;
    f.dwMask = CFM_FACE;
    // Longer names are cut to LF_FACESIZE - 1 characters.
    std::memcpy(f.szFaceName, Value.data(), std::min<size_t>(Value.size(), LF_FACESIZE - 1));
    Set(f);
}

int TTextAttributes::GetSize()
{
    // yHeight is in twips, twenty to a point: 240 gives 12.
    return int(std::lround(Get().yHeight / 20.0));
}

void TTextAttributes::SetSize(int Value)
{
    CHARFORMAT f;
    f.dwMask = CFM_SIZE;
    f.yHeight = Value * 20;
    Set(f);
}

int TTextAttributes::GetHeight()
{
    // Points become pixels at 96 per inch, negated: 12 points give -16.
    return -int(std::lround(GetSize() * 96 / 72.0));
}

void TTextAttributes::SetHeight(int Value)
{
    // The sign is dropped and pixels become points: -16 and 16 both give 12.
    SetSize(int(std::lround(std::abs(Value) * 72 / 96.0)));
}

TFont::TFontStyles TTextAttributes::GetStyle()
{
    const CHARFORMAT f = Get();
    TFont::TFontStyles style;
    if (f.dwEffects & CFE_BOLD)
        style |= TFont::fsBold;
    if (f.dwEffects & CFE_ITALIC)
        style |= TFont::fsItalic;
    if (f.dwEffects & CFE_UNDERLINE)
        style |= TFont::fsUnderline;
    if (f.dwEffects & CFE_STRIKEOUT)
        style |= TFont::fsStrikeOut;
    return style;
}

void TTextAttributes::SetStyle(TFont::TFontStyles Value)
{
    CHARFORMAT f;
    // All four bits are in the mask, so styles absent from Value are switched off rather than left
    // as they were.
    f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    f.dwEffects = (Value & TFont::fsBold ? CFE_BOLD : 0) | (Value & TFont::fsItalic ? CFE_ITALIC : 0) |
                  (Value & TFont::fsUnderline ? CFE_UNDERLINE : 0) |
                  (Value & TFont::fsStrikeOut ? CFE_STRIKEOUT : 0);
    Set(f);
}

TColor TTextAttributes::GetColor()
{
    const CHARFORMAT f = Get();
    // The automatic colour reads as clWindowText, the counterpart of SetColor.
    return (f.dwEffects & CFE_AUTOCOLOR) ? clWindowText : TColor(f.crTextColor);
}

void TTextAttributes::SetColor(TColor Value)
{
    CHARFORMAT f;
    f.dwMask = CFM_COLOR;
    // clWindowText is sent as the automatic colour, so the text follows the window's default
    // colour instead of a fixed RGB value.
    if (Value == clWindowText)
        f.dwEffects = CFE_AUTOCOLOR;
    else
        f.crTextColor = ColorToRGB(Value);
    Set(f);
}

DWORD TTextAttributes::ConsistentAttributes()
{
    // The window clears a CFM_ bit for each attribute that differs across the selection, e.g.
    // CFM_BOLD when only part of it is bold.
    return Get().dwMask;
}

void TTextAttributes::Assign(TPersistent* Source)
{
    if (auto* font = dynamic_cast<TFont*>(Source)) {
        CHARFORMAT f;
        // Every attribute of the font is sent, so nothing of the previous format survives.
        f.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
        const AnsiString name = font->GetName();
        std::memcpy(f.szFaceName, name.data(), std::min<size_t>(name.size(), LF_FACESIZE - 1));
        f.yHeight = font->GetSize() * 20;
        const auto style = font->GetStyle();
        f.dwEffects = (style & TFont::fsBold ? CFE_BOLD : 0) | (style & TFont::fsItalic ? CFE_ITALIC : 0) |
                      (style & TFont::fsUnderline ? CFE_UNDERLINE : 0) |
                      (style & TFont::fsStrikeOut ? CFE_STRIKEOUT : 0);
        if (font->GetColor() == clWindowText)
            f.dwEffects |= CFE_AUTOCOLOR;
        else
            f.crTextColor = ColorToRGB(font->GetColor());
        Set(f);
        return;
    }
    if (auto* other = dynamic_cast<TTextAttributes*>(Source)) {
        // The other format is copied with its dwMask as read, so only the attributes consistent
        // over the other's selection are applied.
        Set(other->Get());
        return;
    }
    TPersistent::Assign(Source);
}

void TTextAttributes::AssignTo(TPersistent* Dest)
{
    if (auto* font = dynamic_cast<TFont*>(Dest)) {
        font->SetName(GetName());
        font->SetSize(GetSize());
        font->SetStyle(GetStyle());
        font->SetColor(GetColor());
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ----------------------------------------------------------- TParaAttributes

TAlignment TParaAttributes::GetAlignment()
{
    PARAFORMAT f;
    ::SendMessage(RichEdit->Handle(), EM_GETPARAFORMAT, 0, LPARAM(&f));
    // Any other alignment, justified included, reads as left.
    return f.wAlignment == PFA_RIGHT ? taRightJustify : f.wAlignment == PFA_CENTER ? taCenter : taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment Value)
{
    PARAFORMAT f;
    f.dwMask = PFM_ALIGNMENT;
    f.wAlignment = Value == taRightJustify ? PFA_RIGHT : Value == taCenter ? PFA_CENTER : PFA_LEFT;
    ::SendMessage(RichEdit->Handle(), EM_SETPARAFORMAT, 0, LPARAM(&f));
}

void TParaAttributes::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TParaAttributes*>(Source)) {
        SetAlignment(other->GetAlignment());
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------- TRichEditStrings

TRichEditStrings::TRichEditStrings(TCustomRichEdit* RichEdit) : TMemoStrings(RichEdit), RichEdit(RichEdit) {}

void TRichEditStrings::LoadFromStream(TStream* Stream)
{
    AnsiString bytes;
    char buffer[4096];
    // Reads the whole stream in 4 KB pieces until Read returns 0 or less.
    for (int n; (n = Stream->Read(buffer, int(sizeof buffer))) > 0;)
        bytes.append(buffer, size_t(n));
    // With PlainText set, or with bytes that IsRichText does not accept, the bytes become the
    // memo's text unchanged.
    if (RichEdit->PlainText || !IsRichText(bytes)) {
        TMemoStrings::SetTextStr(bytes);
        return;
    }
    RichEdit->SetRichText(bytes);
}

void TRichEditStrings::SaveToStream(TStream* Stream)
{
    // Writes either the plain text or the window's RTF stream, matching what LoadFromStream reads.
    const AnsiString bytes = RichEdit->PlainText ? GetTextStr() : RichEdit->GetRichText();
    Stream->WriteBuffer(bytes.data(), int(bytes.size()));
}

// ----------------------------------------------------------- TCustomRichEdit

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), DefAttributes(new TTextAttributes(this, atDefaultText)),
      SelAttributes(new TTextAttributes(this, atSelected)), Paragraph(new TParaAttributes(this))
{
    // Replaces the lines object the memo constructor created, so Lines loads and saves rich text.
    delete Lines;
    Lines = new TRichEditStrings(this);
}

TCustomRichEdit::~TCustomRichEdit()
{
    delete DefAttributes;
    delete SelAttributes;
    delete Paragraph;
}

void TCustomRichEdit::CreateParams(TCreateParams& Params)
{
    TCustomMemo::CreateParams(Params);
    RegisterRichEditClasses();
    CreateSubClass(Params, "RICHEDIT");
}

void TCustomRichEdit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    // Creating makes Dispatch drop EN_SELCHANGE while the window is set up and refilled.
    Creating = true;
    ::SendMessage(FHandle, EM_SETEVENTMASK, 0, LPARAM(ENM_CHANGE | ENM_SELCHANGE));
    // The font is the default format of the text.
    DefAttributes->Assign(Font);
    // Text saved by DestroyWnd is put back only once. Streaming it in marks the document modified,
    // so the flag held in ModifiedSaved is restored afterwards.
    if (!SavedRichText.empty()) {
        const bool modified = ModifiedSaved;
        SetRichText(SavedRichText);
        SavedRichText.clear();
        SetModified(modified);
    }
    Creating = false;
}

void TCustomRichEdit::DestroyWnd()
{
    // The formats outlive the window.
    if (!(ComponentState & csDestroying))
        SavedRichText = GetRichText();
    // The RTF is read before the base class destroys the window, because EM_STREAMOUT needs the
    // handle; CreateWnd then restores text and formats on the next window.
    TCustomMemo::DestroyWnd();
}

AnsiString TCustomRichEdit::GetRichText()
{
    AnsiString text;
    // The cookie's address travels in dwCookie and is read back by WriteToString.
    TStringCookie cookie{&text};
    EDITSTREAM stream;
    stream.dwCookie = uintptr_t(&cookie);
    stream.pfnCallback = WriteToString;
    ::SendMessage(Handle(), EM_STREAMOUT, SF_RTF, LPARAM(&stream));
    return text;
}

void TCustomRichEdit::SetRichText(const AnsiString& Rtf)
{
    // A copy, because the cookie holds a non-const pointer.
    AnsiString text = Rtf;
    TStringCookie cookie{&text};
    EDITSTREAM stream;
    stream.dwCookie = uintptr_t(&cookie);
    stream.pfnCallback = ReadFromString;
    ::SendMessage(Handle(), EM_STREAMIN, SF_RTF, LPARAM(&stream));
}

int TCustomRichEdit::FindText(const AnsiString& SearchStr, int StartPos, int Length, TSearchTypes Options)
{
    FINDTEXTA find;
    find.chrg.cpMin = StartPos;
    // A negative end is taken by the window as the end of the text: StartPos 0 and Length -1 give
    // cpMax -1, which searches everything.
    find.chrg.cpMax = StartPos + Length;
    find.lpstrText = SearchStr.c_str();
    return int(::SendMessage(Handle(), EM_FINDTEXT, FindTextFlags(Options), LPARAM(&find)));
}

WPARAM FindTextFlags(TSearchTypes Options)
{
    // Searches always run downward; Options adds case and whole-word matching.
    WPARAM flags = FR_DOWN;
    if (Options & stWholeWord)
        flags |= FR_WHOLEWORD;
    if (Options & stMatchCase)
        flags |= FR_MATCHCASE;
    return flags;
}

void TCustomRichEdit::Print(const AnsiString& Caption)
{
    TPrinter* printer = Printer();
    printer->Title = Caption;
    printer->BeginDoc();
    try {
        TCanvas* canvas = printer->GetCanvas();
        // At least 1, so the divisions below never divide by zero.
        const int dpi = std::max(canvas->PixelsPerInch(), 1);
        FORMATRANGE range;
        range.hdc = range.hdcTarget = canvas;
        // The page size in device pixels is turned into twips, 1440 to an inch: 4800 pixels at 600
        // dpi give 11520.
        range.rc = TRect(0, 0, printer->GetPageWidth() * 1440 / dpi, printer->GetPageHeight() * 1440 / dpi);
        range.rcPage = range.rc;
        // Through the control: a descendant may count the text its own way.
        const int last = GetTextLen();
        range.chrg.cpMax = last;
        int start = 0;
        while (true) {
            range.chrg.cpMin = start;
            // Draws one page from start and returns the window position of the first character not
            // drawn.
            const int next = int(::SendMessage(Handle(), EM_FORMATRANGE, 1, LPARAM(&range)));
            // Stops at the end of the text, or when a page made no progress, so the same page is
            // never drawn again and again.
            if (next >= last || next <= start)
                break;
            start = next;
            // A new page is started only when more text remains.
            printer->NewPage();
        }
        ::SendMessage(Handle(), EM_FORMATRANGE, 0, 0);
    } catch (...) {
        // On any failure the print job is abandoned and the exception passed on; EndDoc runs only
        // on success.
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}

void TCustomRichEdit::SelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TCustomRichEdit::Dispatch(TMessage& Message)
{
    // EN_SELCHANGE arrives as a CN_COMMAND whose high word is the code. It is consumed here and
    // reaches SelectionChange only outside CreateWnd.
    if (Message.Msg == CN_COMMAND && Message.WParamHi() == EN_SELCHANGE) {
        if (!Creating)
            SelectionChange();
        return;
    }
    TCustomMemo::Dispatch(Message);
}
