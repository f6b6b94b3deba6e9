/*
 * A masked text edit: the window always holds the formatted text, with the mask's literals in
 * place and empty input positions shown as MaskBlank, while GetTextW hands back only the typed
 * characters (with the literals too when MaskSave is set). Keys, mouse, paste and cut are
 * intercepted so the caret sits on a one-character selection over the current input position, and
 * each character is checked against the mask before it replaces that selection. CaretPos,
 * SettingCursor, BtnDownX and the MaskState flags are shared by the key, caret and message
 * handlers. OldValue, saved on entry and on each text change, is what Escape restores, and leaving
 * the control validates the text.
 */
#include "platform/gui/stdctrls/MaskEdit.h"

#include "platform/gui/graphics/Clipboard.h"
#include "platform/rtl/Format.h"

#include <QApplication>

#include <algorithm>

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::Refuse()
{
    QApplication::beep();
}

// ------------------------------------------------------------------ the mask

void TCustomMaskEdit::SetEditMask(const AnsiString& Value)
{
    if (Value == EditMask)
        return;
    // At design time, outside loading, a new non-empty mask clears the text first, so the old text
    // is not carried into the new mask.
    if ((ComponentState & csDesigning) && !Value.empty() && !(ComponentState & csLoading))
        SetEditText("");
    // The selection start is read before reformatting, so the caret can go back to that offset
    // afterwards.
    int start = 0, stop = 0;
    if (HandleAllocated())
        GetSel(start, stop);
    ReformatText(Value);
    if (!Value.empty())
        MaskState |= msMasked;
    else
        MaskState &= ~TMaskedState(msMasked);
    TCustomEdit::SetMaxLength(IsMasked() && MaxChars > 0 ? MaxChars : 0);
    // The caret is restored only at run time and only while the edit has the focus.
    if (HandleAllocated() && Focused() && !(ComponentState & csDesigning))
        SetCursor(start);
}

void TCustomMaskEdit::ReformatText(const AnsiString& NewMask)
{
    // This must run before EditMask changes: the old text is stripped with the old mask, so only
    // the typed characters carry over to the new one.
    const WideString old = RemoveEditFormat(GetEditTextW());
    EditMask = NewMask;
    // MaxChars is the length of the formatted text, which is the edit offset of the mask's end.
    MaxChars = MaskOffsetToOffset(EditMask, int(EditMask.size()));
    MaskSave = MaskGetMaskSave(EditMask);
    MaskBlank = MaskGetMaskBlank(EditMask);
    // The window takes the whole formatted text, whatever limit it had.
    TCustomEdit::SetMaxLength(0);
    // With an empty mask the stripped text goes back as it is; otherwise it is formatted with
    // blanks in the empty positions.
    SetEditTextW(EditMask.empty() ? old : AddEditFormat(old, true));
}

WideString TCustomMaskEdit::AddEditFormat(const WideString& Value, bool Blanks)
{
    // Blanks fills empty positions with MaskBlank; without it they become spaces, as GetTextW uses
    // for MaskSave.
    return MaskDoFormatTextT(EditMask, Value, char16_t(Blanks ? MaskBlank : ' '));
}

WideString TCustomMaskEdit::RemoveEditFormat(const WideString& Value)
{
    return EditMask.empty() ? Value : MaskRemoveFormatT(EditMask, Value, char16_t(MaskBlank));
}

WideString TCustomMaskEdit::WindowEditText()
{
    return AnsiToWide(TControl::GetText());
}

void TCustomMaskEdit::SetWindowEditText(const WideString& Value)
{
    TControl::SetText(WideToAnsi(Value));
}

void TCustomMaskEdit::ReplaceSel(const WideString& Value)
{
    const AnsiString text = WideToAnsi(Value);
    ::SendMessage(FHandle, EM_REPLACESEL, 0, LPARAM(text.c_str()));
}

void TCustomMaskEdit::SetEditTextW(const WideString& Value)
{
    // An unchanged text updates neither the window nor the caret.
    if (GetEditTextW() == Value)
        return;
    SetWindowEditText(Value);
    // Widens a collapsed caret into the one-character overwrite selection.
    CheckCursor();
}

