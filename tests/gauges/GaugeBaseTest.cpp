// The gauge bases: the update bracket, the off-screen face shown in one
// transfer, transparency over what the parent shows, automatic sizing, the
// notices, and shared components with their links.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeComponent.h"
#include "gauges/GaugeGraphicControl.h"
#include "platform/gui/stdctrls/Shape.h"

namespace {

using gaugetest::GaugeTest;
using gaugetest::Is;

// A gauge whose face is its colour with a red square in the corner.
class TProbeGauge : public TGaugeGraphicImageControl {
public:
    // The probe is 40 × 30. With ParentColor off, its own yellow fills the face around the red 4 ×
    // 4 square.
    explicit TProbeGauge(TComponent* AOwner) : TGaugeGraphicImageControl(AOwner)
    {
        Width = 40;
        Height = 30;
        ParentColor = false;
        Color = clYellow;
    }
    // Paint increments this counter, so the tests count repaints through it.
    int Paints = 0;
    // CanAutoSize reports this width; the tests change it to see the bounds follow.
    int NaturalWidth = 60;
    using TGaugeGraphicImageControl::DestCanvas;
    bool DrewOnBitmap = false;

protected:
    void Paint() override
    {
        ++Paints;
        // While onBitmap lives, DestCanvas points at the bitmap canvas; the first test checks that
        // it points back at the control's canvas afterwards.
        ClearBitmapCanvas();
        {
            TDrawOnBitmap onBitmap(this);
            DrewOnBitmap = DestCanvas == GetBitmapCanvas();
            DestCanvas->Brush->SetColor(clRed);
            DestCanvas->FillRect(TRect(0, 0, 4, 4));
        }
        // The base Paint shows the finished bitmap on the control.
        TGaugeGraphicImageControl::Paint();
    }
    bool CanAutoSize(int& NewWidth, int&) override
    {
        // The height is left as it is; only the width is proposed.
        NewWidth = NaturalWidth;
        return true;
    }
};

class GaugeBaseTest : public GaugeTest {};

TEST_F(GaugeBaseTest, TheFaceIsDrawnOffScreenAndShownWhole)
{
    auto* gauge = Place<TProbeGauge>(20, 20);
    // Face coordinates are the gauge's own, not the form's: (39, 29) is the gauge's last pixel.
    const QImage face = Face(gauge);
    EXPECT_TRUE(gauge->DrewOnBitmap);
    EXPECT_EQ(gauge->DestCanvas, gauge->GetCanvas()) << "drawing goes back to the control's canvas";
    EXPECT_TRUE(Is(face, 1, 1, clRed));
    EXPECT_TRUE(Is(face, 20, 20, clYellow));
    EXPECT_TRUE(Is(face, 39, 29, clYellow));
}

TEST_F(GaugeBaseTest, AnUpdateBracketRepaintsOnceAtItsOutermostEnd)
{
    auto* gauge = Place<TProbeGauge>();
    Face(gauge);
    const int before = gauge->Paints;
    // Two nested brackets hold back both canvas updates. The inner EndUpdate still paints nothing,
    // and the outer one paints exactly once.
    gauge->BeginUpdate();
    gauge->BeginUpdate();
    gauge->UpdateControlCanvas();
    gauge->UpdateControlCanvas();
    gauge->EndUpdate();
    EXPECT_EQ(gauge->Paints, before);
    gauge->EndUpdate();
    EXPECT_EQ(gauge->Paints, before + 1);
}

TEST_F(GaugeBaseTest, APaintMessageWithoutADeviceContextChangesNothing)
{
    auto* gauge = Place<TProbeGauge>();
    Face(gauge);
    const int before = gauge->Paints;
    // A WM_PAINT whose wParam carries no device context must not call Paint.
    gauge->Perform(WM_PAINT, 0, 0);
    EXPECT_EQ(gauge->Paints, before);
}

TEST_F(GaugeBaseTest, ATransparentGaugeShowsWhatLiesUnderItAndTheParentsLaterChanges)
{
    // The blue shape covers exactly the gauge's rectangle at (10, 10), so every pixel of the gauge
    // lies over it.
    auto* under = new TShape(Form.get());
    under->SetParent(Form.get());
    under->SetBounds(10, 10, 40, 30);
    under->GetBrush()->SetColor(clBlue);
    under->GetPen()->SetColor(clBlue);
    auto* gauge = Place<TProbeGauge>(10, 10);
    QImage face = Face(gauge);
    EXPECT_TRUE(Is(face, 20, 20, clYellow)) << "opaque: the gauge's colour";
    gauge->SetTransparent(true);
    face = Face(gauge);
    EXPECT_TRUE(Is(face, 20, 20, clBlue)) << "transparent: what lies under it";
    EXPECT_TRUE(Is(face, 1, 1, clRed)) << "with the face drawn over it";
    // The shape changes after the gauge turned transparent. The next face has to show lime, so the
    // background is taken fresh at each paint.
    under->GetBrush()->SetColor(clLime);
    under->GetPen()->SetColor(clLime);
    face = Face(gauge);
    EXPECT_TRUE(Is(face, 20, 20, clLime)) << "a change under the gauge shows at its next paint";
}

TEST_F(GaugeBaseTest, BoundsFollowAutomaticSizingAndRepaintOnlyWhenUnchanged)
{
    auto* gauge = Place<TProbeGauge>();
    Face(gauge);
    // Turning on AutoSize takes the width of 60 from CanAutoSize.
    gauge->SetAutoSize(true);
    EXPECT_EQ(gauge->GetWidth(), 60);
    int before = gauge->Paints;
    // With unchanged bounds, nothing moves and the gauge repaints once; Settle runs before the
    // count is read.
    gauge->UpdateControlBounds();
    guitest::Settle();
    EXPECT_EQ(gauge->Paints, before + 1) << "same bounds: one repaint";
    gauge->NaturalWidth = 80;
    gauge->UpdateControlBounds();
    EXPECT_EQ(gauge->GetWidth(), 80);
    // An alClient gauge keeps the bounds its parent gives it, so UpdateControlBounds only
    // repaints, with no Settle needed.
    gauge->SetAlign(alClient);
    before = gauge->Paints;
    gauge->UpdateControlBounds();
    EXPECT_EQ(gauge->Paints, before + 1) << "an aligned gauge only repaints";
}

TEST_F(GaugeBaseTest, NoticesReachTheirEvents)
{
    auto* gauge = Place<TProbeGauge>();
    int enter = 0, leave = 0, font = 0, text = 0;
    // Each handler counts only notices whose sender is the gauge itself.
    gauge->OnMouseEnter = [&](TObject* s) { enter += s == gauge; };
    gauge->OnMouseLeave = [&](TObject* s) { leave += s == gauge; };
    gauge->OnFontChanged = [&](TObject*) { ++font; };
    gauge->OnTextChanged = [&](TObject*) { ++text; };
    gauge->Perform(CM_MOUSEENTER, 0, 0);
    gauge->Perform(CM_MOUSELEAVE, 0, 0);
    gauge->GetFont()->SetSize(20);
    gauge->SetCaption("x");
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(leave, 1);
    // A size change may report the font more than once, hence at least one.
    EXPECT_GE(font, 1);
    EXPECT_EQ(text, 1);
}

TEST_F(GaugeBaseTest, SharedComponentsTellTheirLinksAndLetGoOfThem)
{
    // The component has no owner; the unique_ptr destroys it at reset.
    auto shared = std::make_unique<TGaugeSharedComponent>(nullptr);
    TGaugeChangeLink a, b;
    std::vector<TObject*> senders;
    a.OnChange = [&](TObject* s) { senders.push_back(s); };
    b.OnChange = [&](TObject* s) { senders.push_back(s); };
    shared->InsertLink(&a);
    shared->InsertLink(&b);
    shared->NotifyClients();
    EXPECT_EQ(senders, (std::vector<TObject*>{shared.get(), shared.get()}));
    TGaugeChangeLink stranger;
    // Removing a link that was never inserted changes nothing.
    shared->RemoveLink(&stranger);
    EXPECT_EQ(shared->LinkCount(), 2);
    {
        // The destructor of gone unregisters it, so the count goes back to 2.
        TGaugeChangeLink gone;
        shared->InsertLink(&gone);
    }
    EXPECT_EQ(shared->LinkCount(), 2) << "a link that goes unregisters itself";
    shared.reset();
    // Destroying the shared component clears the Sender of each link still registered.
    EXPECT_EQ(a.Sender, nullptr);
    EXPECT_EQ(b.Sender, nullptr);
}

} // namespace
