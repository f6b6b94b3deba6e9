#pragma once
// TFormLEDHelp: "Printer front LED help". The user picks one of the eight
// sequences of the printer's front LED and the window animates it on a
// picture of the LED. ShowLEDSequence also draws, on an image and timer of
// the caller's, the sequence of the LED status a printer reports.
#include "label/LabelFormBase.h"

#include <cstdint>

class TImage;
class TImageList;
class TUniRadioGroup;
class TUniLabel;
class TUniButton;
class TTimer;

class TFormLEDHelp : public TLabelFormBase {
    Q_OBJECT
public:
    explicit TFormLEDHelp(TComponent* AOwner);

    TImage* _ImageLEDSimulation = nullptr;
    TUniRadioGroup* RadioGroupTroubleShootLEDSequences = nullptr;
    TUniLabel* LabelLEDNote = nullptr;
    TUniButton* ButtonLEDHelpOK = nullptr;
    TImageList* _ImageListLEDs = nullptr;
    TTimer* _TimerLED = nullptr;

    // Pictures of _ImageListLEDs.
    enum { LedGreen = 0, LedAmber = 1, LedOff = 2 };

    // Draws the next frame of sequence `sequence` (0..7) at the image's
    // top-left corner and sets or stops the timer; another number only
    // refreshes the image.
    void ShowLEDSequence(int sequence, TImage* image, TTimer* timer);
    void RadioGroupTroubleShootLEDSequencesClick(TObject* Sender);
    void _TimerLEDTimer(TObject* Sender);
    void ButtonLEDHelpOKClick(TObject* Sender);
};

// The frame counter all callers of ShowLEDSequence share.
extern uint16_t LEDFrameCounter;

extern TFormLEDHelp* FormLEDHelp;
