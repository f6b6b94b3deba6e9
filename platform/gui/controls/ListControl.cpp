/*
 * Answers a list control's reflected owner-draw messages. CN_DRAWITEM and CN_MEASUREITEM go to the
 * shared helpers with this control's Canvas, its focus-rectangle choice and its DrawItem or
 * MeasureItem. CN_COMMAND reaches CNCommand unless the control is being destroyed.
 */
#include "platform/gui/controls/ListControl.h"

TCustomListControl::TCustomListControl(TComponent* AOwner)
    : TWinControl(AOwner), Canvas(new TCanvas(this)), MeasureImage(1, 1, QImage::Format_RGB32)
{
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
    // The one-pixel image gives the canvas a surface whenever no item's device context is set, so
    // text can be measured outside drawing.
    Canvas->SetImage(&MeasureImage);
}

TCustomListControl::~TCustomListControl()
{
    // Clears the handle and the image before the MeasureImage member is destroyed along with the
    // object.
    Canvas->SetHandle(nullptr);
    Canvas->SetImage(nullptr);
}

void TCustomListControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_DRAWITEM:
        DrawOwnerItem(
            Canvas, this, Message, DrawsFocusRect(),
            [this](int Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); });
        break;
    case CN_COMMAND:
        if (!(ComponentState & csDestroying))
            CNCommand(Message);
        break;
    case CN_MEASUREITEM:
        MeasureOwnerItem(Canvas, this, Message, ItemHeight,
                         [this](int Index, int& Height) { MeasureItem(Index, Height); });
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

void TCustomListControl::MeasureItem(int Index, int& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}
