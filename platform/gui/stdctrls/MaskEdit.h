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
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/MaskUtils.h"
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
    AnsiString GetEditText();
    void SetEditText(const AnsiString& Value);
    // Without the format (see above); setting it formats it.
    AnsiString GetText();
    void SetText(const AnsiString& Value);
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

    virtual bool EditCanModify() { return true; }
    // Escape: the text the edit had when it got the focus.
    virtual void Reset();
    // Beeps and raises EDBEditError with the mask error message.
    virtual void ValidateError();
    // Where Value breaks the mask (Pos), or true when it keeps it.
    virtual bool Validate(const AnsiString& Value, int& Pos);
    virtual void ReformatText(const AnsiString& NewMask);

    AnsiString AddEditFormat(const AnsiString& Value, bool Blanks);
    AnsiString RemoveEditFormat(const AnsiString& Value);
    // Whether the character may stand at the text offset (it may change to
    // the case the mask asks or to the literal there).
    bool InputChar(char& NewChar, int Offset);
    virtual bool DoInputChar(char& NewChar, int MaskOffset);
    // The next mask offset after MaskOffset that is a literal showing Ch, or -1.
    int FindLiteralChar(int MaskOffset, char Ch);
    // Blanks the mask positions of Value[Start, Start + Length).
    void DeleteSelection(AnsiString& Value, int Start, int Length);
    // Puts NewText into Value from Start on, skipping literals; a character
    // the mask refuses becomes a blank. Returns the offset after the last.
    int InputString(AnsiString& Value, const AnsiString& NewText, int Start);
    void CursorInc(int CursorPos, int Incr);
    void CursorDec(int CursorPos);
    void GetSel(int& SelStart, int& SelStop);
    void ArrowKeys(WORD CharCode, TShiftState Shift);
    void HomeEndKeys(WORD CharCode, TShiftState Shift);
    void DeleteKeys(WORD CharCode);
    void CharKeys(char& CharCode);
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
    AnsiString OldValue;

private:
    void Paste();
};

class TMaskEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
