#pragma once
// TScreen: what the program knows about the screen and its forms: the
// global cursor, the table of cursors, the list of forms, the active form
// and control, screen size and resolution, installed fonts.
#include "platform/gui/controls/Control.h"

#include <QCursor>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class TCustomForm;
class TWinControl;
class TStrings;

class TScreen : public TComponent {
    Q_OBJECT
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // The cursor shown everywhere while it is not crDefault, except while a
    // modal window (a message box, a dialog) that came up meanwhile is open:
    // the program then waits for the user, and shows the normal cursor until
    // that window goes.
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor Value);
    // The cursor table: the class library's standard ones and those the
    // program adds (an index it picks, e.g. a hand cursor).
    QCursor GetCursors(int Index) const;
    void SetCursors(int Index, const QCursor& Cursor);

    int FormCount() const { return int(FormList.size()); }
    TCustomForm* Forms(int Index) const;
    // The form that has (or last had) the focus, and its focused control.
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    TCustomForm* FocusedForm() const { return FFocusedForm; }

    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }
    // Font families installed on the system, sorted.
    TStrings* Fonts();

    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void ControlDestroyed(TControl* Control);

private:
    friend class TCustomForm;
    friend class TApplication;
    class TModalWatch;
    // Puts the cursor in force on the screen.
    void ApplyCursor();
    void ModalShown(QWidget* Window);
    void ModalGone(QWidget* Window);
    TCursor Cursor = crDefault;
    // Modal windows shown while the cursor was not crDefault, still open.
    std::vector<QPointer<QWidget>> ModalWindows;
    std::unique_ptr<TModalWatch> Watch;
    bool CursorOverridden = false;
    std::map<int, QCursor> CursorTable;
    std::vector<TCustomForm*> FormList;
    TCustomForm* FActiveForm = nullptr;
    TCustomForm* FFocusedForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TStrings* FontList = nullptr;
};

// A window's place and size, kept within an area: no wider or taller than
// the area, at least 1 by 1, and moved so that it lies wholly inside. Any
// stored numbers are taken (a width of 2147483647, a negative height, a
// place far off every screen) without overflow.
TRect KeepWithinArea(long long Left, long long Top, long long Width, long long Height, const TRect& Area);

// The area windows may take on the screen a window with these bounds opens
// on: the screen holding its centre, else the primary screen, without the
// desktop's panels.
TRect ScreenAreaFor(long long Left, long long Top, long long Width, long long Height);

// The one screen object, made with the application object.
extern TScreen* Screen;

// The Qt cursor for a cursor of the class library.
QCursor CursorToQt(TCursor Cursor);
