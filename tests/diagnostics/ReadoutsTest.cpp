// The analogue read-outs against the printer simulator: temperatures, air
// pressure and head voltage on the gauges, the printhead set-up, the board
// voltages, and the continuous read-outs that stop with one message when the
// printer stops answering or answers nonsense.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeThermoMeter.h"
#include "link/KeywordCrc.h"
#include "link/PrinterFraming.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/forms/Timer.h"
#include "platform/rtl/ShownText.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/EventPump.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QImage>

using namespace diagtest;

namespace {

using Readouts = DiagnosticsTest;

// What the read-out timer's turns are: an absence is watched over two of them.
constexpr std::chrono::milliseconds ReadoutTurn{1500};

TEST_F(Readouts, AToDValuesOnTheGauges)
{
    TFormDiagnostics* w = Window;
    const struct {
        const char* Head;
        const char* Board;
        const char* Air;
        const char* Volts;
        const char* HeadShown;
        TColor HeadAfter, HeadBefore;
        const char* BoardShown;
        TColor BoardAfter;
        const char* AirShown;
        int Needle;
        const char* VoltsShown;
    } cases[] = {
        {"35.2", "31.5", "5.5", "24.96", "35.2 C", clGreen, clLime, "31.5 C", clGreen, "5.5 bar", 24, "25 v"},
        {"60", "59.9", "4.25", "24", "60 C", clMaroon, clRed, "59.9 C", clGreen, "4.3 bar", 24, "24 v"},
        {"59.94", "60.0", "8", "29.99", "59.9 C", clGreen, clLime, "60 C", clMaroon, "8 bar", 29, "30 v"},
        {"-5.25", "70.5", "0.5", "12.5", "-5.3 C", clGreen, clLime, "70.5 C", clMaroon, ".5 bar", 12,
         "12.5 v"},
    };
    bool first = true;
    double headLowest = 0, boardLowest = 0;
    for (const auto& c : cases) {
        Sim->Set("PRINTHEAD_TEMPERATURE", c.Head);
        Sim->Set("BOARD_TEMPERATURE", c.Board);
        Sim->Set("AIR_PRESSURE", c.Air);
        Sim->Set("HEAD_VOLTAGE", c.Volts);
        w->SpeedButtonAToD->Click();
        EXPECT_EQ(LastBody(), "READ_PRINTHEAD_TYPE\r\nREAD_A_TO_D");
        EXPECT_EQ(WideToAnsi(w->_LabelPrintTemp->GetCaption()), c.HeadShown) << c.Head;
        EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetValue()->GetValue(), std::stod(c.Head));
        EXPECT_EQ(w->_gaugeThermoMeter1->GetColorAfter(), c.HeadAfter) << c.Head;
        EXPECT_EQ(w->_gaugeThermoMeter1->GetColorBefore(), c.HeadBefore) << c.Head;
        EXPECT_EQ(WideToAnsi(w->_LabelBoardTemp->GetCaption()), c.BoardShown) << c.Board;
        EXPECT_EQ(w->_gaugeThermoMeter2->GetColorAfter(), c.BoardAfter) << c.Board;
        EXPECT_EQ(WideToAnsi(w->_LabelAirPressure->GetCaption()), c.AirShown) << c.Air;
        EXPECT_DOUBLE_EQ(w->_gaugeLineMeter1->GetValue()->GetValue(), std::stod(c.Air));
        EXPECT_EQ(w->_GaugeMeter1->GetPosition(), c.Needle) << c.Volts;
        EXPECT_EQ(WideToAnsi(w->_LabelMeter->GetCaption()), c.VoltsShown) << c.Volts;
        EXPECT_EQ(w->_GaugeMeter1->GetMaxValue(), 30);
        // The lowest marks start at the first reading after the window
        // showed (not at the -20 of the showing) and follow it down.
        headLowest = first ? std::stod(c.Head) : std::min(headLowest, std::stod(c.Head));
        boardLowest = first ? std::stod(c.Board) : std::min(boardLowest, std::stod(c.Board));
        EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetPeakMin()->GetValue(), headLowest) << c.Head;
        EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter2->GetPeakMin()->GetValue(), boardLowest) << c.Board;
        first = false;
    }
    EXPECT_TRUE(Boxes.empty());

    // A sensor that is missing: the head thermometer stays, the board's moves on.
    Sim->Set("PRINTHEAD_TEMPERATURE", "DISCONNECTED SENSOR 1");
    Sim->Set("BOARD_TEMPERATURE", "40");
    w->SpeedButtonAToD->Click();
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"Missing");
    EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetValue()->GetValue(), -5.25);
    EXPECT_EQ(w->_LabelBoardTemp->GetCaption(), u"40 C");

    // An ink head: the meter spans 45 volts and the head temperature is left alone.
    Sim->Set("PRINTHEAD_TYPE", "1");
    Sim->Set("PRINTHEAD_TEMPERATURE", "20");
    Sim->Set("HEAD_VOLTAGE", "41.2");
    w->SpeedButtonAToD->Click();
    EXPECT_EQ(w->_GaugeMeter1->GetMaxValue(), 45);
    EXPECT_EQ(w->_GaugeMeter1->GetPosition(), 41);
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"Missing");
    EXPECT_TRUE(Boxes.empty());

    // Showing the window again starts from the marks and "---".
    w->Hide();
    w->Show();
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"---");
    EXPECT_EQ(w->_LabelBoardTemp->GetCaption(), u"---");
    EXPECT_EQ(w->_LabelSolenoidInDistance->GetCaption(), u"-- mm");
    for (TGaugeThermoMeter* thermometer : {w->_gaugeThermoMeter1, w->_gaugeThermoMeter2}) {
        EXPECT_DOUBLE_EQ(thermometer->GetValue()->GetValue(), -20);
        EXPECT_DOUBLE_EQ(thermometer->GetPeakMin()->GetValue(), -20);
        EXPECT_DOUBLE_EQ(thermometer->GetPeakMax()->GetValue(), -20);
        EXPECT_DOUBLE_EQ(thermometer->GetScale()->GetMin(), -10);
        EXPECT_DOUBLE_EQ(thermometer->GetScale()->GetMax(), 70);
        EXPECT_EQ(thermometer->GetColorAfter(), clWhite) << "no column before the next reading";
    }
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter1->GetScale()->GetMax(), 8);
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter1->GetRegion2()->GetFromValue(), 4);
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter1->GetRegion2()->GetToValue(), 6);
    // The head voltage starts afresh with them.
    EXPECT_EQ(w->_GaugeMeter1->GetPosition(), 0);
    EXPECT_EQ(w->_GaugeMeter1->GetMaxValue(), 30);
    EXPECT_EQ(w->_LabelMeter->GetCaption(), u"00.0 v");
}

