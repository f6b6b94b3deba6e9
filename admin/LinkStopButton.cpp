#include "admin/LinkStopButton.h"

#include "link/LinkWait.h"
#include "link/PrinterLink.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int TextStop = 620;
constexpr int TextStopHint = 621;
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
    if (shown)
        if (QWidget* widget = WidgetOf(Stop->Handle())) {
            widget->setProperty(InputDuringLinkWaitProperty, true);
            // A click on it leaves the focus where the user works.
            widget->setFocusPolicy(Qt::NoFocus);
        }
}

bool TLinkStopButton::Shown() const
{
    return Stop->GetVisible();
}
