/*
 * Shows the printer's front LED sequences as an animation. The constructor draws three lamp
 * pictures (green, amber and an unlit grey) into _ImageListLEDs, shows the unlit one and wires the
 * controls. Choosing a sequence in the radio group starts _TimerLED. Each tick calls
 * ShowLEDSequence with the chosen index, which draws the next frame and then sets the timer's
 * interval or stops it. Frames are counted in the global LEDFrameCounter, so every caller of
 * ShowLEDSequence moves the same count on.
 */
#include "diagnostics/FormLEDHelp.h"

#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

TFormLEDHelp* FormLEDHelp = nullptr;
// Shared by every window and image animated through ShowLEDSequence; each call both reads it and
// moves it on.
uint16_t LEDFrameCounter = 0;

namespace {

constexpr int LedWidth = 56;
constexpr int LedHeight = 55;
// Only sequence 2 blinks at this rate; every other animated sequence steps every StepMs.
constexpr unsigned FastBlinkMs = 70;
constexpr unsigned StepMs = 400;

// The LED as the printer's front shows it: a round lamp in its bezel, on white.
QImage LedPicture(QColor lit)
{
    QImage image(LedWidth, LedHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawEllipse(QRectF(4, 4, LedWidth - 8, LedHeight - 8));
    // The gradient's centre sits 5 pixels up and left of the lamp's centre. That gives a highlight
    // fading from the lightened colour to the plain one over 22 pixels.
    QRadialGradient glow(QPointF(LedWidth / 2.0 - 5, LedHeight / 2.0 - 5), 22);
    glow.setColorAt(0, lit.lighter(170));
    glow.setColorAt(1, lit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(10, 10, LedWidth - 20, LedHeight - 20));
    return image;
}

} // namespace

TFormLEDHelp::TFormLEDHelp(TComponent* AOwner) : TLabelFormBase(AOwner, "FormLEDHelp")
{
    Bind(_ImageLEDSimulation, "_ImageLEDSimulation");
    Bind(RadioGroupTroubleShootLEDSequences, "RadioGroupTroubleShootLEDSequences");
    Bind(LabelLEDNote, "LabelLEDNote");
    Bind(ButtonLEDHelpOK, "ButtonLEDHelpOK");
    Bind(_ImageListLEDs, "_ImageListLEDs");
    Bind(_TimerLED, "_TimerLED");
    // The pictures never change: drawn once, for every window made.
    static const QImage pictures[] = {
        LedPicture(QColor(0, 170, 0)).convertToFormat(QImage::Format_ARGB32),
        LedPicture(QColor(255, 150, 0)).convertToFormat(QImage::Format_ARGB32),
        LedPicture(QColor(110, 110, 110)).convertToFormat(QImage::Format_ARGB32)};
    for (const QImage& picture : pictures)
        _ImageListLEDs->AddImage(picture);
    TBitmap* bitmap = _ImageLEDSimulation->GetPicture()->GetBitmap();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(LedWidth, LedHeight);
    // Until a sequence is chosen, the picture shows the unlit lamp.
    _ImageListLEDs->Draw(bitmap->Canvas, 0, 0, LedOff);
    RadioGroupTroubleShootLEDSequences->OnClick = [this](TObject* s) {
        RadioGroupTroubleShootLEDSequencesClick(s);
    };
    _TimerLED->OnTimer = [this](TObject* s) { _TimerLEDTimer(s); };
    ButtonLEDHelpOK->OnClick = [this](TObject* s) { ButtonLEDHelpOKClick(s); };
    // Closed by Escape or by its frame as by Ok: the animation stops with the window.
    OnClose = [this](TObject*, TCloseAction&) { _TimerLED->SetEnabled(false); };
}

void TFormLEDHelp::ShowLEDSequence(int sequence, TImage* image, TTimer* timer)
{
    int picture = -1;
    switch (sequence) {
    case 1:
    case 5:
    case 7:
        // Steady sequences: 1 is amber, 5 is green and 7 is unlit. Stopping the timer leaves that
        // one frame showing.
        picture = sequence == 1 ? LedAmber : sequence == 5 ? LedGreen : LedOff;
        timer->SetEnabled(false);
        break;
    case 0:
    case 3:
        timer->SetInterval(StepMs);
        ++LEDFrameCounter;
        // The counter is used directly as the picture index. Sequence 0 counts 1, 0, 1, ...,
        // alternating amber and green. Sequence 3 counts 1, 2, 0, showing amber, unlit, green in
        // turn. A count left higher by another sequence wraps to 0 here.
        if (LEDFrameCounter > (sequence == 3 ? 2 : 1))
            LEDFrameCounter = 0;
        picture = LEDFrameCounter;
        break;
    case 2:
    case 4:
    case 6:
        timer->SetInterval(sequence == 2 ? FastBlinkMs : StepMs);
        // Blinks: a lit frame (amber for 4, green for 2 and 6) follows each unlit one, with the
        // counter toggling between 0 and 1.
        if (LEDFrameCounter == 1) {
            picture = sequence == 4 ? LedAmber : LedGreen;
            LEDFrameCounter = 0;
        } else {
            picture = LedOff;
            LEDFrameCounter = 1;
        }
        break;
    default:
        break;
    }
    if (picture >= 0) {
        TBitmap* bitmap = image->GetPicture()->GetBitmap();
        // The bitmap only grows and never shrinks, so a caller's larger image keeps its size and
        // the LED fills its top-left corner.
        if (bitmap->GetWidth() < LedWidth || bitmap->GetHeight() < LedHeight) {
            bitmap->SetPixelFormat(pf24bit);
            bitmap->SetSize(std::max(bitmap->GetWidth(), LedWidth), std::max(bitmap->GetHeight(), LedHeight));
        }
        _ImageListLEDs->Draw(bitmap->Canvas, 0, 0, picture);
    }
    image->Refresh();
}

void TFormLEDHelp::RadioGroupTroubleShootLEDSequencesClick(TObject*)
{
    // Nothing is drawn at once. The first frame comes at the next tick, at whatever interval the
    // timer has then.
    _TimerLED->SetEnabled(true);
}

void TFormLEDHelp::_TimerLEDTimer(TObject*)
{
    ShowLEDSequence(RadioGroupTroubleShootLEDSequences->GetItemIndex(), _ImageLEDSimulation, _TimerLED);
}

void TFormLEDHelp::ButtonLEDHelpOKClick(TObject*)
{
    _TimerLED->SetEnabled(false);
    SetModalResult(mrOk);
}
