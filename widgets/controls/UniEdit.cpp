/*
 * Carries the wide texts of the edit and the memo between the controls and their Unicode "EDIT"
 * window. While the window exists and is Unicode, selected text, the password character and memo
 * lines travel as wide window messages (EM_REPLACESEL, EM_SETPASSWORDCHAR, EM_GETLINE and the
 * like). Otherwise they fall back to the class library's 8-bit properties and lines through
 * WideToAnsi and AnsiToWide. The edit keeps a wide password character beside the 8-bit one and
 * reconciles the two on each read. TUniMemoStrings holds no lines of its own: count, clear, delete
 * and update state pass to the class library's lines, and single-line reads and writes first find
 * the line's start and length in the window.
 */
#include "widgets/controls/UniEdit.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/core/UniErrors.h"

#include <vector>

// ------------------------------------------------------------------ edits

void UniCustomEdit_CreateWindowHandle(TCustomEdit* Edit, const TCreateParams& Params)
{
    // The system "EDIT" class supplies the default procedure of the Unicode window.
    CreateUnicodeHandle(Edit, Params, u"EDIT", false);
}

void UniCustomEdit_AfterInherited_CreateWnd(TCustomEdit* Edit, WideChar PasswordChar)
{
    // A new Unicode window is sent the wide password character; without a window, or with an 8-bit
    // one, nothing is sent.
    if (Edit->HandleAllocated() && IsWindowUnicode(Edit->WindowHandle()))
        SendMessageW(Edit->WindowHandle(), EM_SETPASSWORDCHAR, PasswordChar, 0);
}

int UniCustomEdit_GetSelStart(TCustomEdit* Edit)
{
    return Edit->GetSelStart();
}

void UniCustomEdit_SetSelStart(TCustomEdit* Edit, int Value)
{
    Edit->SetSelStart(Value);
}

int UniCustomEdit_GetSelLength(TCustomEdit* Edit)
{
    return Edit->GetSelLength();
}

void UniCustomEdit_SetSelLength(TCustomEdit* Edit, int Value)
{
    Edit->SetSelLength(Value);
}

WideString UniCustomEdit_GetSelText(TCustomEdit* Edit)
{
    // The selection is cut out of the wide text rather than read as 8-bit SelText, so characters
    // outside the code page survive.
    return WideSelectedText(UniControl_GetText(Edit), Edit->GetSelStart(), Edit->GetSelLength());
}

void UniCustomEdit_SetSelText(TCustomEdit* Edit, const WideString& Value)
{
    // On a Unicode window EM_REPLACESEL puts the wide text in place of the selection, or at the
    // caret when nothing is selected; otherwise the text is narrowed to the code page first.
    if (Edit->HandleAllocated() && IsWindowUnicode(Edit->WindowHandle()))
        SendMessageW(Edit->Handle(), EM_REPLACESEL, 0, LPARAM(Value.c_str()));
    else
        Edit->SetSelText(WideToAnsi(Value));
}

char AnsiPasswordChar(WideChar Ch)
{
    // Zero maps to zero, so "no password character" stays none; e.g. 0x263A is above 255 and
    // becomes '*'.
    return Ch < 256 ? WideToAnsi(WideString(1, Ch)).c_str()[0] : '*';
}

// The wide character is checked against the 8-bit PasswordChar first: with FPasswordChar 0x263A
// (narrowed '*') and PasswordChar since set to '#', the wide one becomes '#'; while PasswordChar
// stays '*', 0x263A is kept.
WideChar TUniCustomEdit::GetPasswordChar()
{
    // Someone set the 8-bit one: it wins.
    if (AnsiPasswordChar(FPasswordChar) != PasswordChar)
        FPasswordChar = PasswordChar == 0 ? 0 : AnsiToWide(AnsiString(1, PasswordChar))[0];
    return FPasswordChar;
}

void TUniCustomEdit::SetPasswordChar(WideChar Value)
{
    // Comparing with GetPasswordChar rather than FPasswordChar takes in an 8-bit change first, so
    // writing the value already in effect does nothing.
    if (Value == GetPasswordChar())
        return;
    FPasswordChar = Value;
    // The 8-bit field alone: no 8-bit message to the window, no new window.
    PasswordChar = AnsiPasswordChar(Value);
    // Only a Unicode window can show a character above 255, so only it gets the wide message;
    // Invalidate repaints the masked text with the new character.
    if (HandleAllocated() && IsWindowUnicode(WindowHandle())) {
        SendMessageW(WindowHandle(), EM_SETPASSWORDCHAR, Value, 0);
        Invalidate();
    }
}

void TUniCustomEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // Runs after the inherited CreateWnd so that the window exists; GetPasswordChar also picks up
    // an 8-bit change made before the window existed.
    UniCustomEdit_AfterInherited_CreateWnd(this, GetPasswordChar());
}

// ------------------------------------------------------------------- memo

TUniCustomMemo::TUniCustomMemo(TComponent* AOwner) : TUniWinWide<TCustomMemo>(AOwner)
{
    // Owned by the memo and deleted in its destructor.
    WideLines = new TUniMemoStrings(this);
}

TUniCustomMemo::~TUniCustomMemo()
{
    delete WideLines;
}

int UniMemo_LineStart(HWND Handle, int Index)
{
    // EM_LINEINDEX answers -1 for a line beyond the last one, which callers test with < 0.
    if (!IsWindowUnicode(Handle))
        throw EUniInternalError("Internal Error: UniMemo_LineStart expects a Unicode window.");
    return int(SendMessageW(Handle, EM_LINEINDEX, WPARAM(Index), 0));
}

