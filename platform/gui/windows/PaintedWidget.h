#pragma once
// The Qt widget of a window that paints itself: its paint event asks the
// window procedure to paint what is invalid (WM_PAINT) into the window's
// backing image and then shows that image. Drawing done outside a paint
// event lands in the same image, so it stays until something paints over it.
#include "platform/gui/windows/WindowObject.h"

#include <QWidget>

class TPaintedWidget : public QWidget {
    Q_OBJECT
public:
    TPaintedWidget(HWND Window, QWidget* Parent);

    HWND Window;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// A child window with a non-client frame (a client edge, a border): the outer
// widget draws the frame, the inner one is the client area.
class TFramedWidget : public QWidget {
    Q_OBJECT
public:
    TFramedWidget(HWND Window, QWidget* Parent);

    HWND Window;
    TPaintedWidget* Inner;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
};

// The default widget of a class without one: a painted surface inside a
// frame that holds its border and scroll bars.
QWidget* CreatePaintedWidget(TWindowObject* Window, QWidget* ParentWidget);
QWidget* CreateFramedWidget(TWindowObject* Window, QWidget* ParentWidget);
