#pragma once
// The one-line edit and the memo with a Unicode "EDIT" window: wide Text and
// SelText, a wide password character, and (for the memo) wide Lines. The
// shared operations take the class library's edit, so that the labeled edit
// and other edit-based controls of the layer use them too.
#include "platform/gui/stdctrls/Edit.h"
#include "widgets/controls/UniWide.h"
#include "widgets/core/WideStrings.h"
#include "widgets/core/WideSysUtils.h"

void UniCustomEdit_CreateWindowHandle(TCustomEdit* Edit, const TCreateParams& Params);
void UniCustomEdit_AfterInherited_CreateWnd(TCustomEdit* Edit, WideChar PasswordChar);
int UniCustomEdit_GetSelStart(TCustomEdit* Edit);
void UniCustomEdit_SetSelStart(TCustomEdit* Edit, int Value);
int UniCustomEdit_GetSelLength(TCustomEdit* Edit);
void UniCustomEdit_SetSelLength(TCustomEdit* Edit, int Value);
WideString UniCustomEdit_GetSelText(TCustomEdit* Edit);
void UniCustomEdit_SetSelText(TCustomEdit* Edit, const WideString& Value);
// The 8-bit form of a password character: itself below 256, else "*".
char AnsiPasswordChar(WideChar Ch);

class TUniCustomEdit : public TUniWinWide<TCustomEdit> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
    Q_PROPERTY(char16_t PasswordChar READ GetPasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomEdit(TComponent* AOwner) : TUniWinWide<TCustomEdit>(AOwner) {}

    WideString GetText() { return UniControl_GetText(this); }
    void SetText(const WideString& Value) { UniControl_SetText(this, Value); }
    WideChar GetPasswordChar();
    void SetPasswordChar(WideChar Value);
    virtual int GetSelStart() { return UniCustomEdit_GetSelStart(this); }
    virtual void SetSelStart(int Value) { UniCustomEdit_SetSelStart(this, Value); }
    virtual int GetSelLength() { return UniCustomEdit_GetSelLength(this); }
    virtual void SetSelLength(int Value) { UniCustomEdit_SetSelLength(this, Value); }
    virtual WideString GetSelText() { return UniCustomEdit_GetSelText(this); }
    void SetSelText(const WideString& Value) { UniCustomEdit_SetSelText(this, Value); }

protected:
    WideString UnicodeSubClass() const override { return u"EDIT"; }
    void CreateWnd() override;
    WideChar FPasswordChar = 0;
};

class TUniEdit : public TUniCustomEdit {
    Q_OBJECT
public:
    explicit TUniEdit(TComponent* AOwner) : TUniCustomEdit(AOwner) {}
};

class TUniCustomMemo;

// The lines of a Unicode memo, read and written through its wide window.
class TUniMemoStrings : public TUniStrings {
    Q_OBJECT
public:
    explicit TUniMemoStrings(TCustomMemo* AMemo) : Memo(AMemo) {}
    WideString Get(int Index) const override;
    int GetCount() const override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const WideString& S) override;
    void Put(int Index, const WideString& S) override;
    WideString GetTextStr() const override;
    void SetTextStr(const WideString& Value) override;

    TCustomMemo* Memo;
    bool RichEditMode = false;
    TUniTextLineBreakStyle LineBreakStyle = tlbsCRLF;

protected:
    void SetUpdateState(bool Updating) override;
};

class TUniCustomMemo : public TUniWinWide<TCustomMemo> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
    Q_PROPERTY(TUniStrings* Lines READ GetLines WRITE SetLines)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomMemo(TComponent* AOwner);
    ~TUniCustomMemo() override;

    WideString GetText() { return UniControl_GetText(this); }
    void SetText(const WideString& Value) { UniControl_SetText(this, Value); }
    TUniStrings* GetLines() const { return WideLines; }
    virtual void SetLines(TUniStrings* Value) { WideLines->Assign(Value); }
    virtual int GetSelStart() { return UniCustomEdit_GetSelStart(this); }
    virtual void SetSelStart(int Value) { UniCustomEdit_SetSelStart(this, Value); }
    virtual int GetSelLength() { return UniCustomEdit_GetSelLength(this); }
    virtual void SetSelLength(int Value) { UniCustomEdit_SetSelLength(this, Value); }
    WideString GetSelText() { return UniCustomEdit_GetSelText(this); }
    void SetSelText(const WideString& Value) { UniCustomEdit_SetSelText(this, Value); }

protected:
    WideString UnicodeSubClass() const override { return u"EDIT"; }
    TUniMemoStrings* WideLines;
};

class TUniMemo : public TUniCustomMemo {
    Q_OBJECT
public:
    explicit TUniMemo(TComponent* AOwner) : TUniCustomMemo(AOwner) {}
};

// EM_LINEINDEX of a Unicode memo window; EM_LINELENGTH from a line start
// (-1: looked up first), 0 for a line that does not exist.
int UniMemo_LineStart(HWND Handle, int Index);
int UniMemo_LineLength(HWND Handle, int Index, int StartPos = -1);