// The read-outs write their numbers as the language's locale does, the
// head voltage before a reading as well as the temperatures after one.
TEST_F(Readouts, EveryReadOutWritesNumbersInTheLanguagesForm)
{
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } back;
    TFormDiagnostics* w = Window;
    ChangeLanguage("GERMAN");
    w->Hide();
    w->Show();
    EXPECT_EQ(w->_LabelMeter->GetCaption(), u"00,0 v");
    Sim->Set("BOARD_TEMPERATURE", "34.3");
    Sim->Set("HEAD_VOLTAGE", "24.2");
    w->SpeedButtonAToD->Click();
    EXPECT_EQ(w->_LabelBoardTemp->GetCaption(), u"34,3 C");
    EXPECT_EQ(w->_LabelMeter->GetCaption(), u"24,2 v");
    w->Hide();
    w->Show();
    EXPECT_EQ(w->_LabelMeter->GetCaption(), u"00,0 v");
    ChangeLanguage("ENGLISH");
    w->Hide();
    w->Show();
    EXPECT_EQ(w->_LabelMeter->GetCaption(), u"00.0 v");
    EXPECT_TRUE(Boxes.empty());
}

// The window shown for another printer shows nothing the printer before
// read: no head voltage, no temperature, no printhead set-up, counter or
// model; nor beside the box of a printer that does not answer (on the
// link's own clock).
TEST_F(Readouts, AnotherPrinterShowsNoReadingOfThePrinterBefore)
{
    TFormDiagnostics* w = Window;
    const std::vector<TUniLabel*> labels = {w->_LabelMeter, w->_LabelPrintTemp,   w->_LabelBoardTemp,
                                            w->_Label123,   w->_Label183,         w->_Label17,
                                            w->_Label295,   w->_LabelPrintCycles, w->_LabelServiceTimes,
                                            w->_LabelLow,   w->_LabelHigh,        w->_LabelInkUsage};
    std::vector<WideString> unread;
    for (TUniLabel* label : labels)
        unread.push_back(label->GetCaption());
    const double bandUnread = w->_gaugeLineMeter10->GetValue()->GetValue();
    const double headUnread = w->_gaugeThermoMeter1->GetValue()->GetValue();

    Sim->Set("HEAD_VOLTAGE", "24.2");
    Sim->Set("PRINTHEAD_TEMPERATURE", "35");
    Sim->Set("RAW_VALUE", "29");
    w->SpeedButtonAToD->Click();
    w->SpeedButtonPrintheadType->Click();
    w->SpeedButtonServiceData->Click();
    w->_UniSpeedButton11->Click();
    Sim->Set("PIXELS_IN_LABEL", "777");
    w->SpeedButtonInkUsage->Click();
    Sim->Set("MODEL", "2");
    w->SpeedButtonReadModel->Click();
    ASSERT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(w->_GaugeMeter1->GetPosition(), 24);
    ASSERT_EQ(w->_LabelMeter->GetCaption(), u"24.2 v");
    ASSERT_EQ(w->_ComboBoxPrinters->GetItemIndex(), 1);
    for (size_t i = 0; i < labels.size(); ++i)
        ASSERT_NE(labels[i]->GetCaption(), unread[i]) << labels[i]->GetName() << " read nothing";

    testsupport::PrinterSim silent(testsupport::PrinterSimOptions::ForClass(1).WithRule("* noreply"));
    AddFavourite("Silent", "Zelt 64e", "127.0.0.1", std::to_string(silent.Port()), "5");
    w->Hide();
    ::SelectPrinter(CurrentFavourite = u"Silent");
    TFakeClock clock(1000000);
    PrinterLink.SetPoll(linktest::FakeTimePoll(clock));
    struct TRealWaitAgain {
        ~TRealWaitAgain() { PrinterLink.SetPoll(SystemPoll); }
    } realWaitAgain;
    PrinterLink.NetworkTimeout = 5000;
    w->Show();
    auto expectNothingRead = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i]->GetCaption(), unread[i]) << labels[i]->GetName();
        EXPECT_EQ(w->_GaugeMeter1->GetPosition(), 0);
        EXPECT_EQ(w->_GaugeMeter1->GetMaxValue(), 30);
        EXPECT_DOUBLE_EQ(w->_gaugeLineMeter10->GetValue()->GetValue(), bandUnread);
        EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetValue()->GetValue(), headUnread);
        EXPECT_EQ(w->_ComboBoxPrinters->GetItemIndex(), -1);
        EXPECT_FALSE(w->SpeedButtonSetModel->GetEnabled());
    };
    expectNothingRead("shown for the other printer");
    w->SpeedButtonAToD->Click();
    ASSERT_TRUE(silent.WaitForRequests(1));
    EXPECT_EQ(Boxes, std::vector<std::string>{"Printer did not respond"});
    expectNothingRead("beside the box of the printer that does not answer");
}

