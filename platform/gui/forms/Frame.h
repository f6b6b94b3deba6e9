#pragma once
// TCustomFrame and TFrame: a piece of window with its own layout, made at
// run time and put on a form (rows of a list, tiles). A frame class TFrameX
// reads ":/forms/FrameX.form"; the components of the layout belong to the
// frame. Several frames of one class on one owner get names made unique
// ("FrameX", "FrameX_1", ...).
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/ComponentBinding.h"

class TCustomFrame : public TScrollingWinControl {
    Q_OBJECT
public:
    explicit TCustomFrame(TComponent* AOwner);
    TCustomFrame(TComponent* AOwner, const AnsiString& LayoutName);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    // Binds a member to a component of the frame's layout (see TCustomForm::Bind).
    template <class T> void Bind(T*& Field, const AnsiString& ComponentName)
    {
        BindComponent(this, Field, ComponentName);
    }
};

class TFrame : public TCustomFrame {
    Q_OBJECT
public:
    explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
    TFrame(TComponent* AOwner, const AnsiString& LayoutName) : TCustomFrame(AOwner, LayoutName) {}
};

// Reads the layout ":/forms/<LayoutName>.form" into Root (made without an
// owner), then gives it a name unique among Owner's components and puts it
// into Owner.
void ReadRootLayout(TComponent* Root, TComponent* Owner, const AnsiString& LayoutName);
