#pragma once
// TCustomGroupBox and TGroupBox: a frame with a caption around its controls.
#include "platform/gui/controls/CustomControl.h"

class TCustomGroupBox : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // Height of a line of the font (the caption's band at the top).
    int CaptionHeight();
    // The caption drawn; the Unicode layer gives its wide caption here.
    virtual WideString CaptionText();
};

class TGroupBox : public TCustomGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};