// How many pixels of the thermometer's tube, from its Max end down to its
// Min end, show the colour.
int TubePixels(TGaugeThermoMeter* thermometer, TColor colour)
{
    thermometer->Repaint();
    const QImage face = thermometer->GetBitmapImage()->ToImage();
    const QRgb wanted = ToQColor(TColor(ColorToRGB(colour))).rgb() | 0xFF000000u;
    const int x = thermometer->TubeCentre(), offset = thermometer->GetScale()->GetOffset();
    int n = 0;
    for (int y = offset; y < thermometer->GetHeight() - offset; ++y)
        n += (face.pixel(x, y) | 0xFF000000u) == wanted;
    return n;
}

int TubeLength(TGaugeThermoMeter* thermometer)
{
    return thermometer->GetHeight() - 2 * thermometer->GetScale()->GetOffset();
}

TEST_F(Readouts, BeforeAReadingAndBelowTheScaleTheThermometersShowNoColumn)
{
    TFormDiagnostics* w = Window;
    Photograph("diagnostics-thermometers-unread.png");
    for (TGaugeThermoMeter* thermometer : {w->_gaugeThermoMeter1, w->_gaugeThermoMeter2}) {
        EXPECT_EQ(TubePixels(thermometer, clGreen), 0) << thermometer->GetName();
        EXPECT_EQ(TubePixels(thermometer, clLime), 0) << thermometer->GetName();
        EXPECT_GE(TubePixels(thermometer, clWhite), TubeLength(thermometer) - 2) << thermometer->GetName();
    }
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"---");
    EXPECT_EQ(w->_LabelBoardTemp->GetCaption(), u"---");

    // A reading below the scale shows its value but no column; one above it
    // a full column.
    Sim->Set("PRINTHEAD_TEMPERATURE", "-15");
    Sim->Set("BOARD_TEMPERATURE", "85");
    w->SpeedButtonAToD->Click();
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"-15 C");
    EXPECT_EQ(TubePixels(w->_gaugeThermoMeter1, clLime), 0);
    EXPECT_EQ(TubePixels(w->_gaugeThermoMeter1, clGreen), 0);
    EXPECT_GE(TubePixels(w->_gaugeThermoMeter1, clWhite), TubeLength(w->_gaugeThermoMeter1) - 2);
    EXPECT_EQ(w->_LabelBoardTemp->GetCaption(), u"85 C");
    EXPECT_GE(TubePixels(w->_gaugeThermoMeter2, clRed), TubeLength(w->_gaugeThermoMeter2) - 2);
    EXPECT_EQ(TubePixels(w->_gaugeThermoMeter2, clMaroon), 0);

    // Inside the scale the column rises to the value, the tube above it dark.
    Sim->Set("PRINTHEAD_TEMPERATURE", "30");
    w->SpeedButtonAToD->Click();
    const int lime = TubePixels(w->_gaugeThermoMeter1, clLime),
              green = TubePixels(w->_gaugeThermoMeter1, clGreen);
    EXPECT_NEAR(double(lime) / (lime + green), 0.5, 0.05);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(Readouts, ContinuousReadingsStopWithOneMessageWhenThePrinterStopsAnswering)
{
    TFormDiagnostics* w = Window;
    w->CheckBoxReadAToD->SetCheckedState(true);
    Sim->Set("HEAD_VOLTAGE", "11");
    w->SpeedButtonAToD->Click();
    EXPECT_TRUE(w->_TimerAToD->GetEnabled());
    EXPECT_EQ(w->_GaugeMeter1->GetPosition(), 11);
    // The gauges follow the printer at every turn.
    Sim->Set("HEAD_VOLTAGE", "17");
    ASSERT_TRUE(guitest::PumpUntil([w] { return w->_GaugeMeter1->GetPosition() == 17; }));

    // The printer goes silent; its message stays up for three turns of the
    // timer, during which no further reading starts.
    BoxMs = 4500;
    Sim->Misbehave("READ_* noreply");
    const size_t before = RequestCount();
    ASSERT_TRUE(guitest::PumpUntil([this] { return !Boxes.empty(); }));
    ASSERT_TRUE(guitest::PumpUntil([w] { return !w->_TimerAToD->GetEnabled(); }));
    EXPECT_TRUE(testsupport::PumpNotWithin([&] { return Boxes.size() > 1 || RequestCount() > before + 1; },
                                           "a second box or another reading", 2 * ReadoutTurn));
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(RequestCount(), before + 1);
    EXPECT_FALSE(w->CheckBoxReadAToD->IsChecked());
    EXPECT_EQ(w->_GaugeMeter1->GetPosition(), 17);
}