WideString TCustomMaskEdit::GetTextW()
{
    if (!IsMasked())
        return WindowEditText();
    // Masked: only the typed characters, with the literals put back (blanks as spaces) when
    // MaskSave is set.
    WideString text = RemoveEditFormat(GetEditTextW());
    if (MaskSave)
        text = AddEditFormat(text, false);
    return text;
}

void TCustomMaskEdit::SetTextW(const WideString& Value)
{
    if (!IsMasked()) {
        SetWindowEditText(Value);
        return;
    }
    // With MaskSave, Value already carries the literals and is lined up with them; otherwise Value
    // holds only input characters and is formatted with blanks.
    const WideString text =
        MaskSave ? PadInputLiteralsT(EditMask, Value, char16_t(MaskBlank)) : AddEditFormat(Value, true);
    int pos = 0;
    // Only design-time edits outside loading, and not under msDBSetText, are checked and refused
    // with EDBEditError.
    if ((ComponentState & csDesigning) && !(ComponentState & csLoading) && !(MaskState & msDBSetText) &&
        !Validate(text, pos))
        throw EDBEditError(SMaskErr);
    SetEditTextW(text);
}

int TCustomMaskEdit::GetTextLen()
{
    return int(GetTextW().size());
}

int TCustomMaskEdit::GetMaxChars()
{
    return IsMasked() ? MaxChars : int(WindowEditText().size());
}

void TCustomMaskEdit::SetMaxLength(int Value)
{
    // While masked, the window's limit stays MaxChars whatever Value is.
    TCustomEdit::SetMaxLength(IsMasked() ? MaxChars : Value);
}

void TCustomMaskEdit::Clear()
{
    SetTextW(WideString());
}

bool TCustomMaskEdit::Validate(const WideString& Value, int& Pos)
{
    // MaskValidateT gives a negative value for valid text, else the offset of the first bad
    // position, which Pos receives.
    Pos = MaskValidateT(EditMask, Value, char16_t(MaskBlank));
    return Pos < 0;
}

void TCustomMaskEdit::ValidateEdit()
{
    int pos = 0;
    // Does nothing unless the edit is masked, modified and invalid.
    if (!IsMasked() || !GetModified() || Validate(GetEditTextW(), pos))
        return;
    if (!(ComponentState & csDesigning)) {
        // msReEnter makes the next CM_ENTER keep OldValue, so Escape still restores the value from
        // before the failed edit.
        MaskState |= msReEnter;
        if (CanFocus())
            SetFocus();
    }
    // The caret goes to the failing position before the beep and the exception.
    SetCursor(pos);
    ValidateError();
}

void TCustomMaskEdit::ValidateError()
{
    Refuse();
    throw EDBEditError(Format(SMaskEditErr, {EditMask}));
}

void TCustomMaskEdit::Reset()
{
    if (!GetModified())
        return;
    // OldValue is the text saved on entry or on the last text change.
    SetEditTextW(OldValue);
    SetModified(false);
}

// ------------------------------------------------------------------- caret

void TCustomMaskEdit::GetSel(int& SelStart, int& SelStop)
{
    DWORD start = 0, stop = 0;
    ::SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&stop));
    SelStart = int(start);
    SelStop = int(stop);
}

void TCustomMaskEdit::SetCursor(int Pos)
{
    if (!HandleAllocated())
        return;
    if (!IsMasked()) {
        // Unmasked: the position is clamped to the text and the caret collapsed there.
        Pos = std::clamp(Pos, 0, int(WindowEditText().size()));
        ::SendMessage(FHandle, EM_SETSEL, WPARAM(Pos), LPARAM(Pos));
        return;
    }
    // Example: Pos 3 with MaxChars 10 selects 3..4; Pos 12 collapses the caret at 10, after the
    // last position.
    int start = std::max(Pos, 0);
    int stop = start + 1;
    if (start >= MaxChars)
        start = stop = MaxChars;
    // Anchored after the position, the caret before it: the position is
    // selected, and typing overwrites it.
    SettingCursor = true;
    ::SendMessage(FHandle, EM_SETSEL, WPARAM(stop), LPARAM(start));
    // KeyDown and KeyUp skip the inherited handlers while this flag is set.
    SettingCursor = false;
    // CaretPos is the caret end of the selection, which ArrowKeys needs for Shift moves.
    CaretPos = start;
}

