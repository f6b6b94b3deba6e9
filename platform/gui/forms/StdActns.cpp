#include "platform/gui/forms/StdActns.h"

#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/forms/Form.h"

TWindowAction::TWindowAction(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
}

void TWindowAction::SetForm(TCustomForm* Value)
{
    SetWatched(this, Form, Value);
}

void TWindowAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Form)
        Form = nullptr;
}

TCustomForm* TWindowAction::FrameOf(TObject* Target) const
{
    auto* form = dynamic_cast<TCustomForm*>(Target);
    if (!form || form->GetFormStyle() != fsMDIForm)
        return nullptr;
    return !Form || Form == form ? form : nullptr;
}

bool TWindowAction::HandlesTarget(TObject* Target)
{
    return FrameOf(Target) != nullptr;
}

void TWindowAction::UpdateTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->MDIChildCount() > 0);
}

TWindowClose::TWindowClose(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowClose::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        if (TCustomForm* child = frame->ActiveMDIChild())
            child->Close();
}

void TWindowClose::UpdateTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->ActiveMDIChild() != nullptr);
}

TWindowCascade::TWindowCascade(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowCascade::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        frame->Cascade();
}

TWindowTileHorizontal::TWindowTileHorizontal(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowTileHorizontal::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target)) {
        frame->SetTileMode(tbHorizontal);
        frame->Tile();
    }
}

TWindowTileVertical::TWindowTileVertical(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowTileVertical::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target)) {
        frame->SetTileMode(tbVertical);
        frame->Tile();
    }
}

TWindowArrange::TWindowArrange(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowArrange::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        frame->ArrangeIcons();
}
