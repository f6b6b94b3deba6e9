/*
 * Keeps the user's preferences in the dialog's own controls, and its changes act at once. A click
 * on either ruler colour group copies the chosen colour into the global RulerColour or
 * RulerFontColour. The debug box shows or hides the main window's panel through an installed
 * callback. The field-border box updates the shared preference and redraws the open label's
 * objects. The item-to-colour lookups fall back to the first table entry for any index out of
 * range.
 */
#include "app/dialogs/FormPreferences.h"

#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/Preferences.h"
#include "platform/gui/stdctrls/Image.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

TFormPreferences* FormPreferences = nullptr;

namespace {

// Colours as red, green, blue.
constexpr TColor Rgb(int red, int green, int blue)
{
    // Packs the channels into the low three bytes with red lowest: Rgb(255, 251, 240) gives 255 +
    // 251·256 + 240·65536.
    return TColor(red | green << 8 | blue << 16);
}
// Indexed by the radio group's item index; entry 0 is both the start value and the fallback.
constexpr TColor RulerColours[] = {Rgb(255, 251, 240), Rgb(255, 255, 99), Rgb(207, 235, 207),
                                   Rgb(181, 217, 255)};
constexpr TColor RulerFontColours[] = {Rgb(80, 80, 80), Rgb(0, 0, 0), Rgb(0, 0, 255)};

} // namespace

// Start as entry 0 of each table and change only through the click handlers below.
TColor RulerColour = RulerColours[0];
TColor RulerFontColour = RulerFontColours[0];

TColor RulerColourOf(int item)
{
    // No item chosen (-1) and an index past the table's four entries both give RulerColours[0].
    return item >= 0 && item < int(std::size(RulerColours)) ? RulerColours[item] : RulerColours[0];
}

TColor RulerFontColourOf(int item)
{
    // Same rule over three entries: item 3 or -1 gives RulerFontColours[0].
    return item >= 0 && item < int(std::size(RulerFontColours)) ? RulerFontColours[item]
                                                                : RulerFontColours[0];
}

TFormPreferences::TFormPreferences(TComponent* AOwner) : TUniForm(AOwner, "FormPreferences")
{
    Bind(CheckBoxLoginOnStartUp, "CheckBoxLoginOnStartUp");
    Bind(CheckBoxCreateBackupLabels, "CheckBoxCreateBackupLabels");
    Bind(RadioGroupGridSize, "RadioGroupGridSize");
    Bind(CheckBoxAutomaticCursor, "CheckBoxAutomaticCursor");
    Bind(RadioGroupRulerColour, "RadioGroupRulerColour");
    Bind(RadioGroupRulerFontColour, "RadioGroupRulerFontColour");
    Bind(CheckBoxBlackAroundLabel, "CheckBoxBlackAroundLabel");
    Bind(CheckBoxShowFieldBorders, "CheckBoxShowFieldBorders");
    Bind(CheckBoxClearPostviewForm, "CheckBoxClearPostviewForm");
    Bind(CheckBoxDebugWindow, "CheckBoxDebugWindow");
    Bind(LabeledEditDefaultLabelDirectory, "LabeledEditDefaultLabelDirectory");
    Bind(LabeledEditDefaultGraphicsDirectory, "LabeledEditDefaultGraphicsDirectory");
    Bind(LabeledEditDefaultUSBDirectory, "LabeledEditDefaultUSBDirectory");
    Bind(ButtonPreferencesOK, "ButtonPreferencesOK");
    // Only these four controls react while the dialog is open; the other controls are only bound
    // here.
    RadioGroupRulerColour->OnClick = [this](TObject* sender) { RadioGroupRulerColourClick(sender); };
    RadioGroupRulerFontColour->OnClick = [this](TObject* sender) { RadioGroupRulerFontColourClick(sender); };
    CheckBoxDebugWindow->OnClick = [this](TObject* sender) { CheckBoxDebugWindowClick(sender); };
    CheckBoxShowFieldBorders->OnClick = [this](TObject* sender) { CheckBoxShowFieldBordersClick(sender); };
    // Its changes take effect as they are made: Escape closes it as "Ok" does.
    CloseOnEscape(this);
}

void TFormPreferences::RadioGroupRulerColourClick(TObject*)
{
    // Reads the item index at click time, so the global colour always matches the group's current
    // choice.
    RulerColour = RulerColourOf(RadioGroupRulerColour->GetItemIndex());
}

void TFormPreferences::RadioGroupRulerFontColourClick(TObject*)
{
    RulerFontColour = RulerFontColourOf(RadioGroupRulerFontColour->GetItemIndex());
}

void TFormPreferences::CheckBoxDebugWindowClick(TObject*)
{
    // An empty std::function means no callback was installed; calling it would throw
    // std::bad_function_call, hence the check.
    if (ShowDebugPanel)
        ShowDebugPanel(CheckBoxDebugWindow->IsChecked());
}

void TFormPreferences::CheckBoxShowFieldBordersClick(TObject*)
{
    // The drawing asks the preference: it takes the box's state now, not
    // when the dialog closes, or the objects would be drawn as before.
    Preferences.FieldBorders = CheckBoxShowFieldBorders->IsChecked();
    // With no label open only the preference changes; there is nothing to redraw.
    if (!ActiveLabel)
        return;
    // Selected objects keep their selection look.
    for (ObjectProperties& object : ActiveLabel->Objects)
        if (object.Image && !object.Selected && object.Image != ActiveLabel->CurrentImage)
            DrawObject(ActiveLabel, object.Image, 0);
}
