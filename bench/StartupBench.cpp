// Start-up of the label editor: the main window and every long-lived window
// created in the program's order, the main window shown and painted for the
// first time (its first-show sequence included), then everything freed
// again (deferred deletions too, so no iteration pays for the windows of the
// ones before); against a bare
// Qt main window with a menu bar, a tool bar and a status bar shown and
// painted the same way. The ratio is what the program's own start costs over
// the toolkit's.
#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "app/dialogs/ObjectDialogs.h"
#include "link/PrinterLink.h"
#include "link/admin/FormCommunications.h"
#include "link/admin/FormFavourites.h"
#include "link/admin/FormSecurity.h"
#include "link/admin/PrinterCommands.h"
#include "diagnostics/FormLEDHelp.h"
#include "gauges/RegisterGauges.h"
#include "label/FormDither.h"
#include "platform/gui/forms/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
#include <filesystem>

namespace {

// Sees the first paint event of any widget.
class TPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return QObject::eventFilter(watched, event);
    }
    void WaitForPaint()
    {
        while (!Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Painted = false;
    }
    bool Painted = false;
};

TPaintWatch* Watch = nullptr;

void BareQtMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto* window = new QMainWindow;
        window->menuBar()->addMenu("&File")->addAction("E&xit");
        window->addToolBar("Main")->addAction("New");
        window->statusBar()->addWidget(new QLabel("X,Y"));
        window->resize(1100, 700);
        Watch->Painted = false;
        window->show();
        Watch->WaitForPaint();
        delete window;
        QCoreApplication::processEvents();
    }
}

// Frees a long-lived window and forgets it.
template <class T> void Free(T*& form)
{
    delete form;
    form = nullptr;
}

void VarnimoMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        // As the program's entry makes them.
        Application->CreateForm(FormMain);
        CreateObjectDialogs(Application);
        Application->CreateForm(FormAbout);
        InstallPrinterCommands(Application, FormMain, FormMain);
        Application->CreateForm(FormLEDHelp);
        Application->CreateForm(FormDither);
        Watch->Painted = false;
        FormMain->Show();
        Watch->WaitForPaint();
        Free(FormDither);
        Free(FormLEDHelp);
        PrinterLink.Controls = nullptr;
        Free(FormSecurity);
        Free(FormFavourites);
        Free(FormCommunications);
        Free(FormAbout);
        Free(FormVariableText);
        Free(FormSizeShape);
        Free(FormPreferences);
        Free(FormLabelData);
        Free(FormBarcode);
        Free(FormTextPreview);
        delete FormMain;
        Application->MainForm = nullptr;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The program's files go to a folder of the run's own.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "varnimo-startup-bench";
    std::filesystem::create_directories(root);
    for (const char* name : {"VARNIMO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        setenv(name, (root / name).c_str(), 1);
    Application->Initialize(argc, argv);
    RegisterGaugeClasses();
    TPaintWatch watch;
    Watch = &watch;
    qApp->installEventFilter(&watch);
    benchmark::RegisterBenchmark("Startup/BareQtMainWindow", BareQtMainWindow)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/VarnimoMainWindow", VarnimoMainWindow)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qApp->removeEventFilter(&watch);
    std::filesystem::remove_all(root);
    return 0;
}