TEST_F(Readouts, ContinuousReadingsStopWithOneMessageOnAValueThatIsNoNumber)
{
    TFormDiagnostics* w = Window;
    w->CheckBoxReadAToD->SetCheckedState(true);
    w->SpeedButtonAToD->Click();
    ASSERT_TRUE(w->_TimerAToD->GetEnabled());
    Sim->Set("BOARD_TEMPERATURE", "DISCONNECTED");
    Sim->Set("HEAD_VOLTAGE", "3");
    BoxMs = 3500;
    ASSERT_TRUE(guitest::PumpUntil([this] { return !Boxes.empty(); }));
    const size_t requests = RequestCount();
    ASSERT_TRUE(guitest::PumpUntil([w] { return !w->_TimerAToD->GetEnabled(); }));
    EXPECT_TRUE(testsupport::PumpNotWithin([&] { return Boxes.size() > 1 || RequestCount() > requests; },
                                           "a second box or another reading", 2 * ReadoutTurn));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The printer's reading of the board temperature \"DISCONNECTED\" is not a number.");
    EXPECT_EQ(RequestCount(), requests);
    EXPECT_FALSE(w->_TimerAToD->GetEnabled());
    // Nothing of the bad reply was shown.
    EXPECT_NE(w->_GaugeMeter1->GetPosition(), 3);
}

