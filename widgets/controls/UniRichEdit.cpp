/*
 * The rich edit's wide text, lines and positions. TUniRichEditStrings works on the window's text
 * and messages while a handle exists, and on the memo strings otherwise. Plain text loads and
 * saves as a wide list; rich text goes through the class library's lines. The window keeps line
 * breaks in LineBreakStyle while callers see CRLF, so text is converted on the way in and out, and
 * EmulatedCharPos and RawWin32CharPos translate positions for selection and search. Print makes
 * WM_GETTEXTLENGTH answer with the window's length.
 */
#include "widgets/controls/UniRichEdit.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Streams.h"
#include "widgets/core/UniStreams.h"

#include <vector>

// ------------------------------------------------------------------ lines

TUniRichEditStrings::TUniRichEditStrings(TUniCustomRichEdit* ARichEdit) : TUniMemoStrings(ARichEdit), RichEdit(ARichEdit)
{
    RichEditMode = true;
    LineBreakStyle = ARichEdit->LineBreakStyle();
}

int TUniRichEditStrings::GetCount() const
{
    if (!RichEdit->HandleAllocated())
        return TUniMemoStrings::GetCount();
    const WideString text = UniControl_GetText(RichEdit);
    if (text.empty())
        return 0;
    // Each CR counts, and an LF counts only when no CR comes before it; a trailing break adds no
    // line, so "a\rb\n" gives 2.
    int count = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')))
            ++count;
    if (text.back() == u'\r' || text.back() == u'\n')
        --count;
    return count;
}

void TUniRichEditStrings::Delete(int Index)
{
    if (!RichEdit->HandleAllocated()) {
        TUniMemoStrings::Delete(Index);
        return;
    }
    // Out-of-range indexes are ignored.
    if (Index < 0 || Index >= GetCount())
        return;
    const HWND h = RichEdit->Handle();
    const int start = UniMemo_LineStart(h, Index);
    int end = UniMemo_LineStart(h, Index + 1);
    if (end < 0)
        end = start + UniMemo_LineLength(h, Index, start);
    SendMessageW(h, EM_SETSEL, WPARAM(start), LPARAM(end));
    // Replacing the selection with nothing deletes the selected range.
    SendMessageW(h, EM_REPLACESEL, 0, LPARAM(u""));
}

void TUniRichEditStrings::AddStrings(TWideStrings* Strings)
{
    // Adding line by line moves the selection each time: no one is told.
    const TNotifyEvent saved = RichEdit->OnSelectionChange;
    // The handler is restored on both paths.
    RichEdit->OnSelectionChange = nullptr;
    try {
        TUniMemoStrings::AddStrings(Strings);
    } catch (...) {
        RichEdit->OnSelectionChange = saved;
        throw;
    }
    RichEdit->OnSelectionChange = saved;
}

void TUniRichEditStrings::SetTextStr(const WideString& Value)
{
    if (!RichEdit->HandleAllocated()) {
        TUniMemoStrings::SetTextStr(Value);
        return;
    }
    // The whole text at once is one change for the window's listeners.
    const HWND h = RichEdit->Handle();
    const auto mask = DWORD(SendMessageW(h, EM_GETEVENTMASK, 0, 0));
    // ENM_CHANGE is masked out, and the old mask is restored on both paths.
    SendMessageW(h, EM_SETEVENTMASK, 0, LPARAM(mask & ~ENM_CHANGE));
    try {
        TUniMemoStrings::SetTextStr(Value);
    } catch (...) {
        SendMessageW(h, EM_SETEVENTMASK, 0, LPARAM(mask));
        throw;
    }
    SendMessageW(h, EM_SETEVENTMASK, 0, LPARAM(mask));
}

void TUniRichEditStrings::LoadFromStream(TStream* Stream)
{
    if (RichEdit->PlainText) {
        // Read as a wide list reads (byte-order marks), written at once.
        TUniStringList lines;
        lines.LoadFromStream(Stream);
        SetTextStr(lines.GetTextStr());
    } else
        RichEdit->TCustomRichEdit::GetLines()->LoadFromStream(Stream);
}

void TUniRichEditStrings::SaveToStream(TStream* Stream)
{
    if (RichEdit->PlainText)
        TUniMemoStrings::SaveToStream(Stream);
    else
        RichEdit->TCustomRichEdit::GetLines()->SaveToStream(Stream);
}

