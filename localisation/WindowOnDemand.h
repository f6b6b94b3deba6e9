#pragma once
// Windows the program makes the first time they are needed rather than while
// it starts. Such a window is owned by the application, as the windows made at
// start are, so that the language switch reaches it and it goes when the
// program ends; once made it shows the current language and is wired to the
// rest of the program (OnWindowMade).
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"

#include <functional>

// Brings a window made after start up to date: the current language, then
// OnWindowMade.
void WindowMade(TCustomForm* window);

// The program's own wiring of a window made after start (links between
// windows, settings a window shows); nothing until the program installs it.
extern std::function<void(TCustomForm* window)> OnWindowMade;

// Makes every window of the program not made yet, for the tools that visit
// them all; nothing until the program installs it.
extern std::function<void()> MakeEveryWindow;

// Clears `window` when the window it points to goes, so that the next use
// makes a new one rather than following a freed one.
template <class TWindow> void ForgetWhenGone(TWindow*& window)
{
    TWindow* made = window;
    QObject::connect(made, &QObject::destroyed, [&window, made] {
        if (window == made)
            window = nullptr;
    });
}

// The window `window` points to, made first when there is none (owned by
// `owner`, the application unless a caller keeps its windows elsewhere).
template <class TWindow> TWindow* OnDemand(TWindow*& window, TComponent* owner = nullptr)
{
    if (!window) {
        window = NewForm<TWindow>(owner ? owner : static_cast<TComponent*>(Application));
        ForgetWhenGone(window);
        WindowMade(window);
    }
    return window;
}
