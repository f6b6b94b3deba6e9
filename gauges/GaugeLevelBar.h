#pragma once
// TGaugeLevelBar: a segmented bar graph inside a bevel. The segments from
// one end are lit in proportion to Position within MinValue..MaxValue; they
// fall into three colour zones (sized by Percent1 and Percent2), each with
// its own palette (Low unlit, High lit). The bar keeps its length a whole
// number of segments: it snaps when its size or its layout changes.
#include "gauges/GaugeBevel.h"
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugePalette.h"

#include <memory>

class TGaugeLevelBar : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Percent1 READ GetPercent1 WRITE SetPercent1)
    Q_PROPERTY(int Percent2 READ GetPercent2 WRITE SetPercent2)
    Q_PROPERTY(TGaugePalette* Palette1 READ GetPalette1 WRITE SetPalette1)
    Q_PROPERTY(TGaugePalette* Palette2 READ GetPalette2 WRITE SetPalette2)
    Q_PROPERTY(TGaugePalette* Palette3 READ GetPalette3 WRITE SetPalette3)
    Q_PROPERTY(TGaugeBevel* Bevel READ GetBevel WRITE SetBevel)
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(int TickHeight READ GetTickHeight WRITE SetTickHeight)
    Q_PROPERTY(GaugeTypes::TGaugeProgressStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(int Step READ GetStep WRITE SetStep)
public:
    explicit TGaugeLevelBar(TComponent* AOwner);
    ~TGaugeLevelBar() override;

    int GetMaxValue() const { return MaxValue; }
    // Ignored unless above MinValue; a position above it is lowered to it.
    void SetMaxValue(int Value);
    int GetMinValue() const { return MinValue; }
    // Ignored unless below MaxValue; a position below it is raised to it.
    void SetMinValue(int Value);
    int GetPosition() const { return Position; }
    // Clamped into the range; a change redraws and runs Changed.
    void SetPosition(int Value);
    int GetPercent1() const { return Percent1; }
    void SetPercent1(int Value);
    int GetPercent2() const { return Percent2; }
    void SetPercent2(int Value);
    TGaugePalette* GetPalette1() const { return Palettes[0].get(); }
    TGaugePalette* GetPalette2() const { return Palettes[1].get(); }
    TGaugePalette* GetPalette3() const { return Palettes[2].get(); }
    void SetPalette1(TGaugePalette* Value) { Palettes[0]->Assign(Value); }
    void SetPalette2(TGaugePalette* Value) { Palettes[1]->Assign(Value); }
    void SetPalette3(TGaugePalette* Value) { Palettes[2]->Assign(Value); }
    TGaugeBevel* GetBevel() const { return Bevel.get(); }
    void SetBevel(TGaugeBevel* Value) { Bevel->Assign(Value); }
    TGaugeOrientation GetOrientation() const { return Orientation; }
    // Outside loading the bar turns: its width and height are exchanged.
    void SetOrientation(TGaugeOrientation Value);
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value);
    int GetTickHeight() const { return TickHeight; }
    // Values below 1 are ignored.
    void SetTickHeight(int Value);
    TGaugeProgressStyle GetStyle() const { return Style; }
    void SetStyle(TGaugeProgressStyle Value);
    int GetStep() const { return Step; }
    void SetStep(int Value) { Step = Value; }

    void StepIt() { StepBy(Step); }
    void StepBy(int Delta);
    // Position as a whole percentage of the range.
    int GetPercentDone() const;
    // The number of segments that fit, and how far one is from the next
    // (never below 1 pixel).
    int GetSegmentCount() const;
    int GetStepSize() const;
    // The rectangle the segments fill.
    TRect GetSegmentArea() const;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

    TNotifyEvent OnChange;
    TNotifyEvent OnMinValue;
    TNotifyEvent OnMaxValue;

protected:
    void Paint() override;
    void Changed() override;

private:
    // The length that holds a whole number of segments.
    void Snap(int& AWidth, int& AHeight) const;
    // Snaps the current bounds again after a change of the layout.
    void Resnap();
    void BevelChanged();

    int MinValue = 0;
    int MaxValue = 100;
    int Position = 0;
    int Percent1 = 60;
    int Percent2 = 25;
    std::unique_ptr<TGaugePalette> Palettes[3];
    std::unique_ptr<TGaugeBevel> Bevel;
    TGaugeOrientation Orientation = voVertical;
    int Spacing = 1;
    int TickHeight = 1;
    TGaugeProgressStyle Style = psBottomLeft;
    int Step = 10;
    // The segments' room at the last change of size, kept when the bevel changes.
    TSize SegmentRoom;
};
