#pragma once
// The bases of the graphic gauges. TGaugeGraphicControl adds automatic
// sizing on request to what every gauge base has. TGaugeGraphicImageControl, the base
// of every gauge face, draws the whole face into an off-screen bitmap first
// and shows it in one transfer, so no partly drawn face is ever seen; with
// Transparent it draws the face over what its parent shows under it.
#include "gauges/GaugeControlBase.h"
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/graphics/Bitmap.h"

#include <algorithm>
#include <memory>

class TGaugeGraphicControl : public TGaugeControlBase<TGraphicControl> {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TGaugeGraphicControl(TComponent* AOwner) : TGaugeControlBase<TGraphicControl>(AOwner) {}

    // Applies automatic sizing again; repaints when the bounds stay.
    virtual void UpdateControlBounds();
    virtual void AdjustControlSize();

protected:
    // A dashed frame that shows the control at design time.
    void ShowDesignFrame(TCanvas* ACanvas);
};

class TGaugeGraphicImageControl : public TGaugeGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ GetTransparent WRITE SetTransparent)
public:
    explicit TGaugeGraphicImageControl(TComponent* AOwner);
    ~TGaugeGraphicImageControl() override;

    bool GetTransparent() const { return Transparent; }
    // A redraw asked for while the face is being drawn is the one under way.
    void UpdateControlCanvas() override;
    void SetTransparent(bool Value);
    // The off-screen bitmap the face is drawn into.
    TCanvas* GetBitmapCanvas() const { return BitmapImage->Canvas; }
    TBitmap* GetBitmapImage() const { return BitmapImage.get(); }

protected:
    void Dispatch(TMessage& Message) override;
    // The final step of every face: shows the off-screen bitmap.
    void Paint() override;
    // Prepares the off-screen bitmap: the control's colour, or with
    // Transparent what lies under the control.
    virtual void ClearBitmapCanvas();
    // Takes what the parent shows under the control.
    void CopyParentImage();
    // Puts the taken background into the off-screen bitmap.
    void CopyOverlayImage();

    // Stores Value and redraws when it differs.
    template <class T> void SetRedrawn(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        UpdateControlCanvas();
    }
    // A new end of the range Min..Max that must not pass the other end: outside
    // loading that raises EGaugeException "Value out of range."; otherwise the
    // position moves inside the new range without a change event. True when
    // the end changed.
    template <class T> bool SetRangeEnd(T& End, const T& Value, bool IsMax, const T& Other, T& Position)
    {
        if (End == Value)
            return false;
        if ((IsMax ? Value < Other : Value > Other) && !Loading())
            RaiseOutOfRange();
        End = Value;
        if (IsMax ? Position > Value : Position < Value)
            Position = Value;
        return true;
    }
    [[noreturn]] static void RaiseOutOfRange();
    // A new position kept inside Min..Max (taken as it comes while the range
    // is upside down, as it may be during loading); true when it changed.
    template <class T> static bool SetClamped(T& Position, T Value, const T& Min, const T& Max)
    {
        if (Min <= Max)
            Value = std::clamp(Value, Min, Max);
        if (Value == Position)
            return false;
        Position = Value;
        return true;
    }
    // A new orientation: outside loading the control turns, its width and
    // height exchanged around its top-left corner; then it redraws.
    void SetTurned(TGaugeOrientation& Field, TGaugeOrientation Value);

    // Where the gauge's drawing code draws: the off-screen canvas while a
    // face is drawn, else the control's own canvas.
    TCanvas* DestCanvas;
    // Points DestCanvas at the off-screen canvas for its lifetime.
    class TDrawOnBitmap {
    public:
        explicit TDrawOnBitmap(TGaugeGraphicImageControl* Control) : Control(Control)
        {
            Control->DestCanvas = Control->GetBitmapCanvas();
        }
        ~TDrawOnBitmap() { Control->DestCanvas = Control->GetCanvas(); }
        TDrawOnBitmap(const TDrawOnBitmap&) = delete;
        TDrawOnBitmap& operator=(const TDrawOnBitmap&) = delete;

    private:
        TGaugeGraphicImageControl* Control;
    };

    std::unique_ptr<TBitmap> ParentImage;
    std::unique_ptr<TBitmap> BitmapImage;
    bool Transparent = false;
    bool Painting = false;
};
