#pragma once
// TFormPreferences: "Preferences". The user's preferences are the state of
// its controls: the settings file reads them into the controls at start and
// writes them back, and the rest of the program reads the controls (or the
// two ruler colours) when it needs one. Changes act at once; there is no
// cancel.
#include "platform/gui/graphics/Color.h"
#include "widgets/controls/UniForms.h"

#include <functional>

class TUniCheckBox;
class TUniRadioGroup;
class TUniLabeledEdit;
class TUniButton;

class TFormPreferences : public TUniForm {
    Q_OBJECT
public:
    explicit TFormPreferences(TComponent* AOwner);

    TUniCheckBox* CheckBoxLoginOnStartUp = nullptr;
    TUniCheckBox* CheckBoxCreateBackupLabels = nullptr;
    TUniRadioGroup* RadioGroupGridSize = nullptr;
    TUniCheckBox* CheckBoxAutomaticCursor = nullptr;
    TUniRadioGroup* RadioGroupRulerColour = nullptr;
    TUniRadioGroup* RadioGroupRulerFontColour = nullptr;
    TUniCheckBox* CheckBoxBlackAroundLabel = nullptr;
    TUniCheckBox* CheckBoxShowFieldBorders = nullptr;
    TUniCheckBox* CheckBoxClearPostviewForm = nullptr;
    TUniCheckBox* CheckBoxDebugWindow = nullptr;
    TUniLabeledEdit* LabeledEditDefaultLabelDirectory = nullptr;
    TUniLabeledEdit* LabeledEditDefaultGraphicsDirectory = nullptr;
    TUniLabeledEdit* LabeledEditDefaultUSBDirectory = nullptr;
    TUniButton* ButtonPreferencesOK = nullptr;

    // The main window's debug panel shows and hides through this (installed
    // by the main window; nothing happens without it).
    std::function<void(bool visible)> ShowDebugPanel;

    void RadioGroupRulerColourClick(TObject* Sender);
    void RadioGroupRulerFontColourClick(TObject* Sender);
    void CheckBoxDebugWindowClick(TObject* Sender);
    void CheckBoxShowFieldBordersClick(TObject* Sender);
};

// The colours of the rulers, as the preferences set them.
extern TColor RulerColour;
extern TColor RulerFontColour;
// The colour of a "Ruler colour" and a "Ruler font colour" item.
TColor RulerColourOf(int item);
TColor RulerFontColourOf(int item);

extern TFormPreferences* FormPreferences;
