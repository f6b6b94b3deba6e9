#pragma once
// TFormDither: "Choose method to convert image to monochrome". Shows a
// picture and its black-and-white conversion side by side, by a grayscale
// threshold (the picture's average brightness, or one set on the slider) or
// by Floyd-Steinberg error diffusion. The caller puts the picture into
// _ImageSource, shows the window modally and takes _ImageDestination. The
// threshold and the average brightness also reduce barcode pictures.
#include "label/LabelFormBase.h"

class TImage;
class TBitmap;
class TScrollBox;
class TUniRadioGroup;
class TUniCheckBox;
class TTrackBar;
class TUniButton;
class TPanel;
class TLabel;
struct TBgrPicture;

class TFormDither : public TLabelFormBase {
    Q_OBJECT
public:
    explicit TFormDither(TComponent* AOwner);

    TLabel* _LabelSource = nullptr;
    TLabel* _LabelDestination = nullptr;
    TScrollBox* _ScrollBoxSource = nullptr;
    TScrollBox* _ScrollBoxDestination = nullptr;
    TImage* _ImageSource = nullptr;
    TImage* _ImageDestination = nullptr;
    TPanel* _PanelControls = nullptr;
    TUniRadioGroup* RadioGroupConversionAlgorithm = nullptr;
    TUniCheckBox* CheckBoxDefaultThreshold = nullptr;
    TTrackBar* _TrackBarGrayScaleThreshold = nullptr;
    TUniButton* ButtonOk = nullptr;

    // Items of RadioGroupConversionAlgorithm.
    enum { AlgorithmGrayscale = 0, AlgorithmFloydSteinberg = 1 };

    // Both pictures become 24-bit, the destination the size of the source;
    // a destination pixel is black where the source's blue + green + red is
    // below the threshold, else white. The destination is repainted.
    static void ApplyThreshold(TImage* source, TImage* destination, int threshold);
    // The source becomes 24-bit; the average of blue + green + red over its
    // pixels (0 for a picture without pixels).
    static int AverageBrightness(TImage* source);
    // Floyd-Steinberg error diffusion of the source into the destination.
    static void ApplyFloydSteinberg(TImage* source, TImage* destination);
    // The window's own conversion by error diffusion.
    void FloydSteinberg();

    void FormShow(TObject* Sender);
    void RadioGroupConversionAlgorithmClick(TObject* Sender);
    void CheckBoxDefaultThresholdClick(TObject* Sender);
    void _TrackBarGrayScaleThresholdChange(TObject* Sender);
    void _ScrollBoxSourceResize(TObject* Sender);

private:
    // Places the panes for the source picture and centres the window.
    void LayoutPanes();
    void ApplySliderThreshold();
};

// The 24-bit rows of a bitmap (made 24-bit first), for the conversions.
TBgrPicture BgrPictureOf(TBitmap* bitmap);
// The conversions on bitmaps: both become 24-bit, the destination the
// size of the source.
void ThresholdBitmap(TBitmap* source, TBitmap* destination, int threshold);
int AverageBrightnessOfBitmap(TBitmap* source);
void DiffuseBitmap(TBitmap* source, TBitmap* destination);

extern TFormDither* FormDither;
