// The diagnostics window itself: its pages and layout, what a showing sets
// up for each printer model class, closing, the keyboard shortcuts, the
// service clock and the command path's guard against a second exchange.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "gauges/GaugeClock.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeThermoMeter.h"
#include "link/PrinterSelection.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <QImage>
#include <QTabBar>

#include <algorithm>

using namespace diagtest;

namespace {

using DiagnosticsWindow = DiagnosticsTest;

TEST_F(DiagnosticsWindow, EveryPageFitsItsControlsAndIsPictured)
{
    TFormDiagnostics* w = Window;
    EXPECT_EQ(w->GetCaption(), u"Diagnostics");
    const std::vector<std::pair<TUniTabSheet*, const char*>> pages = {{w->_TabSheet1, "Service"},
                                                                      {w->_TabSheet6, "Service Report"},
                                                                      {w->_TabSheet2, "Developer"},
                                                                      {w->_TabSheet4, "Mechanical"},
                                                                      {w->_TabSheet5, "     Serial     "},
                                                                      {w->_TabSheet7, "  Oscilloscope  "},
                                                                      {w->_TabSheet3, "Model"},
                                                                      {w->_TabSheet122, "Expert"}};
    ASSERT_EQ(w->PageControlService->PageCount(), int(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        auto [sheet, caption] = pages[i];
        EXPECT_EQ(w->PageControlService->Pages(int(i)), sheet);
        EXPECT_EQ(sheet->GetCaption(), AnsiToWide(caption));
        w->PageControlService->SetActivePage(sheet);
        guitest::Settle();
        guitest::ExpectControlsInsideParents(w, caption);
        Photograph("diagnostics-page-" + std::to_string(i + 1) + ".png");
    }
}

TEST_F(DiagnosticsWindow, AZeltPrinterGetsItsPicturesPanelsAndMarks)
{
    TFormDiagnostics* w = Window;
    const int pictures[] = {0, 5, 10, 5, -1, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->ToolButtonTestFormat[i]->GetImageIndex(), pictures[i]) << i;
    EXPECT_EQ(w->_ToolBarTestFormats->GetImages(), w->_ImageListOrvikTestFormats);
    ASSERT_EQ(w->_ImageListOrvikTestFormats->Count(), 11);
    // The pictures are drawn: dark ink on a white label, nothing where none is.
    auto inked = [](const QImage& picture) {
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qAlpha(picture.pixel(x, y)) > 200 && qGray(picture.pixel(x, y)) < 80;
        return dark;
    };
    for (int index : {0, 5, 10})
        EXPECT_GT(inked(w->_ImageListOrvikTestFormats->Picture(index)), 100) << index;
    EXPECT_EQ(inked(w->_ImageListOrvikTestFormats->Picture(1)), 0);
    for (TControl* shown : std::initializer_list<TControl*>{w->_PanelMerow, w->_PanelPrinthead,
                                                            w->_PanelAToDChannels, w->_PanelVoltage})
        EXPECT_TRUE(shown->GetVisible()) << shown->GetName();
    for (TUniTabSheet* sheet : {w->_TabSheet2, w->_TabSheet3, w->_TabSheet4, w->_TabSheet5})
        EXPECT_TRUE(sheet->GetTabVisible()) << sheet->GetName();
    EXPECT_EQ(w->PageControlService->GetActivePage(), w->_TabSheet1);
    // The model list holds the printer types of the communications window, in order.
    std::vector<AnsiString> types = Communications->PrinterTypeNames();
    ASSERT_EQ(w->_ComboBoxPrinters->GetItems()->GetCount(), int(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(w->_ComboBoxPrinters->GetItems()->Get(int(i)), AnsiToWide(types[i]));
    EXPECT_FALSE(w->SpeedButtonSetModel->GetEnabled());
}

class OtherPrinterWindow : public DiagnosticsTest {
protected:
    OtherPrinterWindow() { ModelClass = 0; }
};

TEST_F(OtherPrinterWindow, ShowingChangesNoGaugeLabelOrPicture)
{
    TFormDiagnostics* w = Window;
    EXPECT_EQ(PrinterModelClass, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->ToolButtonTestFormat[i]->GetImageIndex(), -1) << i;
    w->_gaugeThermoMeter1->GetValue()->SetValue(33);
    w->_gaugeThermoMeter1->GetScale()->SetMax(90);
    w->_LabelPrintTemp->SetCaption(u"33 C");
    w->_LabelSolenoidInDistance->SetCaption(u"4 mm");
    w->Hide();
    w->Show();
    EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetValue()->GetValue(), 33);
    EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetScale()->GetMax(), 90);
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"33 C");
    EXPECT_EQ(w->_LabelSolenoidInDistance->GetCaption(), u"4 mm");
    // Commands still go out; the input panels stay as they were.
    Sim->Set("INTERRUPT_ACTIVITY", "255");
    w->SpeedButtonReadInterruptActivity2->Click();
    EXPECT_EQ(LastBody(), "READ_INTERRUPT_ACTIVITY");
    EXPECT_EQ(qobject_cast<TUniPanel*>(w->FindComponent("_PanelTriggerSignal"))->GetColor(), clMaroon);

    // Another printer of this class: what the printer before read goes.
    AddFavourite("Line 2", PrinterTypeOf(0), "127.0.0.1", std::to_string(Sim->Port()), "5");
    w->Hide();
    ::SelectPrinter(CurrentFavourite = u"Line 2");
    w->Show();
    EXPECT_EQ(w->_LabelPrintTemp->GetCaption(), u"---");
    EXPECT_DOUBLE_EQ(w->_gaugeThermoMeter1->GetValue()->GetValue(), -20);
    EXPECT_NE(w->_LabelSolenoidInDistance->GetCaption(), u"4 mm");
}

TEST_F(DiagnosticsWindow, ClosingStopsReadoutsAndLeavesDiagnosticsModeWhenAsked)
{
    TFormDiagnostics* w = Window;
    // Closing outside diagnostics mode asks nothing and sends nothing.
    w->_TimerAToD->SetEnabled(true);
    w->_TimerBand->SetEnabled(true);
    size_t before = RequestCount();
    w->Close();
    EXPECT_FALSE(w->_TimerAToD->GetEnabled());
    EXPECT_FALSE(w->_TimerBand->GetEnabled());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(RequestCount(), before);

    // Diagnostics mode goes out in its escape form; the printer shows it on its LED.
    w->Show();
    w->SpeedButtonEnterDiagnosticsModeClick(w);
    EXPECT_TRUE(w->DiagnosticsMode);
    EXPECT_EQ(LastBody(), "\x1bR4199");
    EXPECT_EQ(Sim->StateValue("service.diagnostics_mode"), "1");
    EXPECT_EQ(Sim->StateValue("value.LED_STATUS"), "8");
    // "No" keeps the printer in diagnostics mode.
    Answer = IDNO;
    before = RequestCount();
    w->Close();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Printer in diagnostics mode. Exit diagnostics mode?");
    EXPECT_EQ(RequestCount(), before);
    EXPECT_TRUE(w->DiagnosticsMode);
    // "Yes" leaves it.
    Answer = IDYES;
    w->Show();
    w->Close();
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(LastBody(), "\x1bR4100");
    EXPECT_FALSE(w->DiagnosticsMode);
    EXPECT_EQ(Sim->StateValue("service.diagnostics_mode"), "0");
    EXPECT_FALSE(w->GetVisible());
}

TEST_F(DiagnosticsWindow, CtrlAAndCtrlFReachThePrinterOnlyOutsideTextFields)
{
    TFormDiagnostics* w = Window;
    QWidget* pages = WidgetOf(w->PageControlService->Handle());
    w->PageControlService->SetFocus();
    guitest::Settle();
    size_t before = RequestCount();
    guitest::Key(Qt::Key_A, Qt::ControlModifier, QString(), pages);
    ASSERT_TRUE(Sim->WaitForRequests(before + 1));
    EXPECT_EQ(LastBody(), "SET_AUTOPRINT 1");
    EXPECT_EQ(Sim->StateValue("value.AUTOPRINT"), "1");
    guitest::Key(Qt::Key_F, Qt::ControlModifier, QString(), pages);
    ASSERT_TRUE(Sim->WaitForRequests(before + 2));
    EXPECT_EQ(LastBody(), "REQUEST_PRINT");
    // Without Ctrl, nothing.
    before = RequestCount();
    guitest::Key(Qt::Key_A, Qt::NoModifier, "a", pages);
    guitest::Key(Qt::Key_F, Qt::ShiftModifier, "F", pages);
    // In a text field Ctrl+A selects all and Ctrl+F is the field's own.
    w->PageControlService->SetActivePage(w->_TabSheet5);
    w->LabeledEditMessage1->SetFocus();
    guitest::Settle();
    guitest::Key(Qt::Key_A, Qt::ControlModifier, QString(), WidgetOf(w->LabeledEditMessage1->Handle()));
    guitest::Key(Qt::Key_F, Qt::ControlModifier, QString(), WidgetOf(w->LabeledEditMessage1->Handle()));
    guitest::Settle();
    EXPECT_EQ(RequestCount(), before);
    Boxes.erase(
        std::remove_if(Boxes.begin(), Boxes.end(),
                       [](const std::string& box) { return box.find("NO LABEL") != std::string::npos; }),
        Boxes.end());
    EXPECT_TRUE(Boxes.empty());
}

// A quick Ctrl+F: its four key events come within milliseconds, Ctrl's
// release before F's. The press carries Ctrl and counts. A key held down
// (the keyboard repeats its press) prints once.
TEST_F(DiagnosticsWindow, AQuickCtrlFWhoseCtrlComesUpFirstStillPrintsOnce)
{
    TFormDiagnostics* w = Window;
    QWidget* pages = WidgetOf(w->PageControlService->Handle());
    w->PageControlService->SetFocus();
    guitest::Settle();
    auto send = [pages](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeated = false) {
        QKeyEvent event(type, key, modifiers, QString(), repeated);
        QApplication::sendEvent(pages, &event);
    };
    // Ctrl down, the key down, Ctrl up, the key up.
    auto quick = [&](int key) {
        send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        send(QEvent::KeyPress, key, Qt::ControlModifier);
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        send(QEvent::KeyRelease, key, Qt::NoModifier);
    };
    const size_t before = RequestCount();
    quick(Qt::Key_F);
    ASSERT_TRUE(Sim->WaitForRequests(before + 1));
    EXPECT_EQ(LastBody(), "REQUEST_PRINT");
    quick(Qt::Key_A);
    ASSERT_TRUE(Sim->WaitForRequests(before + 2));
    EXPECT_EQ(LastBody(), "SET_AUTOPRINT 1");

    // Held down: the first press prints, its repeats do not. Ctrl+A after
    // them is the next the printer hears.
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        send(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, true);
    send(QEvent::KeyRelease, Qt::Key_F, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    ASSERT_TRUE(Sim->WaitForRequests(before + 4));
    EXPECT_EQ(BodiesSince(before + 2), (std::vector<std::string>{"REQUEST_PRINT", "SET_AUTOPRINT 1"}));
}

// The status line says the last message of the page shown: a page's message
// does not follow the user to another page, and comes back with its page. A
// read-out that repeats while another page shows keeps its message for its
// own page.
TEST_F(DiagnosticsWindow, EachPageKeepsItsOwnMessageOnTheStatusLine)
{
    TFormDiagnostics* w = Window;
    QTabBar* tabs = WidgetOf(w->PageControlService->Handle())->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Its tab clicked, as the user chooses a page.
    auto choosePage = [&](TUniTabSheet* page) {
        int tab = 0;
        while (tab < tabs->count() && tabs->tabText(tab) != WideToQString(page->GetCaption()))
            ++tab;
        ASSERT_LT(tab, tabs->count()) << page->GetName();
        guitest::Click(tabs, tabs->tabRect(tab).center());
        guitest::Settle();
        ASSERT_EQ(w->PageControlService->GetActivePage(), page);
    };
    auto status = [w] { return WideToAnsi(w->_StatusBarDiagnostics->GetSimpleText()); };

    choosePage(w->_TabSheet1);
    w->SpeedButtonServiceData->Click();
    const std::string service = status();
    ASSERT_EQ(service.rfind("Sent READ_PRINTS_DONE", 0), 0u) << service;
    choosePage(w->_TabSheet3);
    EXPECT_EQ(status(), "");
    w->SpeedButtonReadModel->Click();
    const std::string model = status();
    ASSERT_EQ(model.rfind("Sent READ_MODEL", 0), 0u) << model;
    choosePage(w->_TabSheet1);
    EXPECT_EQ(status(), service);

    // The A-to-D read-out's turn comes while the Model page shows.
    choosePage(w->_TabSheet3);
    w->_TimerAToD->OnTimer(w->_TimerAToD);
    EXPECT_EQ(LastBody(), "READ_PRINTHEAD_TYPE\r\nREAD_A_TO_D");
    EXPECT_EQ(status(), model);
    choosePage(w->_TabSheet1);
    EXPECT_EQ(status().rfind("Sent READ_PRINTHEAD_TYPE", 0), 0u) << status();
}

TEST_F(DiagnosticsWindow, TheServiceClockStartsAndStops)
{
    TFormDiagnostics* w = Window;
    EXPECT_FALSE(w->_GaugeClock1->GetActive());
    EXPECT_EQ(w->_GaugeClock1->GetClockType(), TGaugeClock::ctElapsed);
    EXPECT_TRUE(w->_GaugeClock1->GetShowSeconds());
    w->SpeedButtonStartStopClock->Click();
    EXPECT_TRUE(w->_GaugeClock1->GetActive());
    ASSERT_TRUE(guitest::PumpUntil([w] { return w->_GaugeClock1->GetSeconds() >= 1; }));
    w->SpeedButtonStartStopClock->Click();
    EXPECT_FALSE(w->_GaugeClock1->GetActive());
}

TEST_F(DiagnosticsWindow, NoSecondExchangeStartsWhileTheLinkShowsAMessage)
{
    TFormDiagnostics* w = Window;
    Sim->Misbehave("times=1 * error PRINTER BUSY");
    bool inside = false;
    size_t during = 0;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        Boxes.push_back(WideToAnsi(request.Text));
        inside = w->ExchangeRunning();
        // A user clicks another test while the message is up.
        const size_t before = RequestCount();
        w->SpeedButtonHeadSolenoid->Click();
        w->SpeedButtonAToD->Click();
        during = RequestCount() - before;
        return IDOK;
    });
    w->SpeedButtonTestLEDs->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("PRINTER BUSY"), std::string::npos) << Boxes[0];
    EXPECT_TRUE(inside);
    EXPECT_EQ(during, 0u);
    EXPECT_FALSE(w->ExchangeRunning());
    // Once the message is gone the buttons work again.
    w->SpeedButtonHeadSolenoid->Click();
    EXPECT_EQ(LastBody(), "TEST_HEAD_SOLENOID");
}

} // namespace
