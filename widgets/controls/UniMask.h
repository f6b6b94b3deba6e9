#pragma once
// The masked edit with a Unicode "EDIT" window: the class library's edit
// masks, with wide text in and out and wide characters typed and pasted
// (a character beyond the code page goes to the mask whole). The grids'
// in-place editor is made the same way (TUniMaskWide).
#include "platform/gui/stdctrls/MaskEdit.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniWide.h"

// The mask's formatting of wide text (MaskUtils.h says how).
WideString MaskDoFormatTextW(const AnsiString& EditMask, const WideString& Value, WideChar Blank);
WideString PadInputLiteralsW(const AnsiString& EditMask, const WideString& Value, WideChar Blank);
// "/" the locale's date separator, ":" its time separator, any other as it is.
WideChar MaskIntlLiteralToWChar(WideChar Ch);

// A masked edit of the class library (Base) on a Unicode window.
template <class Base> class TUniMaskWide : public TUniWinWide<Base> {
public:
    using TUniWinWide<Base>::TUniWinWide;

protected:
    WideString UnicodeSubClass() const override { return u"EDIT"; }
    WideString WindowEditText() override { return UniControl_GetText(this); }
    void SetWindowEditText(const WideString& Value) override { UniControl_SetText(this, Value); }
    void ReplaceSel(const WideString& Value) override
    {
        if (this->HandleAllocated() && IsWindowUnicode(this->WindowHandle()))
            SendMessageW(this->WindowHandle(), EM_REPLACESEL, 0, LPARAM(Value.c_str()));
        else
            Base::ReplaceSel(Value);
    }
    // A character the code page has no form for reaches the mask whole (the
    // 8-bit key handlers would see 255); the others go the class library's
    // way, through KeyPress.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_CHAR && this->IsMasked() && !InCodePage(GetWideCharFromWMCharMsg(Message))) {
            char16_t ch = GetWideCharFromWMCharMsg(Message);
            this->CharKeys(ch);
            Message.Result = 0;
            return;
        }
        TUniWinWide<Base>::Dispatch(Message);
    }

private:
    static bool InCodePage(WideChar Ch)
    {
        return Ch == 0 || AnsiToWide(WideToAnsi(WideString(1, Ch))) == WideString(1, Ch);
    }
};

class TUniCustomMaskEdit : public TUniMaskWide<TCustomMaskEdit> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomMaskEdit(TComponent* AOwner) : TUniMaskWide<TCustomMaskEdit>(AOwner) {}

    // Without the format (with the literals when the mask saves them,
    // blanks as spaces); setting it formats it.
    WideString GetText() { return GetTextW(); }
    void SetText(const WideString& Value) { SetTextW(Value); }
    // The formatted text the window shows.
    WideString GetEditText() { return GetEditTextW(); }
    void SetEditText(const WideString& Value) { SetEditTextW(Value); }
};

class TUniMaskEdit : public TUniCustomMaskEdit {
    Q_OBJECT
public:
    explicit TUniMaskEdit(TComponent* AOwner) : TUniCustomMaskEdit(AOwner) {}
};
