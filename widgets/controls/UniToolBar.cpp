#include "widgets/controls/UniToolBar.h"

#include "widgets/controls/UniMenus.h"
#include "widgets/core/UniErrors.h"

void CreateUnicodeHandle_ComCtl(TWinControl* Control, const TCreateParams& Params,
                                const WideString& WindowClass)
{
    if (WindowClass.empty())
        throw EUniInternalError(
            "UNI Internal Error: Only call CreateUnicodeHandle_ComCtl for Common Controls.");
    CreateUnicodeHandle(Control, Params, WindowClass, false);
}

// ------------------------------------------------------------ TUniToolButton

void TUniToolButton::SetCaption(const WideString& Value)
{
    TUniWide<TToolButton>::SetCaption(Value);
    if (TToolBar* bar = ToolBar())
        bar->RepositionButtons();
    Invalidate();
}

void TUniToolButton::SetMenuItem(TMenuItem* Value)
{
    TToolButton::SetMenuItem(Value);
    if (auto* item = dynamic_cast<TUniMenuItem*>(Value)) {
        SetCaption(item->GetCaption());
        SetHint(item->GetHint());
    }
}

// --------------------------------------------------------------- TUniToolBar

void TUniToolBar::CreateWindowHandle(const TCreateParams& Params)
{
    CreateUnicodeHandle_ComCtl(this, Params, u"ToolbarWindow32");
}

WideString TUniToolBar::ButtonText(TToolButton* Button)
{
    if (auto* button = dynamic_cast<TUniToolButton*>(Button))
        return button->GetCaption();
    return TToolBar::ButtonText(Button);
}

void TUniToolBar::SetMenu(TMainMenu* Value)
{
    if (Value == GetMenu())
        return;
    TToolBar::SetMenu(Value);
    if (!Value)
        return;
    for (int i = ButtonCount() - 1; i >= 0; --i)
        delete Buttons(i);
    TMenuItem* root = Value->Items();
    for (int i = 0; i < root->Count(); ++i) {
        auto* button = new TUniToolButton(this);
        button->SetAutoSize(true);
        button->SetGrouped(true);
        button->SetLeft(i * GetButtonWidth());
        button->SetParent(this);
        button->SetMenuItem(root->Items(i));
    }
    RepositionButtons();
}
