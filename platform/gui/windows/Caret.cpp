/*
 * One process-wide CaretState, reached through Caret(), holds the owner window, size, position,
 * show count and blink phase. A single QTimer, made on first use, flips the phase and asks for a
 * repaint of the caret's rectangle. Nothing here draws directly: every change requests a repaint
 * of the caret's cells. The owner's paint then calls PaintCaret, which XORs the rectangle while
 * CaretVisibleNow holds.
 */
#include "platform/gui/windows/Caret.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

struct CaretState {
    HWND Owner = nullptr;
    int Width = 0;
    int Height = 0;
    TPoint Pos{0, 0};
    int ShowCount = 0;
    bool PhaseOn = true;
    // This is the time in milliseconds between phase flips, so a full on-off blink takes twice as
    // long.
    UINT BlinkTime = 530;
    QTimer* Timer = nullptr;
};

CaretState& Caret()
{
    // The function-local static is built on first use.
    static CaretState state;
    return state;
}

// Repaints the caret's cells of its window.
void UpdateCaretArea()
{
    CaretState& c = Caret();
    TWindowObject* w = c.Owner ? WindowFromHandle(c.Owner) : nullptr;
    if (!w)
        return;
    // The client widget is preferred when the window has one.
    QWidget* target = w->Client ? w->Client.data() : w->Widget.data();
    if (target)
        target->update(QRect(c.Pos.X, c.Pos.Y, std::max(c.Width, 1), std::max(c.Height, 1)));
}

void Restart()
{
    CaretState& c = Caret();
    if (!c.Timer) {
        c.Timer = new QTimer();
        QObject::connect(c.Timer, &QTimer::timeout, [] {
            Caret().PhaseOn = !Caret().PhaseOn;
            UpdateCaretArea();
        });
    }
    // Restarting shows the caret at once, so after a move it appears immediately instead of
    // mid-blink.
    c.PhaseOn = true;
    c.Timer->start(int(c.BlinkTime));
}

} // namespace

BOOL CreateCaret(HWND Wnd, void*, int Width, int Height)
{
    if (!WindowFromHandle(Wnd))
        return false;
    // Any caret already held by another window is erased and stopped first.
    DestroyCaret();
    CaretState& c = Caret();
    c.Owner = Wnd;
    c.Width = std::max(Width, 1);
    c.Height = std::max(Height, 1);
    c.Pos = {0, 0};
    c.ShowCount = 0;
    return true;
}

BOOL DestroyCaret()
{
    CaretState& c = Caret();
    if (!c.Owner)
        return false;
    // The old cells are repainted while Owner still names the window, so that window erases the
    // caret.
    UpdateCaretArea();
    c.Owner = nullptr;
    c.ShowCount = 0;
    if (c.Timer)
        c.Timer->stop();
    return true;
}

BOOL SetCaretPos(int X, int Y)
{
    CaretState& c = Caret();
    if (!c.Owner)
        return false;
    // The caret is erased at the old place, then requested again at the new one below.
    UpdateCaretArea();
    c.Pos = {X, Y};
    if (c.ShowCount > 0)
        Restart();
    UpdateCaretArea();
    return true;
}

BOOL GetCaretPos(TPoint* Point)
{
    if (!Caret().Owner || !Point)
        return false;
    *Point = Caret().Pos;
    return true;
}

BOOL ShowCaret(HWND Wnd)
{
    CaretState& c = Caret();
    if (!c.Owner || (Wnd && Wnd != c.Owner))
        return false;
    // Only the first show starts the blink. After Show, Show, Hide the count is 1 and the caret
    // still shows.
    if (++c.ShowCount == 1) {
        Restart();
        UpdateCaretArea();
    }
    return true;
}

BOOL HideCaret(HWND Wnd)
{
    CaretState& c = Caret();
    if (!c.Owner || (Wnd && Wnd != c.Owner))
        return false;
    // Only the hide that takes the count from 1 to 0 stops the timer and erases the caret.
    if (c.ShowCount-- == 1) {
        if (c.Timer)
            c.Timer->stop();
        UpdateCaretArea();
    }
    return true;
}

UINT GetCaretBlinkTime()
{
    return Caret().BlinkTime;
}

BOOL SetCaretBlinkTime(UINT Milliseconds)
{
    // The floor is 50 ms; the new time takes effect at the next Restart.
    Caret().BlinkTime = std::max<UINT>(Milliseconds, 50);
    return true;
}

HWND CaretOwner()
{
    return Caret().Owner;
}

bool CaretVisibleNow()
{
    const CaretState& c = Caret();
    return c.Owner && c.ShowCount > 0 && c.PhaseOn;
}

void PaintCaret(HWND Wnd, QPainter& Painter)
{
    const CaretState& c = Caret();
    if (Wnd != c.Owner || !CaretVisibleNow())
        return;
    Painter.save();
    // XOR with white inverts the pixels underneath; in the off phase nothing is drawn, and the
    // repaint restores them.
    Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Painter.fillRect(QRect(c.Pos.X, c.Pos.Y, c.Width, c.Height), Qt::white);
    Painter.restore();
}
