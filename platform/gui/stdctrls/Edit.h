#pragma once
// TCustomEdit and TEdit: a one-line edit over the system's "EDIT" window.
// OnChange runs whenever the text changes, also when the program sets it.
// TCustomMemo and TMemo: the multi-line edit, with its text as Lines.
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/rtl/Strings.h"

class TCustomEdit : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(std::string Text READ GetText WRITE SetText)
    Q_PROPERTY(int MaxLength READ GetMaxLength WRITE SetMaxLength)
    Q_PROPERTY(char PasswordChar READ GetPasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(GuiTypes::TEditCharCase CharCase READ GetCharCase WRITE SetCharCase)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool AutoSelect MEMBER AutoSelect)
    Q_PROPERTY(bool HideSelection MEMBER HideSelection)
    Q_PROPERTY(bool WantReturns MEMBER WantReturns)
public:
    explicit TCustomEdit(TComponent* AOwner);

    int GetMaxLength() const { return MaxLength; }
    virtual void SetMaxLength(int Value);
    char GetPasswordChar() const { return PasswordChar; }
    void SetPasswordChar(char Value);
    bool GetReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool Value);
    TEditCharCase GetCharCase() const { return CharCase; }
    void SetCharCase(TEditCharCase Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool AutoSelect = true;
    bool HideSelection = true;
    // Return is the edit's own: a one-line edit whose Return does something
    // there (takes a typed value) keeps it from the dialog's default button.
    // A memo starts with it set: Return makes a new line.
    bool WantReturns = false;

    // Selection, in characters of the window's text.
    int GetSelStart();
    void SetSelStart(int Value);
    int GetSelLength();
    void SetSelLength(int Value);
    AnsiString GetSelText();
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void ClearSelection();
    virtual void Clear();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    bool CanUndo();
    bool GetModified();
    void SetModified(bool Value);

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    // With AutoSize, the height that fits the font.
    void AdjustHeight();
    // An edit that does not take its height from its font (a memo): its
    // height is never measured, so making one loads no font.
    struct TFixedHeight {};
    TCustomEdit(TComponent* AOwner, TFixedHeight);
    int MaxLength = 0;
    char PasswordChar = 0;
    bool ReadOnly = false;
    TEditCharCase CharCase = ecNormal;
    TBorderStyle BorderStyle = bsSingle;
    bool Creating = false;
    bool ModifiedSaved = false;
};

class TEdit : public TCustomEdit {
    Q_OBJECT
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TCustomMemo;

// The lines of a memo: its window's lines (or, before it has a window, its
// stored text) as a string list. A last line without text after the final
// line break is not counted, as the class library counts.
class TMemoStrings : public TStrings {
    Q_OBJECT
public:
    explicit TMemoStrings(TCustomMemo* Memo) : Memo(Memo) {}
    AnsiString Get(int Index) const override;
    int GetCount() const override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const AnsiString& S) override;
    void Put(int Index, const AnsiString& S) override;
    AnsiString GetTextStr() const override;
    void SetTextStr(const AnsiString& Value) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    // Replaces the characters from Start to End of the window's text (the
    // window converts the 8-bit text to its own).
    void ReplaceRange(HWND Handle, int Start, int End, const AnsiString& Text);
    TCustomMemo* Memo;
};

class TCustomMemo : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(TStrings* Lines READ GetLines)
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(GuiTypes::TScrollStyle ScrollBars READ GetScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WordWrap READ GetWordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool WantTabs MEMBER WantTabs)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* GetLines() const { return Lines; }
    void SetLines(TStrings* Value) { Lines->Assign(Value); }
    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TScrollStyle GetScrollBars() const { return ScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool GetWordWrap() const { return WordWrap; }
    void SetWordWrap(bool Value);
    bool WantTabs = false;

    // Adds one line at the end, as Lines' Add does (an 8-bit window keeps
    // what its code page holds), in time that does not grow with the text:
    // for logs that only grow. The caret goes to the end.
    void AppendLine(const WideString& Line);
    // Keeps at most this many lines for AppendLine: the oldest go as new
    // ones come, and no undo is kept. 0: no bound.
    void SetMaxLines(int Count);
    int GetMaxLines() const { return MaxLines; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void KeyPress(char& Key) override;
    TMemoStrings* Lines;
    int MaxLines = 0;
    TAlignment Alignment = taLeftJustify;
    TScrollStyle ScrollBars = ssNone;
    bool WordWrap = true;
    friend class TMemoStrings;
};

class TMemo : public TCustomMemo {
    Q_OBJECT
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