int UniMemo_LineLength(HWND Handle, int Index, int StartPos)
{
    // A start below 0 marks a missing line, whose length is 0 without asking the window.
    if (StartPos == -1)
        StartPos = UniMemo_LineStart(Handle, Index);
    if (StartPos < 0)
        return 0;
    return int(SendMessageW(Handle, EM_LINELENGTH, WPARAM(StartPos), 0));
}

namespace {

// The lines live in the window, as the class library's memo keeps them: a
// memo that can have a window gets it now, so that wide lines are not
// narrowed through the 8-bit lines before it exists.
bool WideWindow(TCustomMemo* Memo)
{
    // Only a memo with a parent gets a window here; without one the 8-bit lines serve.
    if (!Memo->HandleAllocated() && Memo->GetParent())
        Memo->HandleNeeded();
    return Memo->HandleAllocated() && IsWindowUnicode(Memo->WindowHandle());
}

} // namespace

int TUniMemoStrings::GetCount() const
{
    return Memo->GetLines()->Count();
}

void TUniMemoStrings::Clear()
{
    Memo->GetLines()->Clear();
}

void TUniMemoStrings::Delete(int Index)
{
    Memo->GetLines()->Delete(Index);
}

void TUniMemoStrings::SetUpdateState(bool Updating)
{
    if (Updating)
        Memo->GetLines()->BeginUpdate();
    else
        Memo->GetLines()->EndUpdate();
}

WideString TUniMemoStrings::Get(int Index) const
{
    if (!WideWindow(Memo))
        return AnsiToWide(Memo->GetLines()->Get(Index));
    const HWND h = Memo->WindowHandle();
    const int length = UniMemo_LineLength(h, Index);
    // The buffer's first character carries its size in 16 bits, so longer lines are refused.
    if (length > 65535)
        throw EOutOfResources("Line too long");
    // A missing or empty line needs no message to the window.
    if (length == 0)
        return {};
    // The first character of the buffer holds the buffer's length.
    std::vector<WideChar> buffer(size_t(length) + 1, 0);
    // E.g. length 5: a 6-character buffer whose first character holds 6, overwritten by the line.
    buffer[0] = WideChar(length + 1);
    const auto n = int(SendMessageW(h, EM_GETLINE, WPARAM(Index), LPARAM(buffer.data())));
    // EM_GETLINE returns the count copied and adds no terminator, so that count, clamped to
    // 0..length, sizes the result.
    return WideString(buffer.data(), size_t(std::clamp(n, 0, length)));
}

void TUniMemoStrings::Put(int Index, const WideString& S)
{
    if (!WideWindow(Memo)) {
        Memo->GetLines()->Put(Index, WideToAnsi(S));
        return;
    }
    const HWND h = Memo->WindowHandle();
    const int start = UniMemo_LineStart(h, Index);
    // A missing line is left alone; Put never appends.
    if (start < 0)
        return;
    // Selects the line without its break and replaces it, so the break and the following lines
    // stay.
    SendMessageW(h, EM_SETSEL, WPARAM(start), LPARAM(start + UniMemo_LineLength(h, Index, start)));
    SendMessageW(h, EM_REPLACESEL, 0, LPARAM(S.c_str()));
}

void TUniMemoStrings::Insert(int Index, const WideString& S)
{
    if (Index < 0)
        return;
    if (!WideWindow(Memo)) {
        Memo->GetLines()->Insert(Index, WideToAnsi(S));
        return;
    }
    const HWND h = Memo->WindowHandle();
    int position = UniMemo_LineStart(h, Index);
    WideString text;
    // When line Index exists the text goes before it with a break after; e.g. Index 1 of "a\r\nb"
    // puts S + "\r\n" at position 3.
    if (position >= 0) {
        text = S + u"\r\n";
    } else {
        // Index is one past the last line, so the text follows line Index-1 with a break before
        // it.
        const int before = UniMemo_LineStart(h, Index - 1);
        // Nothing goes after a line that is missing or empty.
        if (before < 0)
            return;
        const int length = UniMemo_LineLength(h, Index - 1, before);
        if (length == 0)
            return;
        position = before + length;
        text = u"\r\n" + S;
    }
    // E.g. an empty S under another style can come out as "\r", which is sent as "\r\n" instead.
    if (RichEditMode && LineBreakStyle != tlbsCRLF) {
        text = UniAdjustLineBreaks(text, LineBreakStyle);
        if (text == u"\r")
            text = u"\r\n";
    }
    // An empty selection at the position makes EM_REPLACESEL insert there.
    SendMessageW(h, EM_SETSEL, WPARAM(position), LPARAM(position));
    SendMessageW(h, EM_REPLACESEL, 0, LPARAM(text.c_str()));
}

WideString TUniMemoStrings::GetTextStr() const
{
    // Rich-edit mode assembles the text from the lines in the base class; otherwise the window's
    // whole wide text is read at once.
    if (RichEditMode)
        return TUniStrings::GetTextStr();
    return UniControl_GetText(Memo);
}

void TUniMemoStrings::SetTextStr(const WideString& Value)
{
    const WideString adjusted = UniAdjustLineBreaks(Value, LineBreakStyle);
    // The breaks are adjusted before comparing, so setting the same text again does nothing.
    if (adjusted == GetTextStr())
        return;
    // With a parent the window is made first, so the text goes into the Unicode window instead of
    // through the 8-bit text.
    if (Memo->GetParent())
        Memo->HandleNeeded();
    UniControl_SetText(Memo, adjusted);
}
