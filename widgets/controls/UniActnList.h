#pragma once
// Actions with wide captions and hints, and the links that carry those wide
// texts to Unicode controls and menu items. The class library's action keeps
// 8-bit texts and tells its links the 8-bit value; a Unicode link asks the
// action's text store for the wide value being set instead.
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/Types.h"
#include "widgets/core/UniFiler.h"

// Marks an action that keeps wide texts (the layer's own actions).
class IUniAction {
public:
    virtual ~IUniAction() = default;
};

// The wide texts of one action, owned by the action and found among its
// components.
class TCustomActionHelper : public TComponent {
    Q_OBJECT
public:
    explicit TCustomActionHelper(TCustomAction* AAction);

    struct TTextGroup {
        WideString Synced;
        bool SettingNew = false;
        WideString Previous;
        AnsiString NewAnsi;
    };
    WideString Get(TTextGroup& Group, const AnsiString& Ansi) const;
    void Set(TTextGroup& Group, const WideString& Value, bool Hint);
    bool IsSettingNew(const TTextGroup& Group, const AnsiString& Ansi) const;

    TCustomAction* Action;
    TTextGroup Caption;
    TTextGroup Hint;
};

bool UniAction_Supports(TObject* Action);
WideString UniAction_GetCaption(TCustomAction* Action);
void UniAction_SetCaption(TCustomAction* Action, const WideString& Value);
WideString UniAction_GetHint(TCustomAction* Action);
void UniAction_SetHint(TCustomAction* Action, const WideString& Value);
// The wide text being set while the action tells its links, else Default.
WideString UniAction_GetNewCaption(TCustomAction* Action, const WideString& Default);
WideString UniAction_GetNewHint(TCustomAction* Action, const WideString& Default);
// After the class library's Assign: the 8-bit texts from Source's wide ones.
void UniAction_AfterInherited_Assign(TCustomAction* Action, TPersistent* Source);

// The Unicode link for a control, replacing the class library's one (which
// must be of the kind the Unicode link derives from, else EUniInternalError
// "Assertion failure").
TControlActionLink* UniControl_CreateActionLink(TControl* Control, TControlActionLink* Inherited);
// Before the class library's ActionChange: the control's wide text and hint
// from a Unicode action.
void UniControl_BeforeInherited_ActionChange(TControl* Control, TObject* Sender, bool CheckDefaults);

bool UniActionLink_IsCaptionLinked(bool InheritedResult, TBasicAction* Action, TControl* Client);
bool UniActionLink_IsHintLinked(bool InheritedResult, TBasicAction* Action, TControl* Client);
void UniActionLink_SetCaption(bool IsLinked, TBasicAction* Action, TControl* Client,
                              const AnsiString& AnsiValue);
void UniActionLink_SetHint(bool IsLinked, TBasicAction* Action, TControl* Client,
                           const AnsiString& AnsiValue);

// The seven control links share one body, on the class library's link of the
// same role.
template <class Base> class TUniControlLinkOf : public Base {
public:
    using Base::Base;
    bool IsCaptionLinked() override
    {
        return UniActionLink_IsCaptionLinked(Base::IsCaptionLinked(), this->Action, this->Client);
    }
    bool IsHintLinked() override
    {
        return UniActionLink_IsHintLinked(Base::IsHintLinked(), this->Action, this->Client);
    }
    void SetCaption(const AnsiString& Value) override
    {
        UniActionLink_SetCaption(IsCaptionLinked(), this->Action, this->Client, Value);
    }
    void SetHint(const AnsiString& Value) override
    {
        UniActionLink_SetHint(IsHintLinked(), this->Action, this->Client, Value);
    }
};

using TUniControlActionLink = TUniControlLinkOf<TControlActionLink>;
using TUniWinControlActionLink = TUniControlLinkOf<TWinControlActionLink>;
using TUniButtonActionLink = TUniControlLinkOf<TButtonActionLink>;
using TUniSpeedButtonActionLink = TUniControlLinkOf<TSpeedButtonActionLink>;
using TUniToolButtonActionLink = TUniControlLinkOf<TToolButtonActionLink>;
using TUniListViewActionLink = TUniControlLinkOf<TListViewActionLink>;

// The link of a Unicode menu item: caption-linked while the captions are the
// same without hot-key marks.
class TUniMenuActionLink : public TMenuActionLink {
    Q_OBJECT
public:
    using TMenuActionLink::TMenuActionLink;
    bool IsCaptionLinked() override;
    bool IsHintLinked() override;
    void SetCaption(const AnsiString& Value) override;
    void SetHint(const AnsiString& Value) override;
};

class TUniActionList : public TActionList {
    Q_OBJECT
public:
    explicit TUniActionList(TComponent* AOwner) : TActionList(AOwner) {}
};

// The wide caption and hint of a Unicode action, on the class library's
// action Base. The final class declares the published wide properties:
//     Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
//     Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
template <class Base> class TUniActionOf : public Base, public IUniAction {
public:
    using Base::Base;
    WideString GetCaption() { return UniAction_GetCaption(this); }
    void SetCaption(const WideString& Value) { UniAction_SetCaption(this, Value); }
    WideString GetHint() { return UniAction_GetHint(this); }
    void SetHint(const WideString& Value) { UniAction_SetHint(this, Value); }
    void Assign(TPersistent* Source) override
    {
        Base::Assign(Source);
        AfterInheritedAssign(Source);
    }
    void DefineProperties(TFiler* Filer) override
    {
        Base::DefineProperties(Filer);
        UniPersistent_AfterInherited_DefineProperties(Filer, this);
    }

protected:
    virtual void AfterInheritedAssign(TPersistent* Source) { UniAction_AfterInherited_Assign(this, Source); }
};

class TUniCustomAction : public TUniActionOf<TCustomAction> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomAction(TComponent* AOwner) : TUniActionOf<TCustomAction>(AOwner) {}
};

class TUniAction : public TUniCustomAction {
    Q_OBJECT
public:
    explicit TUniAction(TComponent* AOwner) : TUniCustomAction(AOwner) {}
};

// The application's hint as a Unicode action (its Hint wide).
class TUniHintAction : public TUniActionOf<THintAction> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniHintAction(TComponent* AOwner) : TUniActionOf<THintAction>(AOwner) {}
};
