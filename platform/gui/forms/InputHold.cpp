#include "platform/gui/forms/InputHold.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/windows/WindowObject.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// What is marked, for as long as it lives.
using TMarks = std::vector<QPointer<TWinControl>>;
TMarks FormsTakingInput, ControlsTakingClicks;

void Mark(TMarks& marks, TWinControl* control)
{
    marks.erase(std::remove(marks.begin(), marks.end(), nullptr), marks.end());
    if (control && std::find(marks.begin(), marks.end(), control) == marks.end())
        marks.emplace_back(control);
}

// The widgets of what is marked now (a window made again has a new one).
std::vector<QWidget*> WidgetsOf(const TMarks& marks)
{
    std::vector<QWidget*> widgets;
    for (const QPointer<TWinControl>& control : marks)
        if (control && control->HandleAllocated())
            if (QWidget* widget = WidgetOf(control->WindowHandle()))
                widgets.push_back(widget);
    return widgets;
}

bool Contains(const std::vector<QWidget*>& widgets, const QWidget* widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

QWidget* TopLevelWidgetOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

// Sees the user's input before the application routes it (a filter installed
// later runs first).
class TInputHold::TFilter : public QObject {
public:
    explicit TFilter(std::function<void()> escape) : Escape(std::move(escape)) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!event->spontaneous() || !IsUserInput(event->type()))
            return false;
        QWidget* widget = qobject_cast<QWidget*>(receiver);
        // The window system hands input to a window first, then to its widgets.
        if (auto* window = qobject_cast<QWindow*>(receiver))
            widget = TopLevelWidgetOf(window);
        if (!widget)
            return true;
        QWidget* window = widget->window();
        // A box that came up during the hold must be answerable: the wait
        // ends only after it closes.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != ModalAtStart && window == modal)
            return false;
        for (QWidget* form : WidgetsOf(FormsTakingInput))
            if (form->window() == window)
                return false;
        // Escape anywhere else is the user giving up the wait.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (Escape)
                Escape();
            return true;
        }
        return !TakesClicks(receiver, widget, event);
    }

private:
    // A marked control under the pointer of a mouse event takes it; a
    // release goes where its press went.
    bool TakesClicks(QObject* receiver, QWidget* widget, QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        if (type == QEvent::MouseButtonRelease && PressTaken) {
            if (qobject_cast<QWidget*>(receiver))
                PressTaken = false;
            return true;
        }
        QWidget* under = widget;
        if (qobject_cast<QWindow*>(receiver)) {
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            under = widget->childAt(widget->mapFromGlobal(global.toPoint()));
        }
        const std::vector<QWidget*> marked = WidgetsOf(ControlsTakingClicks);
        for (; under; under = under->isWindow() ? nullptr : under->parentWidget())
            if (Contains(marked, under)) {
                if (type == QEvent::MouseButtonPress && !qobject_cast<QWindow*>(receiver))
                    PressTaken = true;
                return true;
            }
        return false;
    }

    std::function<void()> Escape;
    // The modal window that was up when the hold began, whose input waits too.
    QWidget* ModalAtStart = QApplication::activeModalWidget();
    bool PressTaken = false;
};

TInputHold::TInputHold(std::function<void()> Escape)
{
    // Without windows there is no input to hold back.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    Filter = std::make_unique<TFilter>(std::move(Escape));
    QCoreApplication::instance()->installEventFilter(Filter.get());
}

TInputHold::~TInputHold() = default;

void TInputHold::LetInputThrough(TCustomForm* Form)
{
    Mark(FormsTakingInput, Form);
}

void TInputHold::LetClicksThrough(TWinControl* Control)
{
    Mark(ControlsTakingClicks, Control);
}
