// The scope: where samples land (negative ones inside a range below zero),
// the grid and base line, the channels, pushed and pulled samples and the
// buffer limit.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeScope.h"

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;
using gaugetest::Is;

// Fixture whose helper places a scope with grid animation switched off and the given number of
// channels added.
class GaugeScopeTest : public GaugeTest {
protected:
    TGaugeScope* Scope(int Channels = 1)
    {
        auto* scope = Place<TGaugeScope>();
        scope->SetAnimateGrid(false);
        for (int i = 0; i < Channels; ++i)
            scope->GetChannels()->Add();
        return scope;
    }
};

TEST_F(GaugeScopeTest, SamplesLandAtTheirValueOverTheWholeRange)
{
    auto* scope = Scope();
    EXPECT_EQ(scope->SampleToY(50), 68) << "68.5 rounds to the even 68";
    EXPECT_EQ(scope->SampleToY(0), 136);
    EXPECT_EQ(scope->SampleToY(100), 0);
    scope->SetMinValue(-100);
    // With the range -100 to 100 over 137 rows, -50 lies a quarter of the way up. 137 / 4 = 34.25
    // gives 34 rows, so the row is 137 - 34 - 1 = 102.
    EXPECT_EQ(scope->SampleToY(-50), 137 - 34 - 1);
    EXPECT_EQ(scope->SampleToY(-100), 136);
    EXPECT_EQ(scope->SampleToY(0), 68);
}

TEST_F(GaugeScopeTest, ANegativeSampleIsPlottedInsideTheControl)
{
    auto* scope = Scope();
    scope->SetMinValue(-100);
    scope->GetChannels()->Items(0)->SetColor(clFuchsia);
    // Forty pushes of -50 give channel 0 a flat trace on row 102 near the right edge.
    for (int i = 0; i < 40; ++i)
        scope->SetData(0, -50);
    const QImage face = Face(scope);
    const int y = 137 - 34 - 1;
    EXPECT_TRUE(Is(face, 230, y, clFuchsia));
    EXPECT_TRUE(Is(face, 215, y, clFuchsia));
    EXPECT_FALSE(Is(face, 230, y - 3, clFuchsia));
    // Where the samples run out the trace drops to the base line and ends.
    EXPECT_TRUE(Is(face, 209, (y + scope->BaseLine()) / 2, clFuchsia));
    // Left of x 205 no fuchsia lies on the base line, so the drop where the samples end draws
    // nothing further left.
    for (int x = 0; x < 205; ++x)
        EXPECT_FALSE(Is(face, x, scope->BaseLine(), clFuchsia)) << x;
}

TEST_F(GaugeScopeTest, TheBaseLineAndTheGridStandWhereTheyShould)
{
    auto* scope = Scope(0);
    scope->SetHeight(100);
    // For this empty scope of height 100 the base line is row 49. Horizontal grid lines lie 16
    // rows to either side, and a vertical one stands at x 16 but none at x 8.
    EXPECT_EQ(scope->BaseLine(), 49);
    const QImage face = Face(scope);
    EXPECT_TRUE(Is(face, 5, 49, clLime));
    EXPECT_TRUE(Is(face, 5, 49 - 16, clGreen));
    EXPECT_TRUE(Is(face, 5, 49 + 16, clGreen));
    EXPECT_TRUE(Is(face, 16, 10, clGreen)) << "a vertical grid line";
    EXPECT_FALSE(Is(face, 8, 10, clGreen));
}

