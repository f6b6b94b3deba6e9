/*
 * Holds the two installable hooks and brings each late window to the current language before
 * OnWindowMade.
 */
#include "localisation/WindowOnDemand.h"

#include "localisation/LanguageSwitch.h"

std::function<void(TCustomForm* window)> OnWindowMade;
std::function<void()> MakeEveryWindow;

void WindowMade(TCustomForm* window)
{
    ApplyLanguageToNewWindow(window);
    if (OnWindowMade)
        OnWindowMade(window);
}