void TUniRichEditStrings::LoadFromFile(const WideString& FileName)
{
    if (RichEdit->PlainText) {
        TUniMemoStrings::LoadFromFile(FileName);
        return;
    }
    // A rich file goes through LoadFromStream, which takes the rich path.
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TUniRichEditStrings::SaveToFile(const WideString& FileName)
{
    if (RichEdit->PlainText) {
        TUniMemoStrings::SaveToFile(FileName);
        return;
    }
    TUniFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

// -------------------------------------------------------------- rich edit

TUniCustomRichEdit::TUniCustomRichEdit(TComponent* AOwner) : TUniWinWide<TCustomRichEdit>(AOwner)
{
    // WideLines is owned here and deleted in the destructor.
    WideLines = new TUniRichEditStrings(this);
}

TUniCustomRichEdit::~TUniCustomRichEdit()
{
    delete WideLines;
}

void TUniCustomRichEdit::CreateParams(TCreateParams& Params)
{
    TUniWinWide<TCustomRichEdit>::CreateParams(Params);
    // Rich Edit 2.0: one CR per line break.
    CreateSubClass(Params, WideToAnsi(UnicodeSubClass()));
    // Word wrap leaves no horizontal scroll bar.
    if (GetWordWrap())
        Params.Style &= ~DWORD(WS_HSCROLL);
}

void TUniCustomRichEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // The check comes after the base handling: with WantReturns false, Return is cleared unless
    // Shift equals ssCtrl.
    TUniWinWide<TCustomRichEdit>::KeyDown(Key, Shift);
    // Without WantReturns only Ctrl+Return makes a new line.
    if (!WantReturns && Key == VK_RETURN && Shift != ssCtrl)
        Key = 0;
}

void TUniCustomRichEdit::Dispatch(TMessage& Message)
{
    // The value is set only by Print; 0 means the window answers for itself.
    if (Message.Msg == WM_GETTEXTLENGTH && PrintingTextLength != 0) {
        Message.Result = PrintingTextLength;
        return;
    }
    TUniWinWide<TCustomRichEdit>::Dispatch(Message);
}

WideString TUniCustomRichEdit::GetText()
{
    // The window's breaks become CRLF for the caller.
    return UniAdjustLineBreaks(UniControl_GetText(this), tlbsCRLF);
}

void TUniCustomRichEdit::SetText(const WideString& Value)
{
    // RTF goes to EM_SETTEXTEX as 8-bit text and replaces everything.
    if (IsRTF(Value)) {
        SetRTFText(ST_DEFAULT, WideToAnsi(Value));
        return;
    }
    // Texts are compared in CRLF so equal text is not rewritten, then written in the window's
    // style, e.g. "a\r\nb" as "a\rb" under a CR style.
    if (UniAdjustLineBreaks(Value, tlbsCRLF) != GetText())
        UniControl_SetText(this, UniAdjustLineBreaks(Value, LineBreakStyle()));
}

void TUniCustomRichEdit::SetRTFText(DWORD Flags, const AnsiString& Value)
{
    SETTEXTEX how;
    how.flags = Flags;
    how.codepage = 0;
    SendMessageW(Handle(), EM_SETTEXTEX, WPARAM(&how), LPARAM(Value.c_str()));
}

WideString TUniCustomRichEdit::GetWideSelText()
{
    WideString text;
    if (IsWindowUnicode(Handle())) {
        CHARRANGE range;
        SendMessageW(Handle(), EM_EXGETSEL, 0, LPARAM(&range));
        // The buffer has one extra element for the terminator, and a negative range gives a
        // one-element buffer.
        std::vector<WideChar> buffer(size_t(std::max<LONG>(range.cpMax - range.cpMin, 0)) + 1, 0);
        const auto n = int(SendMessageW(Handle(), EM_GETSELTEXT, 0, LPARAM(buffer.data())));
        // The copied count is clamped to the buffer size less its terminator.
        text.assign(buffer.data(), size_t(std::clamp(n, 0, int(buffer.size()) - 1)));
    } else {
        // A non-Unicode window gives the 8-bit selection, converted.
        text = AnsiToWide(TCustomRichEdit::GetSelText());
    }
    return UniAdjustLineBreaks(text, tlbsCRLF);
}

void TUniCustomRichEdit::SetWideSelText(const WideString& Value)
{
    // ST_SELECTION makes RTF replace only the selection.
    if (IsRTF(Value))
        SetRTFText(ST_SELECTION, WideToAnsi(Value));
    else
        UniCustomEdit_SetSelText(this, UniAdjustLineBreaks(Value, LineBreakStyle()));
}

// ------------------------------------------------------------- positions

int TUniCustomRichEdit::EmulatedCharPos(int Pos)
{
    // Positions need no change when the window stores CRLF, nor at 0.
    if (LineBreakStyle() == tlbsCRLF || Pos <= 0)
        return Pos;
    const HWND h = Handle();
    const int line = int(SendMessageW(h, EM_EXLINEFROMCHAR, 0, LPARAM(Pos)));
    if (!GetWordWrap())
        return Pos + line;
    // Only hard breaks count: the line's start less the lengths before it.
    int before = 0;
    for (int i = 0; i < line; ++i)
        before += UniMemo_LineLength(h, i);
    // With wrap, the line's start less the earlier lines' lengths counts only stored break
    // characters, since soft wraps add none.
    return Pos + (UniMemo_LineStart(h, line) - before);
}

int TUniCustomRichEdit::RawWin32CharPos(int Pos)
{
    if (LineBreakStyle() == tlbsCRLF || Pos <= 0)
        return Pos;
    const HWND h = Handle();
    const int lines = int(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
    // Caller-side count so far, and the breaks passed.
    int counted = 0;
    int breaks = 0;
    // Each line whose start lies past the counted characters had a stored break before it, which
    // counts once more on the caller's side. The walk stops once Pos lies before or inside a line,
    // shifted by the breaks so far.
    for (int line = 0; line < lines; ++line) {
        const int start = UniMemo_LineStart(h, line);
        if (Pos < start + breaks)
            break;
        if (start > counted) {
            ++breaks;
            ++counted;
        }
        const int length = UniMemo_LineLength(h, line, start);
        counted += length;
        if (start + breaks <= Pos && Pos < start + length + breaks)
            break;
    }
    // For "ab\r\ncd", position 5 passes one break and gives 4.
    return Pos - breaks;
}

int TUniCustomRichEdit::GetSelStart()
{
    return EmulatedCharPos(TCustomRichEdit::GetSelStart());
}

void TUniCustomRichEdit::SetSelStart(int Value)
{
    TCustomRichEdit::SetSelStart(RawWin32CharPos(Value));
}

int TUniCustomRichEdit::GetSelLength()
{
    if (LineBreakStyle() == tlbsCRLF)
        return TCustomRichEdit::GetSelLength();
    CHARRANGE range;
    SendMessageW(Handle(), EM_EXGETSEL, 0, LPARAM(&range));
    // Both ends are converted, so a selected break counts as two.
    return EmulatedCharPos(range.cpMax) - EmulatedCharPos(range.cpMin);
}

void TUniCustomRichEdit::SetSelLength(int Value)
{
    if (LineBreakStyle() == tlbsCRLF) {
        TCustomRichEdit::SetSelLength(Value);
        return;
    }
    const int start = GetSelStart();
    // The raw length spans the converted ends: start 1 and length 3 on "ab\r\ncd" give raw
    // positions 1 to 3, so the length is 2.
    TCustomRichEdit::SetSelLength(RawWin32CharPos(start + Value) - RawWin32CharPos(start));
}

int TUniCustomRichEdit::FindText(const WideString& Text, int StartPos, int Length, TSearchTypes Options)
{
    FINDTEXTW find;
    // Both ends of the range are converted; a found position comes back converted, and a miss
    // comes back as -1.
    find.chrg.cpMin = RawWin32CharPos(StartPos);
    find.chrg.cpMax = RawWin32CharPos(StartPos + Length);
    find.lpstrText = Text.c_str();
    const int found = int(SendMessageW(Handle(), EM_FINDTEXTW, FindTextFlags(Options), LPARAM(&find)));
    return found < 0 ? -1 : EmulatedCharPos(found);
}

void TUniCustomRichEdit::Print(const AnsiString& Caption)
{
    // The printing counts the window's characters.
    PrintingTextLength = int(UniAdjustLineBreaksLength(GetText(), LineBreakStyle()));
    try {
        TCustomRichEdit::Print(Caption);
    } catch (...) {
        PrintingTextLength = 0;
        throw;
    }
    PrintingTextLength = 0;
}
