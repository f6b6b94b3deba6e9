#pragma once
// The application object the drawing tests need (fonts, palette); made once,
// by whichever test asks first.
#include <QApplication>

namespace graphicstest {

inline void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace graphicstest
