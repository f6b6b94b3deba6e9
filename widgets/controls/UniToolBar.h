#pragma once
// Tool bars and tool buttons with wide captions and hints. The bar's window
// is a Unicode common control; it shows each Unicode button's wide caption
// where the class library would show the 8-bit one. A bar bound to a menu
// gets Unicode buttons that copy the wide captions and hints of the menu's
// top-level items.
#include "platform/gui/comctrls/ToolBar.h"
#include "widgets/controls/UniWide.h"

// The window making of the layer's common controls: a Unicode window of the
// system's window class WindowClass. Raises EUniInternalError for an empty
// class name (only common controls have one of their own).
void CreateUnicodeHandle_ComCtl(TWinControl* Control, const TCreateParams& Params,
                                const WideString& WindowClass);

class TUniToolButton : public TUniWide<TToolButton> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniToolButton(TComponent* AOwner) : TUniWide<TToolButton>(AOwner) {}

    // The button shows the new caption at once.
    void SetCaption(const WideString& Value);
    using TUniWide<TToolButton>::GetCaption;
    // A Unicode menu item's wide caption and hint come with it.
    void SetMenuItem(TMenuItem* Value) override;
};

class TUniToolBar : public TUniWinWide<TToolBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniToolBar(TComponent* AOwner) : TUniWinWide<TToolBar>(AOwner) {}

    // A Unicode button's wide caption; other buttons' 8-bit ones.
    WideString ButtonText(TToolButton* Button) override;
    // A menu gives the bar Unicode buttons.
    TToolButton* CreateMenuButton() override { return new TUniToolButton(this); }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
};
