// Start-up of the label editor: the main window and every long-lived window
// created, the main window shown and painted for the first time (its
// first-show sequence included), then everything freed again; against a bare
// Qt main window with a menu bar, a tool bar and a status bar shown and
// painted the same way. The ratio is what the program's own start costs over
// the toolkit's.
#include "app/FormMain.h"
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

void VarnimoMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Application->CreateForm(FormMain);
        Application->CreateForm(FormLEDHelp);
        Application->CreateForm(FormDither);
        Watch->Painted = false;
        FormMain->Show();
        Watch->WaitForPaint();
        delete FormDither;
        delete FormLEDHelp;
        delete FormMain;
        FormDither = nullptr;
        FormLEDHelp = nullptr;
        Application->MainForm = nullptr;
        QCoreApplication::processEvents();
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
