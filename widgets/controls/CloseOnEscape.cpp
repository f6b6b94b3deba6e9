/*
 * Wraps the window's key handler so that Escape closes the window after the window's own handler
 * has run, unless keepOpen returns true.
 */
#include "widgets/controls/CloseOnEscape.h"

#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/windows/Messages.h"

#include <utility>

void CloseOnEscape(TForm* window, TToolButton* closeButton, std::function<bool()> keepOpen)
{
    if (closeButton)
        closeButton->OnClick = [window](TObject*) { window->Close(); };
    window->SetKeyPreview(true);
    // The old handler is captured before it is replaced, so it still runs first.
    auto own = window->OnKeyDown;
    window->OnKeyDown = [window, own, keepOpen = std::move(keepOpen)](TObject* sender, WORD& key,
                                                                      TShiftState shift) {
        if (own)
            own(sender, key, shift);
        // If the window's own handler zeroed the key, Escape is no longer seen here.
        if (key == VK_ESCAPE && !(keepOpen && keepOpen())) {
            key = 0;
            window->Close();
        }
    };
}
