#pragma once
// TGaugeScope: a scrolling oscilloscope-style chart: a grid with a base line
// and one trace per channel showing that channel's recent samples, the newest
// at one edge. Samples are pulled on every tick of an owned timer through
// OnNeedData, or pushed with SetData and AddData. Samples are kept as numbers
// (newest first, at most BufferSize per channel) and plotted against the
// whole range MinValue..MaxValue, so negative samples show inside the control
// when the minimum is below zero.
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugeTimer.h"
#include "platform/rtl/Collection.h"

#include <deque>
#include <functional>
#include <memory>

class TGaugeScope;

class TGaugeChannel : public TCollectionItem {
    Q_OBJECT
public:
    enum TGraphStyle { gsLine, gsBar };
    Q_ENUM(TGraphStyle)

private:
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(TGraphStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)

public:
    explicit TGaugeChannel(TCollection* Collection = nullptr) : TCollectionItem(Collection) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor Value);
    int GetWidth() const { return Width; }
    void SetWidth(int Value);
    TGraphStyle GetStyle() const { return Style; }
    void SetStyle(TGraphStyle Value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    // From another channel: colour, width and style (not visibility or samples).
    void Assign(TPersistent* Source) override;

    // The samples, newest first.
    const std::deque<int>& Samples() const { return Data; }
    // Puts Value in front and keeps at most BufferSize samples.
    void AddSample(int Value, int BufferSize);
    void ClearSamples() { Data.clear(); }

private:
    TColor Color = clYellow;
    int Width = 1;
    TGraphStyle Style = gsLine;
    bool Visible = true;
    std::deque<int> Data;
};

class TGaugeChannels : public TCollection {
    Q_OBJECT
public:
    explicit TGaugeChannels(TGaugeScope* Scope);
    TGaugeChannel* Add() { return static_cast<TGaugeChannel*>(TCollection::Add()); }
    TGaugeChannel* Items(int Index) const { return static_cast<TGaugeChannel*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TGaugeScope* Scope;
};

using TGaugeNeedDataEvent = std::function<void(TObject* Sender, int Channel, int& Value)>;

class TGaugeScope : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoUpdate READ GetAutoUpdate WRITE SetAutoUpdate)
    Q_PROPERTY(unsigned Interval READ GetInterval WRITE SetInterval)
    Q_PROPERTY(bool AnimateGrid READ GetAnimateGrid WRITE SetAnimateGrid)
    Q_PROPERTY(int MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(TGaugeChannels* Channels READ GetChannels WRITE SetChannels)
    Q_PROPERTY(GaugeTypes::TGaugeScrollDirection Direction READ GetDirection WRITE SetDirection)
    Q_PROPERTY(int GridSize READ GetGridSize WRITE SetGridSize)
    Q_PROPERTY(int GridLineWidth READ GetGridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(int GridColor READ GetGridColor WRITE SetGridColor)
    Q_PROPERTY(int BaseOffset READ GetBaseOffset WRITE SetBaseOffset)
    Q_PROPERTY(int BaseColor READ GetBaseColor WRITE SetBaseColor)
    Q_PROPERTY(int Frequency READ GetFrequency WRITE SetFrequency)
    Q_PROPERTY(int BufferSize READ GetBufferSize WRITE SetBufferSize)
    Q_PROPERTY(bool Threaded READ GetThreaded WRITE SetThreaded)
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
public:
    // The sample range.
    static constexpr int ScopeIntMax = 999999999;

    explicit TGaugeScope(TComponent* AOwner);
    ~TGaugeScope() override;

    bool GetAutoUpdate() const { return AutoUpdate; }
    void SetAutoUpdate(bool Value);
    unsigned GetInterval() const { return Timer->GetInterval(); }
    void SetInterval(unsigned Value) { Timer->SetInterval(Value); }
    bool GetAnimateGrid() const { return AnimateGrid; }
    void SetAnimateGrid(bool Value) { AnimateGrid = Value; }
    int GetMaxValue() const { return MaxValue; }
    // Ignored unless above MinValue; a change clears every trace.
    void SetMaxValue(int Value);
    int GetMinValue() const { return MinValue; }
    // Ignored unless below MaxValue; a change clears every trace.
    void SetMinValue(int Value);
    TGaugeChannels* GetChannels() const { return Channels.get(); }
    void SetChannels(TGaugeChannels* Value) { Channels->Assign(Value); }
    TGaugeScrollDirection GetDirection() const { return Direction; }
    void SetDirection(TGaugeScrollDirection Value) { SetRedrawn(Direction, Value); }
    int GetGridSize() const { return GridSize; }
    // Kept at 1 or more.
    void SetGridSize(int Value) { SetRedrawn(GridSize, std::max(Value, 1)); }
    int GetGridLineWidth() const { return GridLineWidth; }
    void SetGridLineWidth(int Value) { SetRedrawn(GridLineWidth, Value); }
    TColor GetGridColor() const { return GridColor; }
    void SetGridColor(TColor Value) { SetRedrawn(GridColor, Value); }
    int GetBaseOffset() const { return BaseOffset; }
    // Kept within 0..100.
    void SetBaseOffset(int Value) { SetRedrawn(BaseOffset, std::clamp(Value, 0, 100)); }
    TColor GetBaseColor() const { return BaseColor; }
    void SetBaseColor(TColor Value) { SetRedrawn(BaseColor, Value); }
    int GetFrequency() const { return Frequency; }
    // Kept at 1 or more.
    void SetFrequency(int Value) { SetRedrawn(Frequency, std::max(Value, 1)); }
    int GetBufferSize() const { return BufferSize; }
    // Applies to later samples; kept at 1 or more.
    void SetBufferSize(int Value) { BufferSize = std::max(Value, 1); }
    bool GetThreaded() const;
    void SetThreaded(bool Value);
    bool GetActive() const { return Active; }
    void SetActive(bool Value);
    TGaugeTimer* GetTimer() const { return Timer.get(); }

    void Clear();
    // Adds Value (clamped into the range) to channel Channel (clamped to the channels there are).
    void SetData(int Channel, int Value);
    // One step without asking for data: the grid moves and every channel gets MinValue.
    void AddData();
    // One tick: the grid moves and every channel asks OnNeedData for its sample.
    void TimerEvent(TObject* Sender);

    // Where sample V is plotted, and where the base line lies.
    int SampleToY(int V) const;
    int BaseLine() const;

    TGaugeNeedDataEvent OnNeedData;

protected:
    void Paint() override;

private:
    void UpdateTimerState();
    void MoveGrid();
    void RedrawUnlessPainting();
    void DrawGrid(TCanvas* C, int B);
    void DrawTrace(TCanvas* C, const TGaugeChannel* Channel, int B);

    bool AutoUpdate = true;
    bool AnimateGrid = true;
    int MaxValue = 100;
    int MinValue = 0;
    std::unique_ptr<TGaugeChannels> Channels;
    TGaugeScrollDirection Direction = sdRightToLeft;
    int GridOffset = 0;
    int GridSize = 16;
    int GridLineWidth = 1;
    TColor GridColor = clGreen;
    int BaseOffset = 50;
    TColor BaseColor = clLime;
    int Frequency = 1;
    int BufferSize = 999;
    bool Active = false;
    std::unique_ptr<TGaugeTimer> Timer;
};
