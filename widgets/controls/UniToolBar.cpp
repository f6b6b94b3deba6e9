/*
 * Makes the layer's common-control windows Unicode windows and gives tool bars and tool buttons
 * wide captions. A caption change re-lays the bar, a Unicode menu item hands its wide caption and
 * hint to its button, and the bar reads a Unicode button's caption directly.
 */
#include "widgets/controls/UniToolBar.h"

#include "widgets/controls/UniMenus.h"
#include "widgets/core/UniErrors.h"

void CreateUnicodeHandle_ComCtl(TWinControl* Control, const TCreateParams& Params,
                                const WideString& WindowClass)
{
    // Refuses an empty class name before any window is made.
    if (WindowClass.empty())
        throw EUniInternalError(
            "UNI Internal Error: Only call CreateUnicodeHandle_ComCtl for Common Controls.");
    CreateUnicodeHandle(Control, Params, WindowClass, false);
}

// ------------------------------------------------------------ TUniToolButton

void TUniToolButton::SetCaption(const WideString& Value)
{
    TUniWide<TToolButton>::SetCaption(Value);
    // The caption's width can change the button's size, so the bar lays its buttons out again.
    if (TToolBar* bar = ToolBar())
        bar->RepositionButtons();
    Invalidate();
}

void TUniToolButton::SetMenuItem(TMenuItem* Value)
{
    TToolButton::SetMenuItem(Value);
    // After the base has bound the item, a Unicode item's wide texts replace the 8-bit ones the
    // button took.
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