TEST_F(Readouts, PrintheadSetUpAndBoardVoltages)
{
    TFormDiagnostics* w = Window;
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter10->GetScale()->GetMax(), 50);
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter10->GetRegion1()->GetToValue(), 10);
    EXPECT_DOUBLE_EQ(w->_gaugeLineMeter10->GetRegion3()->GetFromValue(), 40);
    const std::tuple<const char*, const char*, double> setups[] = {{"29", "Cable Tight", 29},
                                                                   {"30", "-", 30},
                                                                   {"75", "-", 25},
                                                                   {"-7", "Cable Tight", -7},
                                                                   {"100", "-", 0}};
    for (auto [raw, cable, gauge] : setups) {
        Sim->Set("RAW_VALUE", raw);
        w->SpeedButtonPrintheadType->Click();
        // The exact bytes on the wire: the frame's length and check value
        // count the CR LF the command ends in.
        const std::string command = "READ_PRINTHEAD_SETUP\r\n";
        const uint32_t check = KeywordCrcBitwise(command);
        const std::string frame = "^R" + std::string(1, FrameTypeCharacter(command)) + "CS0000022" + command +
                                  char((check >> 8) & 0xFF) + char(check & 0xFF);
        ASSERT_FALSE(Sim->Requests().empty());
        EXPECT_EQ(Sim->Requests().back().Raw, frame);
        EXPECT_EQ(Sim->Requests().back().Status, "ok");
        EXPECT_EQ(WideToAnsi(w->_Label183->GetCaption()), raw);
        EXPECT_EQ(WideToAnsi(w->_Label295->GetCaption()), cable) << raw;
        EXPECT_DOUBLE_EQ(w->_gaugeLineMeter10->GetValue()->GetValue(), gauge) << raw;
    }
    EXPECT_EQ(w->_Label123->GetCaption(), u"2");
    EXPECT_EQ(w->_Label17->GetCaption(), u"ZH53-300");
    EXPECT_EQ(w->PrintheadSetupBusy, 0);

    // Continuous: a reading every 1.5 seconds until the box is unchecked.
    w->CheckBoxReadPrintheadSetup->SetCheckedState(true);
    w->SpeedButtonPrintheadType->Click();
    Sim->Set("RAW_VALUE", "12");
    ASSERT_TRUE(guitest::PumpUntil([w] { return w->_Label183->GetCaption() == u"12"; }));
    w->CheckBoxReadPrintheadSetup->SetCheckedState(false);
    // The turn then due sees the box cleared and stops the timer.
    EXPECT_TRUE(guitest::PumpUntil([w] { return !w->_TimerBand->GetEnabled(); }));

    // Board voltages as the printer holds them after stage 2.
    w->_EditLowVoltage->SetText(u"99");
    w->_EditHighVoltage->SetText(u"121");
    w->_UniSpeedButton4->Click();
    w->_UniSpeedButton11->Click();
    EXPECT_EQ(w->_LabelLow->GetCaption(), u"99");
    EXPECT_EQ(w->_LabelHigh->GetCaption(), u"121");
    EXPECT_TRUE(Boxes.empty());
}

