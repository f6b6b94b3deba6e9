#pragma once
// TCustomMaskEdit and TMaskEdit: an edit whose text follows an edit mask
// (MaskUtils.h). With a mask the window shows the formatted text (EditText)
// with a blank for each empty position, the caret always selects the one
// position that typing overwrites, skips the literals, and a character the
// mask refuses at a position is not taken (the literal it names, typed
// early, moves the caret past that literal). Text is the text without the
// format (with the literals when the mask saves them, blanks as spaces).
// Leaving the edit, or Enter, checks that every required position is
// filled; when one is not, the caret goes there and EDBEditError is raised.
// Escape brings back the text the edit had when it got the focus. Without a
// mask it is a plain edit.
//
// The edit keeps its texts as UTF-16 and reaches its window through one pair
// of members (WindowEditText, SetWindowEditText): the 8-bit window here, a
// Unicode window in a descendant that overrides them; the 8-bit members
// convert through the ANSI code page.
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/MaskUtils.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

VARNIMO_EXCEPTION(EDBEditError, Exception)

inline constexpr const char* SMaskErr = "Invalid input value";
inline constexpr const char* SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

enum TMaskedStateFlag : unsigned { msMasked = 1, msReEnter = 2, msDBSetText = 4 };
using TMaskedState = unsigned;

class TCustomMaskEdit : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(std::string EditMask READ GetEditMask WRITE SetEditMask)
    Q_PROPERTY(std::string Text READ GetText WRITE SetText)
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    AnsiString GetEditMask() const { return EditMask; }
    // Formats the text for the new mask (its fields decide blank and
    // literal saving).
    virtual void SetEditMask(const AnsiString& Value);
    bool IsMasked() const { return MaskState & msMasked; }
    // The formatted text, as the window holds it.
    AnsiString GetEditText() { return WideToAnsi(GetEditTextW()); }
    void SetEditText(const AnsiString& Value) { SetEditTextW(AnsiToWide(Value)); }
    WideString GetEditTextW() { return WindowEditText(); }
    void SetEditTextW(const WideString& Value);
    // Without the format (see above); setting it formats it.
    AnsiString GetText() { return WideToAnsi(GetTextW()); }
    void SetText(const AnsiString& Value) { SetTextW(AnsiToWide(Value)); }
    WideString GetTextW();
    void SetTextW(const WideString& Value);
    int GetTextLen();
    // The length of the formatted text (the text's, without a mask).
    int GetMaxChars();
    void SetMaxLength(int Value) override;
    void Clear() override;

    // Raises EDBEditError (after ValidateError) when a modified masked text
    // leaves a required position empty; the caret goes there.
    virtual void ValidateEdit();

    // The caret rules, for the grids and for descendants that type or
    // select on their own.
    int GetNextEditChar(int Offset);
    int GetPriorEditChar(int Offset);
    int GetFirstEditChar();
    int GetLastEditChar();
    // Puts the caret on Pos, selecting the position there.
    void SetCursor(int Pos);
    // With an empty selection, selects the position at the caret again.
    void CheckCursor();

protected:
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void CreateWnd() override;

    // The window's text and the replacement of its selection.
    virtual WideString WindowEditText();
    virtual void SetWindowEditText(const WideString& Value);
    virtual void ReplaceSel(const WideString& Value);

    virtual bool EditCanModify() { return true; }
    // Escape: the text the edit had when it got the focus.
    virtual void Reset();
    // Beeps and raises EDBEditError with the mask error message.
    virtual void ValidateError();
    // Where Value breaks the mask (Pos), or true when it keeps it.
    virtual bool Validate(const WideString& Value, int& Pos);
    virtual void ReformatText(const AnsiString& NewMask);

    WideString AddEditFormat(const WideString& Value, bool Blanks);
    WideString RemoveEditFormat(const WideString& Value);
    // Whether the character may stand at the text offset (it may change to
    // the case the mask asks or to the literal there).
    bool InputChar(char16_t& NewChar, int Offset);
    virtual bool DoInputChar(char16_t& NewChar, int MaskOffset);
    // The next mask offset after MaskOffset that is a literal showing Ch, or -1.
    int FindLiteralChar(int MaskOffset, char16_t Ch);
    // Blanks the mask positions of Value[Start, Start + Length).
    void DeleteSelection(WideString& Value, int Start, int Length);
    // Puts NewText into Value from Start on, skipping literals; a character
    // the mask refuses becomes a blank. Returns the offset after the last.
    int InputString(WideString& Value, const WideString& NewText, int Start);
    void CursorInc(int CursorPos, int Incr);
    void CursorDec(int CursorPos);
    void GetSel(int& SelStart, int& SelStop);
    void ArrowKeys(WORD CharCode, TShiftState Shift);
    void HomeEndKeys(WORD CharCode, TShiftState Shift);
    void DeleteKeys(WORD CharCode);
    void CharKeys(char16_t& CharCode);
    // Pastes the clipboard's text into the mask from the selection on.
    void PasteText(const WideString& Text);
    // The refusal sound.
    static void Refuse();

    AnsiString EditMask;
    TMaskedState MaskState = 0;
    int MaxChars = 0;
    char MaskBlank = DefaultBlank;
    bool MaskSave = true;
    int CaretPos = 0;
    int BtnDownX = 0;
    bool SettingCursor = false;
    WideString OldValue;
};

class TMaskEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
