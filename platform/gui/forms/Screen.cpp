/*
 * Maps the class library's cursor codes to Qt cursors, reports screen sizes and work areas, lists
 * installed fonts and keeps the list of open forms with the active and focused form and active
 * control. A busy cursor set through SetCursor becomes the application's override cursor. While
 * that cursor is not crDefault, an application-wide event filter tracks modal windows, and the
 * override is lifted while any of them is shown. ApplyCursor alone pushes, changes or pops that
 * override, and CursorOverridden keeps the pushes and pops paired.
 */
#include "platform/gui/forms/Screen.h"

#include "platform/gui/forms/Form.h"
#include "platform/os/Fonts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QCursor CursorToQt(TCursor Cursor)
{
    switch (Cursor) {
    case crNone:
        return QCursor(Qt::BlankCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag:
        return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crHSplit:
        return QCursor(Qt::SplitHCursor);
    case crVSplit:
        return QCursor(Qt::SplitVCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHelp:
        return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        break;
    }
    // Other positive codes come from Screen's table, which gives an arrow for an unset code.
    // GetCursors calls back here only for codes of zero or below, which never reach the table, so
    // the two cannot loop.
    if (Cursor > 0 && Screen)
        return Screen->GetCursors(Cursor);
    return QCursor(Qt::ArrowCursor);
}

// Watches, while the cursor is not crDefault, for modal windows coming and going.
class TScreen::TModalWatch : public QObject {
public:
    explicit TModalWatch(TScreen* Owner) : Owner(Owner) {}

    // Installed on the whole application, so it sees every event. Returning false lets each event
    // still reach its target.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && Watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(Watched);
            // Only a modal top-level window counts when shown, but any top-level window's hide is
            // passed on, since ModalGone removes only windows it tracks.
            if (window->isWindow() && type == QEvent::Show && window->isModal())
                Owner->ModalShown(window);
            else if (window->isWindow() && type == QEvent::Hide)
                Owner->ModalGone(window);
        }
        return false;
    }

private:
    TScreen* Owner;
};

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

// The watch goes first so that no event reaches this object while it is being destroyed. The
// override is popped only if this object pushed it.
TScreen::~TScreen()
{
    Watch.reset();
    if (CursorOverridden && qApp)
        QGuiApplication::restoreOverrideCursor();
    delete FontList;
}

void TScreen::SetCursor(TCursor Value)
{
    if (Value == Cursor)
        return;
    Cursor = Value;
    // Back at crDefault, ApplyCursor removes the watch, which could then no longer see these
    // windows hide, so they are forgotten here.
    if (Cursor == crDefault)
        ModalWindows.clear();
    ApplyCursor();
}

void TScreen::ModalShown(QWidget* Window)
{
    // A repeated Show of a window already tracked does not add it twice.
    for (const QPointer<QWidget>& open : ModalWindows)
        if (open == Window)
            return;
    ModalWindows.emplace_back(Window);
    ApplyCursor();
}

void TScreen::ModalGone(QWidget* Window)
{
    // Also drops entries whose widget was destroyed, which QPointer has set to null.
    std::erase_if(ModalWindows, [Window](const QPointer<QWidget>& open) { return !open || open == Window; });
    ApplyCursor();
}

void TScreen::ApplyCursor()
{
    if (!qApp)
        return;
    const bool busy = Cursor != crDefault;
    if (busy && !Watch) {
        Watch = std::make_unique<TModalWatch>(this);
        qApp->installEventFilter(Watch.get());
    } else if (!busy) {
        Watch.reset();
    }
    // Drops windows that were destroyed or hidden without a Hide event that the filter saw.
    std::erase_if(ModalWindows, [](const QPointer<QWidget>& open) { return !open || !open->isVisible(); });
    // With crHourGlass and one modal dialog open, shown is false, so the override is popped and
    // the dialog gets a normal cursor. Once the dialog hides, the list is empty and the hourglass
    // is pushed again.
    const bool shown = busy && ModalWindows.empty();
    // Changing replaces the top override instead of stacking another, so this object never holds
    // more than one.
    if (shown && CursorOverridden) {
        QGuiApplication::changeOverrideCursor(CursorToQt(Cursor));
    } else if (shown) {
        QGuiApplication::setOverrideCursor(CursorToQt(Cursor));
        CursorOverridden = true;
    } else if (CursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        CursorOverridden = false;
    }
}

QCursor TScreen::GetCursors(int Index) const
{
    auto it = CursorTable.find(Index);
    if (it != CursorTable.end())
        return it->second;
    // A table entry wins even over a built-in code. An unset code of zero or below goes through
    // the mapping, and an unset positive one gives an arrow.
    return Index <= 0 ? CursorToQt(Index) : QCursor(Qt::ArrowCursor);
}

void TScreen::SetCursors(int Index, const QCursor& Cursor)
{
    CursorTable[Index] = Cursor;
}

TCustomForm* TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FormList[size_t(Index)];
}

int TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

// Shrinks the rectangle to fit the area, each side at least 1, then slides it inside. With an area
// 0..1920 wide, Left 1800 and Width 400, left becomes clamp(1800, 0, 1520) = 1520, giving
// 1520..1920.
TRect KeepWithinArea(long long Left, long long Top, long long Width, long long Height, const TRect& Area)
{
    const long long areaWidth = std::max(Area.Right - Area.Left, 1);
    const long long areaHeight = std::max(Area.Bottom - Area.Top, 1);
    const long long width = std::clamp(Width, 1LL, areaWidth);
    const long long height = std::clamp(Height, 1LL, areaHeight);
    const long long left = std::clamp(Left, (long long)Area.Left, Area.Left + areaWidth - width);
    const long long top = std::clamp(Top, (long long)Area.Top, Area.Top + areaHeight - height);
    return TRect(int(left), int(top), int(left + width), int(top + height));
}

// Takes the screen holding the rectangle's centre, which is clamped into int. It falls back to the
// primary screen, then to the system-metric screen size. The result is the available geometry,
// with Right and Bottom one past the last pixel.
TRect ScreenAreaFor(long long Left, long long Top, long long Width, long long Height)
{
    const QPoint centre(int(std::clamp(Left + Width / 2, (long long)INT_MIN, (long long)INT_MAX)),
                        int(std::clamp(Top + Height / 2, (long long)INT_MIN, (long long)INT_MAX)));
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const QRect area = screen->availableGeometry();
    return TRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

TStrings* TScreen::Fonts()
{
    // Built and sorted on the first call and kept until destruction, so fonts installed later are
    // not listed.
    if (!FontList) {
        auto* list = new TStringList;
        for (const std::string& family : InstalledFontFamilies())
            list->Add(family);
        list->Sort();
        FontList = list;
    }
    return FontList;
}

void TScreen::AddForm(TCustomForm* Form)
{
    if (std::find(FormList.begin(), FormList.end(), Form) == FormList.end())
        FormList.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    // Clears every reference to the form. With no active form left, the active control is cleared
    // too, even one outside the form.
    std::erase(FormList, Form);
    if (FActiveForm == Form)
        FActiveForm = nullptr;
    if (FActiveControl && Form->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedForm == Form)
        FFocusedForm = nullptr;
    if (FActiveForm == nullptr)
        FActiveControl = nullptr;
}

// Clears the active control when it is the control going away, so the screen no longer refers to
// it.
void TScreen::ControlDestroyed(TControl* Control)
{
    if (FActiveControl == Control)
        FActiveControl = nullptr;
}
