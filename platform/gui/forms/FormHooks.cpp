/*
 * Fills the hook tables that lower layers call with lambdas that forward to the global Application
 * and Screen when they exist; otherwise the lambdas do nothing, return an empty value or report
 * false. InstallFormHooks adds the MDI window-list hook and the tool-dock-form hook to the
 * application hooks. A static flag makes later calls return at once. The two helpers in the
 * anonymous namespace supply the list of action targets and the entries of a window menu.
 */
#include "platform/gui/forms/FormHooks.h"

#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/InputHold.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/forms/ToolDockForm.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/windows/WindowObject.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Where an action without handlers looks for its target, as the
// application's dispatch does: the focused control and the active form,
// then the main form (and its active MDI child).
std::vector<TObject*> ActionTargets()
{
    std::vector<TObject*> targets;
    auto add = [&targets](TCustomForm* form) {
        if (!form)
            return;
        // For each form the order is the focused control, then the form, then its active MDI
        // child.
        if (TWinControl* active = form->GetActiveControl())
            targets.push_back(active);
        targets.push_back(form);
        if (TCustomForm* child = form->ActiveMDIChild())
            targets.push_back(child);
    };
    if (Screen)
        add(Screen->ActiveForm());
    // The main form is added only when it is not already the active form, so it is never listed
    // twice; with no Screen it is added whenever it exists.
    if (Application && Application->MainForm && (!Screen || Screen->ActiveForm() != Application->MainForm))
        add(Application->MainForm);
    return targets;
}

// The children of an MDI frame in the order they were made, as its window
// menu lists them; none unless Item is the frame's window menu.
std::vector<TWindowListEntry> WindowList(TMenuItem* Item)
{
    std::vector<TWindowListEntry> windows;
    // Item must be non-null: it is dereferenced before any check.
    TMenu* menu = Item->GetParentMenu();
    auto* frame = menu ? qobject_cast<TCustomForm*>(menu->Owner) : nullptr;
    // Only the frame's own window menu, on a form in MDI style, gets entries; any other item
    // yields an empty list.
    if (!frame || frame->GetWindowMenu() != Item || frame->GetFormStyle() != fsMDIForm)
        return windows;
    auto* area = qobject_cast<QMdiArea*>(WidgetOf(frame->ClientHandle()));
    if (!area)
        return windows;
    TCustomForm* active = frame->ActiveMDIChild();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<TCustomForm*>(FindControlOfWidget(sub))) {
            // The QPointer clears itself if the child is destroyed before its entry is chosen, so
            // the callback then does nothing.
            QPointer<TCustomForm> target(child);
            // The window's own text: a Unicode window's caption is whole
            // there, whatever the code page holds.
            windows.push_back({GetWindowTextWide(child->Handle()), child == active, [target] {
                                   if (target)
                                       target->BringToFrontAndActivate();
                               }});
        }
    return windows;
}

} // namespace

void InstallApplicationHooks()
{
    TApplicationHooks& hooks = ApplicationHooks();
    hooks.HandleException = [](TObject* Sender) {
        if (Application)
            Application->HandleException(Sender);
    };
    hooks.ControlDestroyed = [](TControl* Control) {
        if (Application)
            Application->ControlDestroyed(Control);
        if (Screen)
            Screen->ControlDestroyed(Control);
    };
    hooks.Title = [] { return Application ? Application->GetTitle() : AnsiString(); };
    hooks.ShowLongHint = [](const AnsiString& Hint) {
        if (Application)
            Application->SetHint(GetLongHint(Hint));
    };
    hooks.ActionTargets = ActionTargets;
    hooks.DialogHandle = []() -> HWND { return Application ? Application->GetDialogHandle() : nullptr; };
    hooks.SetDialogHandle = [](HWND Dialog) {
        if (Application)
            Application->SetDialogHandle(Dialog);
    };
    hooks.ActionMessage = [](UINT Msg, TObject* Action) {
        auto* action = dynamic_cast<TBasicAction*>(Action);
        if (!Application || !action)
            return false;
        // Any message other than CM_ACTIONEXECUTE is handled as an update request.
        return Msg == CM_ACTIONEXECUTE ? Application->ExecuteAction(action)
                                       : Application->UpdateAction(action);
    };
    // Each wait gets a new TInputHold, which holds input until it is destroyed; Escape is handed
    // on for the hold to call when the user presses Escape in a held window.
    SetWaitHoldMaker([](std::function<void()> Escape) -> std::unique_ptr<TWaitHold> {
        return std::make_unique<TInputHold>(std::move(Escape));
    });
}

void InstallFormHooks()
{
    // Every form calls this, so the flag keeps the hooks from being assigned again.
    static bool done = false;
    if (done)
        return;
    done = true;
    InstallApplicationHooks();
    WindowListHook = WindowList;
    // Each call makes a new tool-dock form with no owner.
    ToolDockFormHook = []() -> TFormBase* { return new TToolDockForm(nullptr); };
}