void TCustomMaskEdit::CheckCursor()
{
    if (!HandleAllocated() || !IsMasked())
        return;
    int start = 0, stop = 0;
    GetSel(start, stop);
    // Only a collapsed caret is widened; an existing selection stays as it is.
    if (start == stop)
        SetCursor(start);
}

int TCustomMaskEdit::GetNextEditChar(int Offset)
{
    int result = std::max(Offset, 0);
    // Skips literals forward; gives MaxChars when no input position follows.
    while (result < MaxChars && IsLiteralChar(EditMask, result))
        ++result;
    return result;
}

int TCustomMaskEdit::GetPriorEditChar(int Offset)
{
    int result = Offset;
    while (result >= 0 && IsLiteralChar(EditMask, result))
        --result;
    // With only literals before Offset it falls back to the next input position, so the result is
    // never -1.
    return result < 0 ? GetNextEditChar(Offset) : result;
}

int TCustomMaskEdit::GetFirstEditChar()
{
    return IsMasked() ? GetNextEditChar(0) : 0;
}

int TCustomMaskEdit::GetLastEditChar()
{
    return IsMasked() ? GetPriorEditChar(MaxChars - 1) : int(WindowEditText().size());
}

void TCustomMaskEdit::CursorInc(int CursorPos, int Incr)
{
    int pos = GetNextEditChar(CursorPos + Incr);
    // If the position reached is a literal, the caret stays at CursorPos.
    if (IsLiteralChar(EditMask, pos))
        pos = CursorPos;
    SetCursor(pos);
}

void TCustomMaskEdit::CursorDec(int CursorPos)
{
    SetCursor(GetPriorEditChar(CursorPos - 1));
}

// --------------------------------------------------------------------- input

bool TCustomMaskEdit::DoInputChar(char16_t& NewChar, int MaskOffset)
{
    // MaskInputChar may rewrite NewChar in place; false means the mask position rejects it.
    return MaskInputChar(EditMask, MaskOffset, NewChar);
}

int TCustomMaskEdit::FindLiteralChar(int MaskOffset, char16_t Ch)
{
    const int separator = MaskGetFldSeparator(EditMask);
    // The search covers only the part of the mask before the field separator, or the whole mask
    // when there is none.
    const int end = separator < 0 ? int(EditMask.size()) : separator;
    for (int i = MaskOffset + 1; i < end; ++i) {
        const TMaskCharType type = MaskGetCharType(EditMask, i);
        if (type != mcLiteral && type != mcIntlLiteral)
            continue;
        const char literal =
            type == mcIntlLiteral ? MaskIntlLiteralToChar(EditMask[size_t(i)]) : EditMask[size_t(i)];
        // Only the first literal after MaskOffset is tried: its index if it matches Ch, else -1.
        return AnsiToWide(AnsiString(1, literal)) == WideString(1, Ch) ? i : -1;
    }
    return -1;
}

bool TCustomMaskEdit::InputChar(char16_t& NewChar, int Offset)
{
    if (!IsMasked())
        return true;
    const int maskOffset = OffsetToMaskOffset(EditMask, Offset);
    if (maskOffset >= 0) {
        const TMaskCharType type = MaskGetCharType(EditMask, maskOffset);
        if (DoInputChar(NewChar, maskOffset))
            return true;
        // Example: typing the separator while an input position is still empty moves the caret
        // past that literal, and the character itself is not inserted.
        if (type == mcMask || type == mcMaskOpt) {
            // The separator typed early: on to the field after it.
            const int literal = FindLiteralChar(maskOffset, NewChar);
            if (literal >= 0) {
                CursorInc(MaskOffsetToOffset(EditMask, literal), 1);
                return false;
            }
        }
    }
    Refuse();
    return false;
}