TEST_F(GaugeScopeTest, PushedSamplesAreClampedIntoChannelAndRange)
{
    auto* scope = Scope(3);
    // Channel 7 clamps to the last channel, 2, and 500 to the maximum 100. Channel -2 and value -3
    // clamp to channel 0 and value 0.
    scope->SetData(7, 500);
    scope->SetData(-2, -3);
    EXPECT_EQ(scope->GetChannels()->Items(2)->Samples(), (std::deque<int>{100}));
    EXPECT_EQ(scope->GetChannels()->Items(0)->Samples(), (std::deque<int>{0}));
    // AddData gives channel 1 a sample of 0 and channel 2 its second sample, as the size check
    // below shows.
    scope->AddData();
    EXPECT_EQ(scope->GetChannels()->Items(1)->Samples(), (std::deque<int>{0}));
    scope->SetMaxValue(0);
    EXPECT_EQ(scope->GetMaxValue(), 100) << "a maximum not above the minimum is ignored";
    EXPECT_EQ(scope->GetChannels()->Items(2)->Samples().size(), 2u);
    scope->SetMaxValue(200);
    EXPECT_TRUE(scope->GetChannels()->Items(2)->Samples().empty()) << "a new range clears the traces";
}

TEST_F(GaugeScopeTest, EachChannelKeepsItsNewestSamplesUpToTheBufferSize)
{
    auto* scope = Scope(2);
    int asked = 0;
    scope->OnNeedData = [&](TObject*, int Channel, int& Value) { Value = Channel == 0 ? asked++ : 1000; };
    // Each tick asks each channel once: channel 0 gets 0, 1, 2 and so on, and channel 1 always
    // gets 1000. The buffer keeps 999 samples, and front() is the newest, 999 clamped to 100.
    for (int i = 0; i < 1000; ++i)
        scope->TimerEvent(nullptr);
    const std::deque<int>& samples = scope->GetChannels()->Items(0)->Samples();
    ASSERT_EQ(samples.size(), 999u);
    EXPECT_EQ(samples.front(), 100) << "clamped into the range";
    EXPECT_EQ(scope->GetChannels()->Items(1)->Samples().front(), 100);
    scope->SetMaxValue(2000);
    // The new range clears the traces. Five more ticks ask for 1000 to 1004, which now fit, so the
    // newest sample is 1004.
    for (int i = 0; i < 5; ++i)
        scope->TimerEvent(nullptr);
    EXPECT_EQ(scope->GetChannels()->Items(0)->Samples().front(), 1004);
}

TEST_F(GaugeScopeTest, ARunningScopeAsksForDataOnItsTimersTicks)
{
    auto* scope = Scope(2);
    int asked = 0;
    scope->OnNeedData = [&](TObject*, int, int& Value) {
        ++asked;
        Value = 10;
    };
    scope->SetInterval(5);
    scope->SetActive(true);
    EXPECT_TRUE(scope->GetTimer()->GetEnabled());
    // With two channels each asked once per tick, six asks mean at least three timer ticks.
    EXPECT_TRUE(guitest::PumpUntil([&] { return asked >= 6; }));
    scope->SetAutoUpdate(false);
    EXPECT_FALSE(scope->GetTimer()->GetEnabled());
}

TEST_F(GaugeScopeTest, BarTracesStepAndHiddenChannelsAreNotDrawn)
{
    auto* scope = Scope(2);
    scope->GetChannels()->Items(0)->SetColor(clFuchsia);
    scope->GetChannels()->Items(1)->SetColor(clAqua);
    scope->GetChannels()->Items(1)->SetVisible(false);
    scope->GetChannels()->Items(0)->SetStyle(TGaugeChannel::gsBar);
    scope->SetFrequency(10);
    scope->SetData(0, 100);
    scope->SetData(0, 0);
    scope->SetData(1, 50);
    const QImage face = Face(scope);
    EXPECT_EQ(CountColor(face, clAqua), 0);
    // Frequency 10 spaces samples 10 pixels apart, putting the newest at x 245 and the one before
    // at x 235. Channel 1 is hidden, so no aqua shows anywhere.
    EXPECT_TRUE(Is(face, 245, 136, clFuchsia)) << "the newest sample, 0, at the bottom row";
    EXPECT_TRUE(Is(face, 235, 0, clFuchsia)) << "the one before, 100, at the top";
}

} // namespace
