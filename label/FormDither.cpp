/*
 * Converts a picture to black and white for the dither window and for other callers of the free
 * functions. ThresholdBitmap and DiffuseBitmap first make both bitmaps 24-bit and give the
 * destination the source's size. They then pass the rows from BgrPictureOf to the picture
 * conversions. The window's static methods wrap these for image controls and mark the destination
 * modified so it repaints. Showing the window lays out the panes and runs the selected conversion.
 * The radio group, check box and slider then rerun or adjust it.
 */
#include "label/FormDither.h"

#include "label/Monochrome.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <algorithm>

// The shared window pointer stays null until a window is assigned to it.
TFormDither* FormDither = nullptr;

namespace {

constexpr int PaneGap = 8;
constexpr int PaneTop = 24;
// Room beside the picture in a pane (its scroll bar).
constexpr int PaneExtraWidth = 25;
// Room the window leaves on the screen.
constexpr int ScreenMargin = 50;
// Wide enough for the controls under the panes.
constexpr int MinClientWidth = 520;

TBitmap* PictureBitmap(TImage* image)
{
    return image->GetPicture()->GetBitmap();
}

// Makes both 24-bit and the destination the size of the source.
void PrepareBitmaps(TBitmap* source, TBitmap* destination)
{
    // The source is converted first so that its width and height are final before the destination
    // copies them.
    source->SetPixelFormat(pf24bit);
    // Every pixel of the destination is written next: its old ones are
    // dropped rather than converted.
    if (destination != source && destination->GetPixelFormat() != pf24bit)
        destination->SetSize(0, 0);
    destination->SetPixelFormat(pf24bit);
    destination->SetSize(source->GetWidth(), source->GetHeight());
}

void PictureWritten(TImage* image)
{
    // The rows were written directly: tell the picture, so that the control
    // takes the size and repaints.
    image->GetPicture()->GetBitmap()->SetModified(true);
}

} // namespace

TBgrPicture BgrPictureOf(TBitmap* bitmap)
{
    bitmap->SetPixelFormat(pf24bit);
    // The canvas's painter is released before the row pointer is taken.
    bitmap->Canvas->ReleasePainter();
    TBgrPicture picture;
    // An empty bitmap returns the default-initialised picture. Otherwise Bits points at row 0 and
    // Stride is the byte length of one row.
    if (bitmap->Empty())
        return picture;
    picture.Width = bitmap->GetWidth();
    picture.Height = bitmap->GetHeight();
    picture.Bits = bitmap->ScanLine(0);
    picture.Stride = bitmap->BytesPerScanLine();
    return picture;
}

TFormDither::TFormDither(TComponent* AOwner) : TLabelFormBase(AOwner, "FormDither")
{
    Bind(_LabelSource, "_LabelSource");
    Bind(_LabelDestination, "_LabelDestination");
    Bind(_ScrollBoxSource, "_ScrollBoxSource");
    Bind(_ScrollBoxDestination, "_ScrollBoxDestination");
    Bind(_ImageSource, "_ImageSource");
    Bind(_ImageDestination, "_ImageDestination");
    Bind(_PanelControls, "_PanelControls");
    Bind(RadioGroupConversionAlgorithm, "RadioGroupConversionAlgorithm");
    Bind(CheckBoxDefaultThreshold, "CheckBoxDefaultThreshold");
    Bind(_TrackBarGrayScaleThreshold, "_TrackBarGrayScaleThreshold");
    Bind(ButtonOk, "ButtonOk");
    // The handlers are attached after every Bind, so each lambda reaches controls that are already
    // bound.
    OnShow = [this](TObject* sender) { FormShow(sender); };
    RadioGroupConversionAlgorithm->OnClick = [this](TObject* sender) {
        RadioGroupConversionAlgorithmClick(sender);
    };
    CheckBoxDefaultThreshold->OnClick = [this](TObject* sender) { CheckBoxDefaultThresholdClick(sender); };
    _TrackBarGrayScaleThreshold->OnChange = [this](TObject* sender) {
        _TrackBarGrayScaleThresholdChange(sender);
    };
    _ScrollBoxSource->OnResize = [this](TObject* sender) { _ScrollBoxSourceResize(sender); };
}

void ThresholdBitmap(TBitmap* source, TBitmap* destination, int threshold)
{
    PrepareBitmaps(source, destination);
    // A source without pixels leaves the destination empty and runs no conversion.
    if (!source->Empty())
        ThresholdPicture(BgrPictureOf(source), BgrPictureOf(destination), threshold);
}

int AverageBrightnessOfBitmap(TBitmap* source)
{
    return AverageBrightnessOf(BgrPictureOf(source));
}

void DiffuseBitmap(TBitmap* source, TBitmap* destination)
{
    PrepareBitmaps(source, destination);
    if (!source->Empty())
        DiffusePicture(BgrPictureOf(source), BgrPictureOf(destination));
}

