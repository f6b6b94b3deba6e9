#pragma once
// Escape closes a tool window as its Close button would, as it closes a
// dialog.
#include <functional>

class TForm;
class TToolButton;

// The window's own key handler still sees every key first. A tool bar's
// Close button, when given, closes it too. `keepOpen`, when given, is asked
// first: true leaves the Escape to the control that has the focus (a
// terminal that sends it on).
void CloseOnEscape(TForm* window, TToolButton* closeButton = nullptr, std::function<bool()> keepOpen = {});
