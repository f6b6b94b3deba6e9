/*
 * Reads a layout into a root component and inserts the root into its owner under a unique name,
 * and gives frames their default style and size.
 */
#include "platform/gui/forms/Frame.h"

#include "platform/gui/forms/RegisterControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LayoutText.h"

void ReadRootLayout(TComponent* Root, TComponent* Owner, const AnsiString& LayoutName)
{
    // The layout names the controls by class.
    RegisterGuiClasses();
    ReadComponentLayout(LayoutName, Root);
    if (!Owner)
        return;
    // A second window or frame of the same layout gets the next free name.
    const AnsiString base = Root->GetName();
    if (!base.empty() && Owner->FindComponent(base)) {
        Root->SetName("");
        // Tries base_1, base_2 and so on in turn: with FrameX and FrameX_1 taken, the root becomes
        // FrameX_2.
        for (int i = 1;; ++i) {
            const AnsiString name = base + "_" + std::to_string(i);
            if (!Owner->FindComponent(name)) {
                Root->SetName(name);
                break;
            }
        }
    }
    Owner->InsertComponent(Root);
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    Width = 320;
    Height = 240;
}

// Built without an owner, so the layout is read in before ReadRootLayout renames the frame and
// inserts it into AOwner.
TCustomFrame::TCustomFrame(TComponent* AOwner, const AnsiString& LayoutName) : TCustomFrame(nullptr)
{
    ReadRootLayout(this, AOwner, LayoutName);
}

void TCustomFrame::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    TScrollingWinControl::GetChildren(Proc, Root);
    // When this frame is the root being streamed, components it owns that have no parent are
    // reported too, after the base class's children.
    if (Root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                Proc(Components(i));
}
