/*
 * Declares TGaugeLights, its flag type for sets of lamps and its two enums, all registered for the
 * meta-object system. One flag type serves both LedState (which lamps are lit) and LedsVisible
 * (which lamps are drawn). The operators declared after the class let expressions such as lsGreen
 * | lsRed form such a set.
 */
#pragma once
// TGaugeLights: a row or column of up to three signal lamps (green, yellow,
// red), each on or off, drawn from lamp bitmaps.
#include "gauges/GaugeGraphicControl.h"

#include <memory>

class TGaugeLights : public TGaugeGraphicImageControl {
    Q_OBJECT
public:
    // Each state is one bit, so any set fits in the low three bits that Paint counts.
    enum TGaugeLightsState { lsGreen = 1, lsYellow = 2, lsRed = 4 };
    Q_DECLARE_FLAGS(TGaugeLightsStates, TGaugeLightsState)
    Q_FLAG(TGaugeLightsStates)
    enum TGaugeLightsOrder { loGreenToRed, loRedToGreen };
    Q_ENUM(TGaugeLightsOrder)
    enum TGaugeLightsType { ltGlassRounded, ltGlassRect, ltGlassSquare, ltGlassDiamond };
    Q_ENUM(TGaugeLightsType)

private:
    Q_PROPERTY(TGaugeLightsStates LedState READ GetLedState WRITE SetLedState)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(TGaugeLightsOrder Order READ GetOrder WRITE SetOrder)
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(TGaugeLightsStates LedsVisible READ GetLedsVisible WRITE SetLedsVisible)
    Q_PROPERTY(TGaugeLightsType LedType READ GetLedType WRITE SetLedType)

public:
    explicit TGaugeLights(TComponent* AOwner);
    ~TGaugeLights() override;

    TGaugeLightsStates GetLedState() const { return LedState; }
    // A change redraws and raises OnChange.
    void SetLedState(TGaugeLightsStates Value);
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value);
    TGaugeLightsOrder GetOrder() const { return Order; }
    void SetOrder(TGaugeLightsOrder Value);
    TGaugeOrientation GetOrientation() const { return Orientation; }
    void SetOrientation(TGaugeOrientation Value);
    TGaugeLightsStates GetLedsVisible() const { return LedsVisible; }
    void SetLedsVisible(TGaugeLightsStates Value);
    TGaugeLightsType GetLedType() const { return LedType; }
    void SetLedType(TGaugeLightsType Value);

    // Set by LoadBitmaps to a third of the off strip's width.
    int GetLampWidth() const { return LampWidth; }
    int GetLampHeight() const { return LampHeight; }

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    // Called from the constructor, where only this class's version runs.
    virtual void LoadBitmaps();
    virtual void Change();

private:
    // Starts empty, so every lamp is off.
    TGaugeLightsStates LedState;
    int Spacing = 5;
    TGaugeLightsOrder Order = loGreenToRed;
    TGaugeOrientation Orientation = voHorizontal;
    // All three lamps are drawn by default.
    TGaugeLightsStates LedsVisible = TGaugeLightsStates(lsGreen | lsYellow | lsRed);
    TGaugeLightsType LedType = ltGlassRect;
    std::unique_ptr<TBitmap> OffBitmap;
    std::unique_ptr<TBitmap> OnBitmap;
    int LampWidth = 0;
    int LampHeight = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TGaugeLights::TGaugeLightsStates)
