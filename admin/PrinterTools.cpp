/*
 * Makes the five printer tool windows and shows them. CreatePrinterToolWindows makes only those
 * whose global pointer is still null. Each Show function hands that pointer to OnDemand, shows the
 * window modally and then repaints the active label. The user manager and send-files commands also
 * repaint before showing.
 */
#include "admin/PrinterTools.h"

#include "admin/FormFontManagement.h"
#include "admin/FormMultiLabel.h"
#include "admin/FormPostview.h"
#include "admin/FormSendFiles.h"
#include "admin/FormUser.h"
#include "admin/PrinterCommands.h"
#include "label/MainWindowServices.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/forms/Form.h"

namespace {

// The pointer is taken by reference so the global itself is set. A window already made is left
// alone, so calling CreatePrinterToolWindows twice makes no second window.
template <class TWindow> void Create(TWindow*& window, TComponent* owner)
{
    if (!window)
        window = new TWindow(owner);
}

// Shows a window modally between two repaints of the active label, whose
// area the window covered; the window is made when first shown.
template <class TWindow> void ShowBetweenRepaints(TWindow*& window, bool repaintBefore)
{
    // Only ShowUserManager and ShowSendFiles pass true and so repaint both before and after.
    if (repaintBefore)
        PrinterCommandHost()->RepaintActiveLabel();
    OnDemand(window)->ShowModal();
    PrinterCommandHost()->RepaintActiveLabel();
}

} // namespace

void CreatePrinterToolWindows(TComponent* owner)
{
    Create(FormPostview, owner);
    Create(FormFontManagement, owner);
    Create(FormUser, owner);
    Create(FormSendFiles, owner);
    Create(FormMultiLabel, owner);
}

void ShowPostview()
{
    ShowBetweenRepaints(FormPostview, false);
}

void ShowFontManagement()
{
    // The trace scope lasts for the whole modal show and ends when the function returns.
    TTraceScope trace("Download Font");
    ShowBetweenRepaints(FormFontManagement, false);
}

void ShowUserManager()
{
    TTraceScope trace("User");
    ShowBetweenRepaints(FormUser, true);
}

void ShowSendFiles()
{
    TTraceScope trace("Send Files");
    ShowBetweenRepaints(FormSendFiles, true);
}

void ShowMultiLabel()
{
    ShowBetweenRepaints(FormMultiLabel, false);
}
