// The baseline of a start as a user waits for it: a bare Qt program with a
// main window, a menu bar, a tool bar and a status bar, shown and painted.
// The start-up benchmark starts it with the first-paint exit loaded, as it
// starts the program itself.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("E&xit");
    window.addToolBar("Main")->addAction("New");
    window.statusBar()->addWidget(new QLabel("X,Y"));
    window.resize(1100, 700);
    window.show();
    return app.exec();
}
