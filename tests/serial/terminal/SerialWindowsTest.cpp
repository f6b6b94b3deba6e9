// The serial library's other windows: the port selection dialog and the
// status lights with their controller, on a fake port.
#include "../SerialTestSupport.h"

#include "serial/SioExceptions.h"
#include "serial/SioSelCom.h"
#include "serial/SioStatLt.h"

#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"

#include <gtest/gtest.h>

using namespace serialtest;

namespace {

// Two pseudo-terminals are mapped to COM7 and COM4; the form has to list both, with COM4 first,
// and select row 0.
TEST(ComSelectForm, ListsPresentPortsInOrderAndSelectsTheFirst)
{
    Application->Initialize();
    PtyPair a, b;
    SetCommPortDevicePath("COM7", a.SlavePath);
    SetCommPortDevicePath("COM4", b.SlavePath);
    // Neither 0 nor 51 counts as available, while the mapped COM4 does.
    EXPECT_FALSE(IsPortAvailable(0));
    EXPECT_FALSE(IsPortAvailable(51));
    EXPECT_TRUE(IsPortAvailable(4));
    TComSelectForm form(nullptr);
    EXPECT_EQ(form.GetCaption(), "Select Port");
    std::vector<std::string> listed;
    for (int i = 0; i < form.PortsComboBox->GetItems()->GetCount(); ++i)
        listed.push_back(form.PortsComboBox->GetItems()->Get(i));
    auto four = std::find(listed.begin(), listed.end(), "COM4");
    auto seven = std::find(listed.begin(), listed.end(), "COM7");
    ASSERT_NE(four, listed.end());
    ASSERT_NE(seven, listed.end());
    // Comparing iterators into the same vector checks list order.
    EXPECT_LT(four, seven);
    EXPECT_EQ(form.PortsComboBox->GetItemIndex(), 0);
    // Other ports may be listed as well, so the selection is compared with whatever came first.
    EXPECT_EQ(form.SelectedCom(), listed.front());
    // Choosing COM7's row makes SelectedComNum read 7 from its name.
    form.PortsComboBox->SetItemIndex(int(seven - listed.begin()));
    EXPECT_EQ(form.SelectedComNum(), 7);
    EXPECT_TRUE(form.OkBtn->GetEnabled());
    SetCommPortDevicePath("COM7", "");
    SetCommPortDevicePath("COM4", "");
}

TEST(ComSelectForm, PortsBeyondNineAndPortsInUse)
{
    Application->Initialize();
    PtyPair free, held;
    SetCommPortDevicePath("COM12", free.SlavePath);
    SetCommPortDevicePath("COM50", held.SlavePath);
    // listed builds a new form on each call, so each list reflects the ShowPortsInUse setting at
    // that moment.
    auto listed = [] {
        TComSelectForm form(nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < form.PortsComboBox->GetItems()->GetCount(); ++i)
            names.push_back(form.PortsComboBox->GetItems()->Get(i));
        return names;
    };
    auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Another program holds COM50: it shows only while ports in use are shown.
    DWORD error = 0;
    // holder keeps COM50's device open until it is reset.
    std::unique_ptr<TSerialDevice> holder = OpenTermiosDevice(held.SlavePath, error);
    ASSERT_TRUE(holder);
    std::vector<std::string> names = listed();
    EXPECT_TRUE(has(names, "COM12"));
    EXPECT_TRUE(has(names, "COM50"));
    EXPECT_TRUE(IsPortAvailable(50));
    // With ShowPortsInUse off, the held COM50 drops out of the list and IsPortAvailable reports it
    // unavailable; releasing the holder makes it available again.
    ShowPortsInUse = false;
    names = listed();
    EXPECT_TRUE(has(names, "COM12"));
    EXPECT_FALSE(has(names, "COM50"));
    EXPECT_FALSE(IsPortAvailable(50));
    holder.reset();
    EXPECT_TRUE(IsPortAvailable(50));
    // ShowPortsInUse is global, so it is turned back on before the rest of the test.
    ShowPortsInUse = true;
    TComSelectForm form(nullptr);
    form.PortsComboBox->SetItemIndex(form.PortsComboBox->GetItems()->IndexOf("COM12"));
    EXPECT_EQ(form.SelectedComNum(), 12);
    SetCommPortDevicePath("COM12", "");
    SetCommPortDevicePath("COM50", "");
}

// The port, the controller and the three lights are created with Form as their owner and kept as
// raw pointers; Device is declared first, so it outlives them.
class StatusLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        // CTS and RLSD start on and DSR off, which is why CTS and DCD are lit after open while RXD
        // is not.
        Device.Line->Modem = MS_CTS_ON | MS_RLSD_ON;
        Form = std::make_unique<TForm>(nullptr);
        Port = new TSioComPort(Form.get());
        Port->SetComNumber(5);
        // The controller is given no port; it finds the port on the same form, as GetComPort
        // shows.
        Controller = new TSioSLController(Form.get());
        for (TSioStatusLight** l : {&CTS, &DCD, &RXD}) {
            *l = new TSioStatusLight(Form.get());
            (*l)->SetParent(Form.get());
        }
        Controller->Lights().CTSLight = CTS;
        Controller->Lights().DCDLight = DCD;
        Controller->Lights().RXDLight = RXD;
        Form->Show();
    }
    FakePort Device{5};
    std::unique_ptr<TForm> Form;
    TSioComPort* Port = nullptr;
    TSioSLController* Controller = nullptr;
    TSioStatusLight *CTS = nullptr, *DCD = nullptr, *RXD = nullptr;
};

