#pragma once
// TImage: shows a picture (bitmap, JPEG, icon) on its parent, at its size,
// centred, stretched or proportionally scaled. Its Canvas is the canvas of
// the picture's bitmap (one of the control's size is made when the picture
// is empty); drawing on it shows at the next paint.
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/graphics/Picture.h"

class TImage : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Center READ GetCenter WRITE SetCenter)
    Q_PROPERTY(bool Stretch READ GetStretch WRITE SetStretch)
    Q_PROPERTY(bool Proportional READ GetProportional WRITE SetProportional)
    Q_PROPERTY(bool Transparent READ GetTransparent WRITE SetTransparent)
    Q_PROPERTY(bool IncrementalDisplay MEMBER IncrementalDisplay)
    Q_PROPERTY(TPicture* Picture READ GetPicture WRITE SetPicture)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* GetPicture() const { return Picture; }
    void SetPicture(TPicture* Value) { Picture->Assign(Value); }
    // The picture's bitmap canvas; EInvalidOperation when the picture holds
    // something other than a bitmap.
    TCanvas* GetCanvas();
    bool GetCenter() const { return Center; }
    void SetCenter(bool Value);
    bool GetStretch() const { return Stretch; }
    void SetStretch(bool Value);
    bool GetProportional() const { return Proportional; }
    void SetProportional(bool Value);
    bool GetTransparent() const { return Transparent; }
    void SetTransparent(bool Value);
    bool IncrementalDisplay = false;
    // Where the picture is drawn within the control.
    TRect DestRect();

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void PictureChanged();
    TPicture* Picture;
    bool Center = false;
    bool Stretch = false;
    bool Proportional = false;
    bool Transparent = false;
    bool Drawing = false;
};
