#pragma once
// THintWindow: the small window a hint shows in, a top-level popup that
// paints its caption word-wrapped in the hint colour.
#include "platform/gui/controls/CustomControl.h"

class THintWindow : public TCustomControl {
    Q_OBJECT
public:
    explicit THintWindow(TComponent* AOwner);

    // Shows Hint in Rect (screen coordinates), kept on the screen.
    virtual void ActivateHint(TRect Rect, const AnsiString& Hint);
    virtual void ActivateHintData(TRect Rect, const AnsiString& Hint, void* Data);
    // The window rectangle Hint needs, at most MaxWidth wide, from (0, 0).
    virtual TRect CalcHintRect(int MaxWidth, const AnsiString& Hint, void* Data);
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    bool Activating = false;
};
