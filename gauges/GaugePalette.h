#pragma once
// Colour pairs of the gauges: TGaugePalette gives the unlit (Low) and lit
// (High) colour of segments, digits and LEDs and recolours the bitmaps they
// are drawn from; TGaugePaletteEx gives two such pairs for gradients.
#include "gauges/GaugePersistent.h"
#include "platform/gui/graphics/Color.h"

class TBitmap;

class TGaugePalette : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Low READ GetLow WRITE SetLow)
    Q_PROPERTY(int High READ GetHigh WRITE SetHigh)
public:
    explicit TGaugePalette(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetLow() const { return Low; }
    void SetLow(TColor Value) { SetField(Low, Value); }
    TColor GetHigh() const { return High; }
    void SetHigh(TColor Value) { SetField(High, Value); }
    // Low for an index of 0 or below, High above.
    virtual TColor GetColors(int Index) const { return Index <= 0 ? Low : High; }
    // The pixels of OldLow become Low and those of OldHigh become High.
    void ToBMP(TBitmap* Bitmap, TColor OldLow, TColor OldHigh) const;

private:
    TColor Low = clGreen;
    TColor High = clLime;
};

class TGaugePaletteEx : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Low1 READ GetLow1 WRITE SetLow1)
    Q_PROPERTY(int High1 READ GetHigh1 WRITE SetHigh1)
    Q_PROPERTY(int Low2 READ GetLow2 WRITE SetLow2)
    Q_PROPERTY(int High2 READ GetHigh2 WRITE SetHigh2)
public:
    explicit TGaugePaletteEx(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetLow1() const { return Low1; }
    void SetLow1(TColor Value) { SetField(Low1, Value); }
    TColor GetHigh1() const { return High1; }
    void SetHigh1(TColor Value) { SetField(High1, Value); }
    TColor GetLow2() const { return Low2; }
    void SetLow2(TColor Value) { SetField(Low2, Value); }
    TColor GetHigh2() const { return High2; }
    void SetHigh2(TColor Value) { SetField(High2, Value); }

private:
    TColor Low1 = clGreen;
    TColor High1 = clLime;
    TColor Low2 = clBlack;
    TColor High2 = clBlack;
};
