/*
 * Wires one knowledge-base row so that a click on the frame or on either label calls FrameClick,
 * which hands the row to OnChoose.
 */
#include "diagnostics/frames/FrameKnowledge.h"

#include "widgets/controls/UniStdCtrls.h"

TFrameKnowledge::TFrameKnowledge(TComponent* AOwner) : TUniFrame(AOwner, "FrameKnowledge")
{
    Bind(_LabelItemNumber, "_LabelItemNumber");
    Bind(_LabelDescription, "_LabelDescription");
    OnClick = [this](TObject* s) { FrameClick(s); };
    _LabelItemNumber->OnClick = [this](TObject* s) { FrameClick(s); };
    _LabelDescription->OnClick = [this](TObject* s) { FrameClick(s); };
}

void TFrameKnowledge::FrameClick(TObject*)
{
    // With no handler set, a click does nothing.
    if (OnChoose)
        OnChoose(this);
}