TEST_F(StatusLightTest, TheControllerFindsItsPortAndWaitsForItToOpen)
{
    EXPECT_EQ(Controller->GetComPort(), Port);
    // A request to monitor while the port is closed is ignored; the open callback below asks
    // again.
    Controller->SetMonitoring(true);
    EXPECT_FALSE(Controller->GetMonitoring());
    // The user callback runs with opening true when the port opens, and then turns monitoring on.
    Port->RegisterUserCallback(Controller, [this](TSioCustomComPort*, bool opening) {
        if (opening)
            Controller->SetMonitoring(true);
    });
    Port->SetOpen(true);
    EXPECT_TRUE(Controller->GetMonitoring());
    EXPECT_TRUE(CTS->GetLit());
    EXPECT_TRUE(DCD->GetLit());
    EXPECT_FALSE(RXD->GetLit());
}

TEST_F(StatusLightTest, LinesAndDataDriveTheLightsAndStoppingRestoresTheEvents)
{
    int earlier = 0;
    // A data handler set before monitoring keeps working: the controller takes over the data event
    // but still calls it, and puts it back when monitoring stops.
    Port->SetOnTriggerAvail([&](TSioCustomComPort*, uint16_t) { ++earlier; });
    Port->SetOpen(true);
    Controller->SetMonitoring(true);
    Device.Line->SetModem(MS_CTS_ON, false);
    ASSERT_TRUE(PumpUntil([&] { return !CTS->GetLit(); }));
    Device.Line->Send("data");
    ASSERT_TRUE(PumpUntil([&] { return RXD->GetLit(); }));
    EXPECT_EQ(earlier, 1) << "the replaced handler still runs";
    // The light stays while bytes wait (over a few of its ticks), and goes
    // out a tick after they are read.
    Pump(std::chrono::milliseconds(200));
    EXPECT_TRUE(RXD->GetLit());
    char buffer[4];
    Port->GetBlock(buffer, 4);
    ASSERT_TRUE(PumpUntil([&] { return !RXD->GetLit(); }));
    Controller->SetMonitoring(false);
    // Stopping monitoring turns the lights off at once.
    EXPECT_FALSE(CTS->GetLit());
    Device.Line->Send("more");
    // After monitoring stops, data still reaches the earlier handler while RXD stays dark.
    ASSERT_TRUE(PumpUntil([&] { return earlier == 2; }));
    EXPECT_FALSE(RXD->GetLit());
}

TEST_F(StatusLightTest, MonitoringWithoutAPortRefuses)
{
    TSioSLController lonely(nullptr);
    // With no port to find on its owner, turning monitoring on throws EPortNotAssigned.
    EXPECT_THROW(lonely.SetMonitoring(true), EPortNotAssigned);
}

TEST(StatusLight, GlyphSizeAndRepaints)
{
    Application->Initialize();
    auto form = std::make_unique<TForm>(nullptr);
    auto* light = new TSioStatusLight(form.get());
    light->SetParent(form.get());
    form->Show();
    // A light is 13 wide by default; once a glyph is set, SetBounds only moves it and keeps it at
    // 13 by 13.
    EXPECT_EQ(light->GetWidth(), 13);
    TBitmap glyph;
    glyph.SetSize(26, 13);
    light->SetGlyph(&glyph);
    EXPECT_TRUE(light->HasGlyph());
    light->SetBounds(5, 6, 40, 40);
    EXPECT_EQ(light->GetWidth(), 13);
    EXPECT_EQ(light->GetHeight(), 13);
    EXPECT_EQ(light->GetLeft(), 5);
    light->SetGlyph(nullptr);
    Settle();
    int painted = light->PaintCount;
    // Settle lets pending paints run before PaintCount is read: changing the lit colour of an
    // unlit light adds no paint, while lighting it does.
    light->SetLitColor(clBlue);
    Settle();
    EXPECT_EQ(light->PaintCount, painted);
    light->SetLit(true);
    Settle();
    EXPECT_GT(light->PaintCount, painted);
}

} // namespace