void TFormDither::ApplyThreshold(TImage* source, TImage* destination, int threshold)
{
    ThresholdBitmap(PictureBitmap(source), PictureBitmap(destination), threshold);
    PictureWritten(destination);
}

int TFormDither::AverageBrightness(TImage* source)
{
    return AverageBrightnessOfBitmap(PictureBitmap(source));
}

void TFormDither::ApplyFloydSteinberg(TImage* source, TImage* destination)
{
    DiffuseBitmap(PictureBitmap(source), PictureBitmap(destination));
    PictureWritten(destination);
}

void TFormDither::FloydSteinberg()
{
    ApplyFloydSteinberg(_ImageSource, _ImageDestination);
}

void TFormDither::FormShow(TObject*)
{
    LayoutPanes();
    // The panes are sized to the picture before the selected conversion fills the destination.
    RadioGroupConversionAlgorithmClick(RadioGroupConversionAlgorithm);
}

void TFormDither::RadioGroupConversionAlgorithmClick(TObject*)
{
    // Error diffusion has no threshold, so the check box and slider are hidden.
    if (RadioGroupConversionAlgorithm->GetItemIndex() == AlgorithmFloydSteinberg) {
        FloydSteinberg();
        CheckBoxDefaultThreshold->SetVisible(false);
        _TrackBarGrayScaleThreshold->SetVisible(false);
        return;
    }
    // With the default threshold checked, the slider moves to the source's average brightness
    // before the threshold is applied.
    if (CheckBoxDefaultThreshold->IsChecked())
        _TrackBarGrayScaleThreshold->SetPosition(AverageBrightness(_ImageSource));
    ApplySliderThreshold();
    CheckBoxDefaultThreshold->SetVisible(true);
    // The slider is shown only when the user sets the threshold by hand.
    _TrackBarGrayScaleThreshold->SetVisible(!CheckBoxDefaultThreshold->IsChecked());
}

void TFormDither::CheckBoxDefaultThresholdClick(TObject*)
{
    if (CheckBoxDefaultThreshold->IsChecked())
        _TrackBarGrayScaleThreshold->SetPosition(AverageBrightness(_ImageSource));
    // This handler changes only the slider's position and visibility. The conversion itself reruns
    // through the slider or the radio group.
    if (RadioGroupConversionAlgorithm->GetItemIndex() != AlgorithmFloydSteinberg)
        _TrackBarGrayScaleThreshold->SetVisible(!CheckBoxDefaultThreshold->IsChecked());
}

void TFormDither::_TrackBarGrayScaleThresholdChange(TObject*)
{
    // Moving the slider has no effect on the picture while error diffusion is selected.
    if (RadioGroupConversionAlgorithm->GetItemIndex() != AlgorithmFloydSteinberg)
        ApplySliderThreshold();
}

void TFormDither::ApplySliderThreshold()
{
    ApplyThreshold(_ImageSource, _ImageDestination, _TrackBarGrayScaleThreshold->GetPosition());
}

void TFormDither::_ScrollBoxSourceResize(TObject*)
{
    // The destination pane copies the source pane's size and top and sits PaneGap to its right.
    // Its label follows its left edge.
    _ScrollBoxDestination->SetBounds(_ScrollBoxSource->GetLeft() + _ScrollBoxSource->GetWidth() + PaneGap,
                                     _ScrollBoxSource->GetTop(), _ScrollBoxSource->GetWidth(),
                                     _ScrollBoxSource->GetHeight());
    _LabelDestination->SetLeft(_ScrollBoxDestination->GetLeft());
}

void TFormDither::LayoutPanes()
{
    TBitmap* picture = PictureBitmap(_ImageSource);
    // Each pane gets at most half the screen width less the margin, minus one gap. For example, a
    // 1920-pixel screen gives (1920 - 50) / 2 - 8 = 927.
    const int maxWidth = (Screen->Width() - ScreenMargin) / 2 - PaneGap;
    const int maxHeight = Screen->Height() - ScreenMargin - PaneTop - _PanelControls->GetHeight() - PaneGap;
    // The picture plus room for its scroll bar, clamped to the limit and never below 1. For
    // example, a 300-pixel-wide picture gives 325.
    const int width = std::max(1, std::min(picture->GetWidth() + PaneExtraWidth, maxWidth));
    const int height = std::max(1, std::min(picture->GetHeight() + PaneExtraWidth, maxHeight));
    _ScrollBoxSource->SetBounds(PaneGap, PaneTop, width, height);
    _ScrollBoxSourceResize(_ScrollBoxSource);
    // The client width is two panes and three gaps, at least MinClientWidth. For example, panes
    // 325 wide give 674. The height adds the top offset, the pane, a gap and the control panel.
    SetClientSize(std::max(2 * width + 3 * PaneGap, MinClientWidth),
                  PaneTop + height + PaneGap + _PanelControls->GetHeight());
    // Centres the finished window on the screen.
    SetBounds((Screen->Width() - GetWidth()) / 2, (Screen->Height() - GetHeight()) / 2, GetWidth(),
              GetHeight());
}
