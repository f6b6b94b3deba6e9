// Every gauge reads its settings from a layout and writes them back: the
// showcase form read, written, read again and written again gives the same
// text, and the values arrive where they belong.
#include "tests/gauges/GaugeShowcaseLayout.h"
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeClock.h"
#include "gauges/GaugeLights.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeNavigator.h"
#include "gauges/GaugeScope.h"
#include "platform/rtl/LayoutText.h"

namespace {

using gaugetest::GaugeTest;

class TLayoutForm : public TForm {
public:
    TLayoutForm(TComponent* AOwner, const std::string& Text) : TForm(AOwner)
    {
        // Properties arrive in layout order, so csReadingState is set and alignment is held off
        // until every property has been read.
        ControlState |= csReadingState;
        DisableAlign();
        ReadComponentLayoutText(Text, this);
        ControlState &= ~unsigned(csReadingState);
        EnableAlign();
    }
};

class GaugeLayoutTest : public GaugeTest {};

TEST_F(GaugeLayoutTest, TheShowcaseFormRoundTripsThroughItsLayout)
{
    TLayoutForm first(nullptr, gaugetest::GaugeShowcaseLayout);
    const std::string written = WriteComponentLayoutText(&first);
    TLayoutForm second(nullptr, written);
    // The second write must match the first, so the written layout is stable; the showcase source
    // itself is not compared.
    EXPECT_EQ(WriteComponentLayoutText(&second), written);

    // FindComponent is only checked for null on this first lookup; the later casts assume the
    // showcase contains each named gauge.
    auto* line = static_cast<TGaugeLineMeter*>(second.FindComponent("LineMeterVolts"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetScale()->GetMax(), 150);
    EXPECT_EQ(line->GetValue()->GetShape(), voLine);
    EXPECT_EQ(line->GetCaption(), "Volts");
    auto* scope = static_cast<TGaugeScope*>(second.FindComponent("ScopeSignal"));
    ASSERT_EQ(scope->GetChannels()->Count(), 2);
    EXPECT_EQ(scope->GetChannels()->Items(1)->GetStyle(), TGaugeChannel::gsBar);
    EXPECT_EQ(scope->GetMinValue(), -100);
    auto* lights = static_cast<TGaugeLights*>(second.FindComponent("LightsLine"));
    EXPECT_EQ(lights->GetLedState(), TGaugeLights::lsGreen | TGaugeLights::lsRed);
    auto* nav = static_cast<TGaugeNavigator*>(second.FindComponent("NavigatorNumbers"));
    EXPECT_EQ(nav->GetEnabledButtons(), AllGaugeButtons & ~ButtonSetOf(btStop));
    EXPECT_TRUE(nav->GetNumeric());
    auto* clock = static_cast<TGaugeClock*>(second.FindComponent("GaugeClockTest"));
    EXPECT_EQ(clock->GetClockType(), TGaugeClock::ctCustom);
    EXPECT_EQ(clock->GetSeconds(), 56);
    EXPECT_EQ(clock->GetPalette()->GetHigh(), clRed);
}

TEST_F(GaugeLayoutTest, ValuesThatMatchAFreshGaugeAreLeftOutAndOthersWritten)
{
    auto* clock = Place<TGaugeClock>();
    clock->SetName("ClockA");
    // A fresh clock's Threaded value equals its default and is not written; once changed to False
    // it is.
    EXPECT_EQ(WriteComponentLayoutText(clock).find("Threaded"), std::string::npos);
    clock->SetThreaded(false);
    clock->SetShowSeconds(true);
    const std::string text = WriteComponentLayoutText(clock);
    EXPECT_NE(text.find("Threaded = False"), std::string::npos) << text;
    EXPECT_NE(text.find("ShowSeconds = True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Version"), std::string::npos) << "the version is never stored";
}

} // namespace
