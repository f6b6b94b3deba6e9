/*
 * Samples enter each channel's deque through TimerEvent, SetData or AddData, clamped to
 * MinValue..MaxValue and followed by a redraw; TimerEvent and AddData first step the grid offset.
 * Paint rebuilds the picture on the control's bitmap: grid and base line from GridOffset and
 * BaseLine, then each visible trace mapped through SampleToY. A change to a channel's properties
 * reaches TGaugeChannels::Update, which invalidates the scope unless it is loading or inside an
 * update. The owned timer calls TimerEvent only while Active and AutoUpdate are both set outside
 * design mode.
 */
#include "gauges/GaugeScope.h"

#include <algorithm>
#include <cmath>

// ================================================================ TGaugeChannel

void TGaugeChannel::SetColor(TColor Value)
{
    // An unchanged value returns early, so a no-op assignment raises no change notification and no
    // repaint.
    if (Value == Color)
        return;
    Color = Value;
    Changed(false);
}

void TGaugeChannel::SetWidth(int Value)
{
    if (Value == Width)
        return;
    Width = Value;
    Changed(false);
}

void TGaugeChannel::SetStyle(TGraphStyle Value)
{
    if (Value == Style)
        return;
    Style = Value;
    Changed(false);
}

void TGaugeChannel::SetVisible(bool Value)
{
    if (Value == Visible)
        return;
    Visible = Value;
    Changed(false);
}

void TGaugeChannel::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TGaugeChannel*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are written directly rather than through the setters, and the
    // BeginUpdate/EndUpdate pair brackets them as one collection update when the channel has a
    // collection.
    TCollection* c = GetCollection();
    if (c)
        c->BeginUpdate();
    Color = other->Color;
    Width = other->Width;
    Style = other->Style;
    if (c)
        c->EndUpdate();
}

// push_front keeps the newest sample at index 0 and pop_back trims the oldest; a BufferSize of 0
// or less still keeps one sample.
void TGaugeChannel::AddSample(int Value, int BufferSize)
{
    Data.push_front(Value);
    while (int(Data.size()) > std::max(BufferSize, 1))
        Data.pop_back();
}

// ================================================================ TGaugeChannels

TGaugeChannels::TGaugeChannels(TGaugeScope* AScope)
    : TCollection(&TGaugeChannel::staticMetaObject, FactoryOf<TGaugeChannel>(), AScope), Scope(AScope)
{
}

void TGaugeChannels::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // A channel joins while it is still being made, so the scope paints it at
    // the next turn of the event loop rather than at once.
    if (!Scope->Loading() && Scope->GetUpdateCount() == 0)
        Scope->Invalidate();
}

// ================================================================ TGaugeScope

TGaugeScope::TGaugeScope(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Channels(std::make_unique<TGaugeChannels>(this)),
      Timer(std::make_unique<TGaugeTimer>(nullptr))
{
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption);
    SetBounds(Left, Top, 249, 137);
    Color = clBlack;
    ParentColor = false;
    // The timer starts disabled and only UpdateTimerState enables it; since Active starts false, a
    // new scope does not tick.
    Timer->SetEnabled(false);
    Timer->SetInterval(100);
    Timer->OnTimer = [this](TObject* Sender) { TimerEvent(Sender); };
}

TGaugeScope::~TGaugeScope()
{
    // No tick may reach a scope that is going.
    Timer.reset();
}

void TGaugeScope::SetAutoUpdate(bool Value)
{
    AutoUpdate = Value;
    UpdateTimerState();
}

void TGaugeScope::SetActive(bool Value)
{
    if (Value == Active)
        return;
    Active = Value;
    UpdateTimerState();
}

void TGaugeScope::UpdateTimerState()
{
    // At design time the timer is left as it is, so the scope does not scroll in the designer.
    if (!Designing())
        Timer->SetEnabled(Active && AutoUpdate);
}

bool TGaugeScope::GetThreaded() const
{
    return Timer->GetTimerType() == TGaugeTimer::ttThread;
}

void TGaugeScope::SetThreaded(bool Value)
{
    Timer->SetTimerType(Value ? TGaugeTimer::ttThread : TGaugeTimer::ttSystem);
}

void TGaugeScope::SetMaxValue(int Value)
{
    // With MinValue 0, a request of 2000000000 is clamped to 999999999 and accepted, while -5 is
    // refused because it is not above MinValue. Stored samples were clamped to the old range, so
    // they are discarded before the repaint.
    Value = std::clamp(Value, -ScopeIntMax, ScopeIntMax);
    if (Value == MaxValue || Value <= MinValue)
        return;
    MaxValue = Value;
    Clear();
    UpdateControlCanvas();
}

void TGaugeScope::SetMinValue(int Value)
{
    Value = std::clamp(Value, -ScopeIntMax, ScopeIntMax);
    if (Value == MinValue || Value >= MaxValue)
        return;
    MinValue = Value;
    Clear();
    UpdateControlCanvas();
}

void TGaugeScope::Clear()
{
    for (int i = 0; i < Channels->Count(); ++i)
        Channels->Items(i)->ClearSamples();
}

void TGaugeScope::RedrawUnlessPainting()
{
    if (!Painting)
        UpdateControlCanvas();
}

void TGaugeScope::SetData(int Channel, int Value)
{
    // With no channels the value is dropped; otherwise the index is clamped, so with three
    // channels Channel 5 writes to channel 2 and -1 to channel 0.
    if (Channels->Count() == 0)
        return;
    Channel = std::clamp(Channel, 0, Channels->Count() - 1);
    Channels->Items(Channel)->AddSample(std::clamp(Value, MinValue, MaxValue), BufferSize);
    RedrawUnlessPainting();
}

