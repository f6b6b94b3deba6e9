#pragma once
// The rich edit with a Unicode rich edit window ("RichEdit20W"): wide Text,
// Lines and selection, rich text (RTF) given as text, and search of wide
// text. The window keeps one CR per line break and counts it as one
// position; callers count CR LF as the class library does, so every
// position and length the control hands out or takes is in CR LF terms and
// converted for the window (EmulatedCharPos, RawWin32CharPos).
#include "platform/gui/comctrls/RichEdit.h"
#include "widgets/controls/UniEdit.h"

class TUniCustomRichEdit;

// The wide lines of a rich edit. Loading and saving use rich text unless
// the rich edit is PlainText, then the wide list's text files (with their
// byte-order marks); a file is always opened by its wide name.
class TUniRichEditStrings : public TUniMemoStrings {
    Q_OBJECT
public:
    explicit TUniRichEditStrings(TUniCustomRichEdit* ARichEdit);
    // Counted in the window's own terms (one CR per break); a last empty
    // line does not count, as in a memo.
    int GetCount() const override;
    void Delete(int Index) override;
    using TUniMemoStrings::AddStrings;
    void AddStrings(TWideStrings* Strings) override;
    void SetTextStr(const WideString& Value) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void LoadFromFile(const WideString& FileName) override;
    void SaveToFile(const WideString& FileName) override;

private:
    TUniCustomRichEdit* RichEdit;
};

class TUniCustomRichEdit : public TUniWinWide<TCustomRichEdit> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
    Q_PROPERTY(TUniStrings* Lines READ GetLines WRITE SetLines)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomRichEdit(TComponent* AOwner);
    ~TUniCustomRichEdit() override;

    TUniStrings* GetLines() const { return WideLines; }
    void SetLines(TUniStrings* Value) { WideLines->Assign(Value); }
    // How the window breaks lines: one CR.
    TUniTextLineBreakStyle LineBreakStyle() const { return tlbsCR; }
    // With CR LF between the lines. Setting rich text (RTF) loads it
    // formatted; a plain text is written only when it differs.
    WideString GetText();
    void SetText(const WideString& Value);
    WideString GetWideSelText();
    void SetWideSelText(const WideString& Value);
    // The 8-bit form of the wide selection.
    AnsiString GetSelText() { return WideToAnsi(GetWideSelText()); }
    // EM_SETTEXTEX with Flags (ST_SELECTION: in place of the selection).
    void SetRTFText(DWORD Flags, const AnsiString& Value);

    int GetSelStart();
    void SetSelStart(int Value);
    int GetSelLength();
    void SetSelLength(int Value);
    // Where Text first stands in [StartPos, StartPos + Length); -1 when it
    // does not.
    int FindText(const WideString& Text, int StartPos, int Length, TSearchTypes Options);
    void Print(const AnsiString& Caption) override;

    // A window position as callers count it, and back.
    int EmulatedCharPos(int Pos);
    int RawWin32CharPos(int Pos);
    int CharPosToGet(int Pos) { return EmulatedCharPos(Pos); }
    int CharPosToSet(int Pos) { return RawWin32CharPos(Pos); }

    // The text length the window answers while printing (0 otherwise).
    int PrintingTextLength = 0;

protected:
    WideString UnicodeSubClass() const override { return u"RichEdit20W"; }
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Dispatch(TMessage& Message) override;

private:
    TUniRichEditStrings* WideLines;
};

class TUniRichEdit : public TUniCustomRichEdit {
    Q_OBJECT
public:
    explicit TUniRichEdit(TComponent* AOwner) : TUniCustomRichEdit(AOwner) {}
};