void TCustomMaskEdit::DeleteSelection(WideString& Value, int Start, int Length)
{
    // Only input positions in the range are blanked, so literals and the text length stay; the
    // range is clipped to Value.
    for (int i = std::max(Start, 0); i < Start + Length && i < int(Value.size()); ++i)
        if (!IsLiteralChar(EditMask, i))
            Value[size_t(i)] = MaskBlank;
}

int TCustomMaskEdit::InputString(WideString& Value, const WideString& NewText, int Start)
{
    int offset = Start;
    for (const char16_t typed : NewText) {
        offset = GetNextEditChar(offset);
        if (offset >= MaxChars)
            break;
        char16_t ch = typed;
        const int maskOffset = OffsetToMaskOffset(EditMask, offset);
        // A rejected character becomes a blank instead of ending the input, so later characters
        // keep their positions.
        if (!DoInputChar(ch, maskOffset))
            ch = char16_t(MaskBlank);
        if (offset < int(Value.size()))
            Value[size_t(offset)] = ch;
        ++offset;
    }
    // The offset after the last character placed, where the caret goes next.
    return offset;
}

// ---------------------------------------------------------------------- keys

void TCustomMaskEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    if (!SettingCursor)
        TCustomEdit::KeyDown(Key, Shift);
    // Alt combinations and keys already zeroed are left to the window.
    if (!IsMasked() || Key == 0 || (Shift & ssAlt))
        return;
    switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
        ArrowKeys(Key, Shift);
        // Plain arrows are handled here alone; with Shift or Ctrl the key still reaches the
        // window, which moves or extends the selection.
        if (!(Shift & (ssShift | ssCtrl)))
            Key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
        Key = 0;
        break;
    case VK_HOME:
    case VK_END:
        HomeEndKeys(Key, Shift);
        Key = 0;
        break;
    case VK_DELETE:
    case VK_BACK:
        // Shift+Delete is left to the window; Delete and Backspace are swallowed even when the
        // text cannot be changed.
        if (Key == VK_BACK || !(Shift & ssShift)) {
            if (EditCanModify())
                DeleteKeys(Key);
            Key = 0;
        }
        break;
    default:
        // Any other key widens a collapsed caret into the overwrite selection.
        CheckCursor();
        break;
    }
}

void TCustomMaskEdit::KeyUp(WORD& Key, TShiftState Shift)
{
    if (!SettingCursor)
        TCustomEdit::KeyUp(Key, Shift);
    // After Ctrl+arrow the window has moved by a word, so the collapsed caret is widened again.
    if (IsMasked() && Key != 0 && (Key == VK_LEFT || Key == VK_RIGHT) && (Shift & ssCtrl))
        CheckCursor();
}

void TCustomMaskEdit::KeyPress(char& Key)
{
    TCustomEdit::KeyPress(Key);
    // Copy, paste and cut keep their work; the rest is the mask's.
    if (IsMasked() && Key != 0 && Key != 3 && Key != 22 && Key != 24) {
        const WideString wide = AnsiToWide(AnsiString(1, Key));
        // If the byte does not widen, its own value is used as the character.
        char16_t ch = wide.empty() ? char16_t(static_cast<unsigned char>(Key)) : wide[0];
        CharKeys(ch);
        Key = 0;
    }
}

