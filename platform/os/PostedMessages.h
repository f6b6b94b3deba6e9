#pragma once
// Looking into the calling thread's queue of posted messages, as PeekMessage
// does: the first message for a window (any window of the thread when Wnd is
// null) whose number lies in [Min, Max] (both 0: any), taken off the queue
// when Remove is set. WM_QUIT is seen too once the thread was asked to quit.
#include "platform/os/MessageWindow.h"

bool PeekPostedMessage(HWND Wnd, UINT Min, UINT Max, bool Remove, HWND& Target, TMessage& Message);