// Read-outs whose values would set a terminal's title, ring its bell, show a
// password or fill the window: every caption and box shows them by the one
// rule (escaped, masked, cut).
TEST_F(Readouts, HostileValuesAreShownByTheRule)
{
    TFormDiagnostics* w = Window;
    const std::string hostile = "\\e]0;owned\\x07 PASSWORD=hunter2";
    const std::string escaped = "\\x1B]0;owned\\x07 PASSWORD=*******";
    const std::string long4000(4000, '9');
    auto expectShown = [](const WideString& text, size_t room, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_LE(text.size(), room) << text.size();
        for (char16_t c : text)
            ASSERT_FALSE(c < 0x20 || c == 0x7F) << "a raw control character " << int(c);
        EXPECT_EQ(text.find(u"hunter2"), WideString::npos);
    };

    // The printhead set-up: band and type as captions.
    Sim->Set("BAND", hostile);
    Sim->Set("TYPE", "ZH53" + long4000);
    Sim->Set("RAW_VALUE", "30");
    w->SpeedButtonPrintheadType->Click();
    EXPECT_EQ(WideToAnsi(w->_Label123->GetCaption()), escaped);
    EXPECT_EQ(w->_Label17->GetCaption(), u"ZH53" + std::u16string(ShownTextLimit - 4, u'9') + u"\u2026");
    EXPECT_TRUE(Boxes.empty());

    // A raw value that is no number: its caption and its box. (A read reply
    // holds at most 4096 bytes: one long value at a time.)
    Sim->Set("TYPE", "ZH53");
    Sim->Set("RAW_VALUE", hostile + long4000);
    w->SpeedButtonPrintheadType->Click();
    EXPECT_EQ(WideToAnsi(w->_Label183->GetCaption()).substr(0, escaped.size()), escaped);
    expectShown(w->_Label183->GetCaption(), ShownTextLimit + 1, "raw value");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(escaped), std::string::npos) << Boxes[0];
    expectShown(AnsiToWide(Boxes[0]), ShownTextLimit + 100, "raw value box");
    Boxes.clear();

    // Board voltages as captions.
    Sim->Set("LOW_VOLTAGE", hostile);
    Sim->Set("HIGH_VOLTAGE", long4000);
    w->_UniSpeedButton11->Click();
    EXPECT_EQ(WideToAnsi(w->_LabelLow->GetCaption()), escaped);
    EXPECT_EQ(w->_LabelHigh->GetCaption(), std::u16string(ShownTextLimit, u'9') + u"\u2026");

    // An A-to-D reading that is no number: the box.
    Sim->Set("BOARD_TEMPERATURE", hostile + std::string(3900, '9'));
    w->SpeedButtonAToD->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("The printer's reading of the board temperature \"" + escaped), std::string::npos)
        << Boxes[0];
    expectShown(AnsiToWide(Boxes[0]), ShownTextLimit + 100, "A-to-D box");
}

} // namespace