void TCustomMaskEdit::ArrowKeys(WORD CharCode, TShiftState Shift)
{
    if (Shift & ssCtrl)
        return;
    int start = 0, stop = 0;
    GetSel(start, stop);
    if (Shift & ssShift) {
        // The window extends the selection; the caret position follows it.
        if (CharCode == VK_RIGHT) {
            // Example: from the overwrite selection at 3..4 the anchor is moved to 3, the window
            // then extends to 5, and CaretPos goes from 3 to 5.
            ++CaretPos;
            if (stop - start == 1) {
                ::SendMessage(FHandle, EM_SETSEL, WPARAM(start), LPARAM(stop));
                ++CaretPos;
            }
        } else {
            --CaretPos;
            // Example: at 3..5 with CaretPos going to 4, the selection collapses at 4 and the
            // window then extends it back to 3..4.
            if (stop - start == 2 && CaretPos > start) {
                ::SendMessage(FHandle, EM_SETSEL, WPARAM(start + 1), LPARAM(start + 1));
                --CaretPos;
            }
        }
        CaretPos = std::max(CaretPos, 0);
        return;
    }
    // A wider selection collapses to one character at the caret, one step back when the caret is
    // at its end.
    if (stop - start > 1) {
        if (CaretPos == stop)
            --CaretPos;
        SetCursor(CaretPos);
    } else if (CharCode == VK_LEFT) {
        CursorDec(start);
    } else if (stop == start) {
        SetCursor(start);
    } else {
        CursorInc(start, 1);
    }
}

void TCustomMaskEdit::HomeEndKeys(WORD CharCode, TShiftState Shift)
{
    int start = 0, stop = 0;
    GetSel(start, stop);
    if (Shift & ssShift) {
        // Shift+Home selects from the selection's end back to 0, Shift+End from its start to
        // MaxChars.
        if (CharCode == VK_HOME) {
            ::SendMessage(FHandle, EM_SETSEL, WPARAM(stop), 0);
            CaretPos = 0;
        } else {
            ::SendMessage(FHandle, EM_SETSEL, WPARAM(start), LPARAM(MaxChars));
            CaretPos = MaxChars;
        }
        return;
    }
    // To the first position that takes input, or past the last.
    SetCursor(CharCode == VK_HOME ? GetFirstEditChar() : MaxChars);
}

void TCustomMaskEdit::DeleteKeys(WORD CharCode)
{
    if (ReadOnly)
        return;
    int start = 0, stop = 0;
    GetSel(start, stop);
    // Backspace first steps back to the prior input position; when that does not move, as at the
    // first one, nothing is deleted.
    if (stop - start <= 1 && CharCode == VK_BACK) {
        const int before = start;
        CursorDec(start);
        GetSel(start, stop);
        if (start == before)
            return;
    }
    // A collapsed caret, as at MaxChars, deletes nothing.
    if (stop - start < 1)
        return;
    WideString text = GetEditTextW();
    // The selection's input positions are blanked in a copy, and that slice replaces the
    // selection, so literals and length stay in place.
    DeleteSelection(text, start, stop - start);
    ReplaceSel(text.substr(size_t(std::min(start, int(text.size()))), size_t(stop - start)));
    // After one character the caret stays; after a wider selection it goes to the next input
    // position from its start.
    SetCursor(stop - start == 1 ? start : GetNextEditChar(start));
}

void TCustomMaskEdit::CharKeys(char16_t& CharCode)
{
    switch (CharCode) {
    // Escape restores OldValue, Enter validates and may throw, and Backspace was already handled
    // by KeyDown.
    case 27:
        Reset();
        return;
    case '\r':
        ValidateEdit();
        return;
    case '\b':
        // Done on the key itself.
        return;
    default:
        break;
    }
    // Other control characters are dropped.
    if (!EditCanModify() || ReadOnly || CharCode < 32)
        return;
    int start = 0, stop = 0;
    GetSel(start, stop);
    // A wider selection is blanked first, and typing continues at its first input position.
    if (stop - start > 1) {
        DeleteKeys(VK_DELETE);
        SetCursor(GetNextEditChar(start));
        GetSel(start, stop);
    }
    // On a literal the character goes to the next position that takes it,
    // unless it is that literal.
    if (IsLiteralChar(EditMask, start)) {
        char16_t literal = CharCode;
        if (!(DoInputChar(literal, OffsetToMaskOffset(EditMask, start)) && literal == CharCode)) {
            start = GetNextEditChar(start);
            SetCursor(start);
        }
    }
    char16_t ch = CharCode;
    // InputChar may rewrite the character, refuse it with a beep, or jump past a separator; only
    // an accepted character replaces the selection.
    if (!InputChar(ch, start))
        return;
    ReplaceSel(WideString(1, ch));
    CursorInc(start, 1);
}

