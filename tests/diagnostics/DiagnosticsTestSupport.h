#pragma once
// What the diagnostics window tests share: the printer windows as the
// program wires them (admin test support), a simulated Zelt printer selected
// as the current printer over TCP, the diagnostics window made and shown,
// message boxes answered and recorded, and the printer's last request.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "diagnostics/FormDiagnostics.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/windows/WindowObject.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/PrinterSim.h"

#include <QImage>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace diagtest {

// A whole file's bytes ("" when there is none).
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A key pressed and released on a control, as its events reach the program.
inline void PressKey(TWinControl* control, WORD key, TShiftState shift = 0)
{
    if (control->OnKeyDown)
        control->OnKeyDown(control, key, shift);
    if (control->OnKeyUp)
        control->OnKeyUp(control, key, shift);
}

class DiagnosticsTest : public admintest::PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        // Boxes are recorded; questions are answered with `Answer`. A box may
        // stay up for `BoxMs`, its event loop running meanwhile, as while a
        // user reads it.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(WideToAnsi(request.Text));
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoxMs);
            while (std::chrono::steady_clock::now() < until) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const UINT buttons = request.Flags & 0xF;
            return request.Kind == TMessageBoxRequest::MessageBoxKind &&
                           (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                       ? Answer
                       : IDOK;
        });
        // File dialogs take the next of FileAnswers; an empty one is a cancel.
        SetCommonDialogAnswerer([this](TCommonDialog* dialog) {
            auto* open = dynamic_cast<TOpenDialog*>(dialog);
            if (!open || FileAnswers.empty())
                return false;
            const std::string answer = FileAnswers.front();
            FileAnswers.pop_front();
            if (answer.empty())
                return false;
            open->UserChose({answer}, 1);
            return true;
        });
        Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(ModelClass));
        AddFavourite("Bench", PrinterTypeOf(ModelClass), "127.0.0.1", std::to_string(Sim->Port()), "5");
        ::SelectPrinter(CurrentFavourite = u"Bench");
        // Made as the program makes it, but never the main form: closing it
        // must not end the test program.
        FormDiagnostics = new TFormDiagnostics(Application);
        FormDiagnostics->AfterConstruction();
        Window = FormDiagnostics;
        Window->Show();
        guitest::Settle();
        DiagnosticsReply.clear();
    }
    void TearDown() override
    {
        Window->Hide();
        SetCommonDialogAnswerer({});
        delete FormDiagnostics;
        FormDiagnostics = nullptr;
        Sim.reset();
        PrinterWindowsTest::TearDown();
    }

    // The window as the user sees it now, into the test output folder.
    void Photograph(const std::string& file) const
    {
        guitest::Settle();
        WidgetOf(Window->Handle())
            ->grab()
            .toImage()
            .save(QString::fromStdString((testsupport::TestOutput() / file).string()));
    }

    static const char* PrinterTypeOf(int modelClass)
    {
        return modelClass == 1 ? "Zelt 64e" : modelClass == 0 ? "Brellam 28e" : "Brellam TT53";
    }

    // The body of the printer's last request ("" when it received none).
    std::string LastBody() const
    {
        std::vector<testsupport::SimRequest> requests = Sim->Requests();
        return requests.empty() ? std::string() : requests.back().Body;
    }
    size_t RequestCount() const { return Sim->Requests().size(); }

    // The bodies of the printer's requests from `from` on.
    std::vector<std::string> BodiesSince(size_t from) const
    {
        std::vector<std::string> bodies;
        const std::vector<testsupport::SimRequest> requests = Sim->Requests();
        for (size_t i = from; i < requests.size(); ++i)
            bodies.push_back(requests[i].Body);
        return bodies;
    }

    int ModelClass = 1;
    int Answer = IDYES;
    std::deque<std::string> FileAnswers;
    int BoxMs = 0;
    TFormDiagnostics* Window = nullptr;
    std::unique_ptr<testsupport::PrinterSim> Sim;
};

} // namespace diagtest
