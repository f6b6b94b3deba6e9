#include "admin/LinkStopButton.h"

#include "link/PrinterLink.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/InputHold.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QWidget>

#include <algorithm>

namespace {

// The narrowest the button is, whatever its caption.
constexpr int MinimumWidth = 60;

} // namespace

TLinkStopButton::TLinkStopButton(TWinControl* bar) : Stop(new TUniButton(bar))
{
    // Never a text of the language files: its texts are messages.
    Stop->SetName("_ButtonStopWait");
    Stop->SetVisible(false);
    Stop->SetParent(bar);
    Stop->SetAlign(alRight);
    Stop->OnClick = [](TObject*) { PrinterLink.CancelExchange(); };
    // Its click is what ends the wait the window's other input waits for.
    TInputHold::LetClicksThrough(Stop);
}

void TLinkStopButton::Show(bool shown)
{
    if (shown) {
        Stop->SetCaption(MessageText(TextStop));
        Stop->SetHint(MessageText(TextStopHint));
        Stop->SetShowHint(true);
        Stop->SetWidth(std::max(MinimumWidth, CaptionWidthNeeded(Stop)));
    }
    Stop->SetVisible(shown);
    // A click on it leaves the focus where the user works.
    if (shown)
        if (QWidget* widget = WidgetOf(Stop->Handle()))
            widget->setFocusPolicy(Qt::NoFocus);
}

bool TLinkStopButton::Shown() const
{
    return Stop->GetVisible();
}