void TCustomMaskEdit::PasteText(const WideString& Text)
{
    int start = 0, stop = 0;
    GetSel(start, stop);
    WideString text = GetEditTextW();
    DeleteSelection(text, start, stop - start);
    // The pasted text is laid into the blanked selection from its start, rejected characters
    // becoming blanks, and set once.
    const int next = InputString(text, Text, start);
    SetEditTextW(text);
    SetCursor(next);
}

// ------------------------------------------------------------------ messages

void TCustomMaskEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // The length limit lives in the window, so each new window gets MaxChars again.
    if (IsMasked())
        TCustomEdit::SetMaxLength(MaxChars);
}

void TCustomMaskEdit::Dispatch(TMessage& Message)
{
    // At design time the edit acts as unmasked on entry and exit.
    const bool masked = IsMasked() && !(ComponentState & csDesigning);
    switch (Message.Msg) {
    case CM_ENTER:
        if (!masked) {
            TCustomEdit::Dispatch(Message);
            return;
        }
        // The value is saved only on a real entry, not on the refocus after a failed validation.
        if (!(MaskState & msReEnter)) {
            OldValue = GetEditTextW();
            TCustomEdit::Dispatch(Message);
        }
        MaskState &= ~TMaskedState(msReEnter);
        CheckCursor();
        return;
    case CM_EXIT:
        if (masked) {
            // ValidateEdit may throw, and then the inherited CM_EXIT is not reached.
            ValidateEdit();
            CheckCursor();
        }
        TCustomEdit::Dispatch(Message);
        return;
    case CM_TEXTCHANGED: {
        TCustomEdit::Dispatch(Message);
        // A text change becomes the new value that Escape restores.
        OldValue = GetEditTextW();
        if (HandleAllocated() && IsMasked()) {
            int start = 0, stop = 0;
            GetSel(start, stop);
            // A caret left on a literal moves to the next input position.
            if (start == stop && IsLiteralChar(EditMask, start))
                SetCursor(GetNextEditChar(start));
        }
        return;
    }
    case WM_PASTE:
        // Wide text when the clipboard has it, else the 8-bit text widened.
        if (IsMasked() && !ReadOnly && Clipboard()->HasFormat(CF_UNICODETEXT))
            PasteText(Clipboard()->GetUnicodeText());
        else if (IsMasked() && !ReadOnly && Clipboard()->HasFormat(CF_TEXT))
            PasteText(AnsiToWide(Clipboard()->GetAsText()));
        else if (!IsMasked())
            TCustomEdit::Dispatch(Message);
        // A masked edit that is read-only, or a clipboard with no text, makes paste do nothing.
        return;
    case WM_CUT:
        if (!IsMasked()) {
            TCustomEdit::Dispatch(Message);
            return;
        }
        // Copies first, then blanks the selection as the Delete key does.
        Perform(WM_COPY, 0, 0);
        DeleteKeys(VK_DELETE);
        return;
    case WM_LBUTTONDOWN:
        BtnDownX = MouseX(Message);
        TCustomEdit::Dispatch(Message);
        return;
    case WM_LBUTTONUP:
        TCustomEdit::Dispatch(Message);
        if (IsMasked() && HandleAllocated()) {
            int start = 0, stop = 0;
            GetSel(start, stop);
            // Dragging to the right puts the caret at the selection's end, otherwise at its start.
            CaretPos = start < stop && MouseX(Message) > BtnDownX ? stop : start;
            CheckCursor();
        }
        return;
    case WM_SETFOCUS:
        TCustomEdit::Dispatch(Message);
        CheckCursor();
        return;
    case CM_WANTSPECIALKEY:
        // Escape is the edit's while there is something to take back.
        if (IsMasked() && Message.WParam == VK_ESCAPE) {
            // 1 keeps Escape in the edit only while it is modified, so Reset has something to
            // restore.
            Message.Result = GetModified() ? 1 : 0;
            return;
        }
        TCustomEdit::Dispatch(Message);
        return;
    default:
        TCustomEdit::Dispatch(Message);
        return;
    }
}
