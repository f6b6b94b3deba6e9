#pragma once
// Short-cuts of a form: the class library lets the form's main menu and its
// action lists look at a key before the focused control. Menus and action
// lists each add a handler here, and a form that has either gets the
// dispatcher as its MenuShortCut.
#include "platform/gui/forms/Form.h"

#include <functional>

using TFormShortCutHandler = std::function<bool(TCustomForm* Form, TMessage& Message)>;

// Handlers run in the order added until one takes the key.
void AddFormShortCutHandler(TFormShortCutHandler Handler);
// Gives the form the dispatcher (once; a handler it already has stays).
void InstallFormShortCuts(TCustomForm* Form);
