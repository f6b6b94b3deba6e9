#pragma once
// The members every Unicode control of the layer has, on top of the class
// library's control it derives from: wide caption and hint kept by the
// control core, the Unicode action link, and the layout twins of the wide
// properties. A windowed control also makes a Unicode window of the window
// class it names.
//
// A control class derives from TUniWide<TClassLibraryControl> (or
// TUniWinWide<...>) and declares its published wide properties itself:
//     Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
//     Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniControl.h"
#include "widgets/core/UniFiler.h"

template <class Base> class TUniWide : public Base {
public:
    using Base::Base;

    WideString GetCaption() { return UniControl_GetText(this); }
    void SetCaption(const WideString& Value) { UniControl_SetText(this, Value); }
    bool IsCaptionStored() { return UniControl_IsCaptionStored(this); }
    WideString GetHint() { return UniControl_GetHint(this); }
    void SetHint(const WideString& Value) { UniControl_SetHint(this, Value); }
    bool IsHintStored() { return UniControl_IsHintStored(this); }

    void ActionChange(TObject* Sender, bool CheckDefaults) override
    {
        UniControl_BeforeInherited_ActionChange(this, Sender, CheckDefaults);
        Base::ActionChange(Sender, CheckDefaults);
    }
    TControlActionLink* CreateActionLink() override
    {
        return UniControl_CreateActionLink(this, Base::CreateActionLink());
    }
    void DefineProperties(TFiler* Filer) override
    {
        Base::DefineProperties(Filer);
        UniPersistent_AfterInherited_DefineProperties(Filer, this);
    }
    // A graphic control has no window whose hook would see CM_HINTSHOW.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_HINTSHOW && !this->IsWindowed())
            ProcessCMHintShowMsg(Message);
        Base::Dispatch(Message);
    }
};

template <class Base> class TUniWinWide : public TUniWide<Base> {
public:
    using TUniWide<Base>::TUniWide;

protected:
    // The system window class whose procedure the Unicode window keeps
    // ("EDIT", "BUTTON"); empty for a window of the control's own.
    virtual WideString UnicodeSubClass() const { return WideString(); }
    void CreateWindowHandle(const TCreateParams& Params) override
    {
        CreateUnicodeHandle(this, Params, UnicodeSubClass(), false);
    }
};