void TGaugeScope::MoveGrid()
{
    // With GridSize 16 and Frequency 1, left to right an offset of 0 becomes -1 and then 15; right
    // to left 15 becomes 16 and then 0. With Frequency 40 right to left, 0 becomes 40, then 24,
    // and the modulo brings it to 8.
    if (!AnimateGrid)
        return;
    if (Direction == sdLeftToRight) {
        GridOffset -= Frequency;
        if (GridOffset < 1)
            GridOffset += GridSize;
    } else {
        GridOffset += Frequency;
        if (GridOffset >= GridSize)
            GridOffset -= GridSize;
    }
    // A step wider than the grid keeps the offset within one grid cell all the same.
    GridOffset = ((GridOffset % GridSize) + GridSize) % GridSize;
}

void TGaugeScope::AddData()
{
    MoveGrid();
    for (int i = 0; i < Channels->Count(); ++i)
        Channels->Items(i)->AddSample(MinValue, BufferSize);
    RedrawUnlessPainting();
}

void TGaugeScope::TimerEvent(TObject*)
{
    MoveGrid();
    for (int i = 0; i < Channels->Count(); ++i) {
        // value starts at MinValue, so with no handler, or one that leaves it untouched, the
        // channel gets MinValue; anything the handler writes is clamped before it is stored.
        int value = MinValue;
        if (OnNeedData)
            OnNeedData(this, i, value);
        Channels->Items(i)->AddSample(std::clamp(value, MinValue, MaxValue), BufferSize);
    }
    RedrawUnlessPainting();
}

int TGaugeScope::SampleToY(int V) const
{
    // The whole range maps onto the height: MinValue on the bottom row, MaxValue on the top one.
    const int64_t span = int64_t(MaxValue) - MinValue;
    // With Height 100 and the range 0..100, V 50 gives 100 - 50 - 1 = 49, V 0 gives 99, and V 100
    // gives -1, which the clamp raises to row 0. The 64-bit product keeps the full ±999999999
    // range from overflowing.
    const int64_t y = Height - int64_t(std::nearbyint(double((int64_t(V) - MinValue) * Height) / span)) - 1;
    return int(std::clamp<int64_t>(y, 0, std::max(Height - 1, 0)));
}

int TGaugeScope::BaseLine() const
{
    // BaseOffset is a percentage of the height measured from the bottom: Height 100 and BaseOffset
    // 50 give 100 - 50 - 1 = 49.
    return Height - int(std::nearbyint(Height / 100.0 * BaseOffset)) - 1;
}

void TGaugeScope::DrawGrid(TCanvas* C, int B)
{
    C->Pen->SetMode(pmCopy);
    C->Pen->SetStyle(psSolid);
    C->Pen->SetColor(GridColor);
    C->Pen->SetWidth(GridLineWidth);
    auto line = [C](int x1, int y1, int x2, int y2) {
        C->MoveTo(x1, y1);
        C->LineTo(x2, y2);
    };
    // Vertical lines start GridOffset left of 0, so the grid shifts as MoveGrid runs; horizontal
    // lines step out from the base line both ways, and the base line comes last in BaseColor so it
    // lies over the grid.
    for (int x = -GridOffset; x <= Width; x += GridSize)
        line(x, 0, x, Height);
    for (int y = B; y >= 0;) {
        y -= GridSize;
        line(0, y, Width, y);
    }
    for (int y = B; y <= Height;) {
        y += GridSize;
        line(0, y, Width, y);
    }
    C->Pen->SetColor(BaseColor);
    line(0, B, Width, B);
}

void TGaugeScope::DrawTrace(TCanvas* C, const TGaugeChannel* Channel, int B)
{
    const int f = Frequency;
    const bool rightToLeft = Direction != sdLeftToRight;
    // Left to right x starts at f, so the newest sample is plotted at x 0; right to left it starts
    // at Width + f, so the newest lands on the right edge, with older ones f pixels further away
    // each.
    int x = f + (rightToLeft ? Width : 0);
    C->Pen->SetMode(pmCopy);
    C->Pen->SetColor(Channel->GetColor());
    C->Pen->SetWidth(Channel->GetWidth());
    C->MoveTo(x, B);
    auto sample = Channel->Samples().begin();
    const auto end = Channel->Samples().end();
    // Left to right the trace runs until its samples do, or past the right edge.
    while (x > 0 && x <= Width + 2 * f) {
        if (sample == end) {
            C->LineTo(x - f, B);
            break;
        }
        const int y = SampleToY(*sample++);
        C->LineTo(x - f, y);
        x += rightToLeft ? -f : f;
        // In bar style a level segment carries each sample's height to the next x, so the trace is
        // stepped rather than sloped.
        if (Channel->GetStyle() == TGaugeChannel::gsBar)
            C->LineTo(x - f, y);
    }
}

void TGaugeScope::Paint()
{
    ClearBitmapCanvas();
    {
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        const int b = BaseLine();
        DrawGrid(c, b);
        // Channels are drawn from last to first, so channel 0 ends up on top.
        for (int i = Channels->Count() - 1; i >= 0; --i)
            if (Channels->Items(i)->GetVisible())
                DrawTrace(c, Channels->Items(i), b);
    }
    TGaugeGraphicImageControl::Paint();
}
