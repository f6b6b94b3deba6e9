#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnimo");

    QMainWindow window;
    window.setWindowTitle("Varnimo");
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
