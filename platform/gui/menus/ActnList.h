#pragma once
// The link of a menu item to an action (the actions themselves, their lists
// and the links of controls are in controls/Actions.h).
#include "platform/gui/controls/Actions.h"
#include "platform/gui/menus/Menus.h"

class TMenuActionLink : public TActionLink {
    Q_OBJECT
public:
    explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), Client(AClient) {}

    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    void SetAutoCheck(bool Value) override;
    void SetCaption(const AnsiString& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetHelpContext(int Value) override;
    void SetHint(const AnsiString& Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

protected:
    TMenuItem* Client;
};
