/*
 * Edits an object's position and size as numbers in a modal dialog. SetupSizeShape shows only the
 * boxes the object's type uses, fills them with two-decimal values and clears the change marks.
 * Typing in any of the first five boxes then sets its mark, and a typed radius sets width and
 * height to twice its value. OK closes the dialog only when every marked box parses as a number.
 * ApplySizeShape then writes just the marked values, so untouched boxes never overwrite the
 * record.
 */
#include "app/dialogs/FormSizeShape.h"

#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "widgets/controls/UniStdCtrls.h"

TFormSizeShape* FormSizeShape = nullptr;

namespace {

// Index order of Boxes, Pictures and Captions; its first five entries match TMark, so a mark index
// also picks its box.
enum TBox { bxX, bxY, bxWidth, bxHeight, bxLineWidth, bxRadius };
// Suffixes of the picture and caption control names, e.g. "_ImageX" and "_LabelImageX" for box 0.
constexpr const char* BoxNames[] = {"X", "Y", "Width", "Height", "LineWidth", "Radius"};

AnsiString TwoDecimals(double value)
{
    // Two fixed decimals, e.g. 3 shows as "3.00".
    return FormatFloat("0.00", value);
}

} // namespace

TFormSizeShape::TFormSizeShape(TComponent* AOwner) : TUniForm(AOwner, "FormSizeShape")
{
    Bind(_EditX, "_EditX");
    Bind(_EditY, "_EditY");
    Bind(_EditWidth, "_EditWidth");
    Bind(_EditHeight, "_EditHeight");
    Bind(_EditLineWidth, "_EditLineWidth");
    Bind(_EditRadius, "_EditRadius");
    Bind(ButtonAboutOK, "ButtonAboutOK");
    Bind(ButtonCancel, "ButtonCancel");
    // Must be filled before the loops below, which index it by box and by mark.
    Boxes = {_EditX, _EditY, _EditWidth, _EditHeight, _EditLineWidth, _EditRadius};
    for (size_t box = 0; box < Boxes.size(); ++box) {
        Bind(Pictures[box], AnsiString("_Image") + BoxNames[box]);
        Bind(Captions[box], AnsiString("_LabelImage") + BoxNames[box]);
    }
    // Only the first MarkCount boxes get a mark handler; the radius box, sixth, has no mark and
    // acts through width and height instead.
    for (size_t mark = 0; mark < MarkCount; ++mark)
        Boxes[mark]->OnChange = [this, mark](TObject*) {
            // Filling is set while SetupSizeShape writes the boxes, so text set by the program
            // does not count as a user's change.
            if (!Filling)
                Changed[mark] = 1;
        };
    _EditRadius->OnChange = [this](TObject* sender) { _EditRadiusChange(sender); };
    // OK decides itself whether the dialog closes.
    ButtonAboutOK->ModalResult = mrNone;
    ButtonAboutOK->OnClick = [this](TObject* sender) { ButtonAboutOKClick(sender); };
}

void TFormSizeShape::ShowBox(TEdit* box, bool visible)
{
    // A box that is not in Boxes changes nothing.
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (Boxes[i] == box) {
            box->SetVisible(visible);
            Pictures[i]->SetVisible(visible);
            Captions[i]->SetVisible(visible);
        }
}

void TFormSizeShape::SetupSizeShape(ObjectProperties object)
{
    // Shows all six first, since the dialog is reused and a previous object's type may have hidden
    // some.
    for (TEdit* box : Boxes)
        ShowBox(box, true);
    switch (object.GetType()) {
    case otRectangle:
        ShowBox(_EditRadius, false);
        break;
    case otFilledCircle:
    case otFilledRounded:
        ShowBox(_EditLineWidth, false);
        break;
    case otFilledRectangle:
    case otGraphic:
        ShowBox(_EditLineWidth, false);
        ShowBox(_EditRadius, false);
        break;
    case otText:
        for (TEdit* box : {_EditWidth, _EditHeight, _EditLineWidth, _EditRadius})
            ShowBox(box, false);
        break;
    case otLine:
        ShowBox(_EditRadius, false);
        // A line shows only the length along its orientation: orientation 0 hides Height, any
        // other value hides Width.
        ShowBox(object.GetOrientation() == 0 ? _EditHeight : _EditWidth, false);
        break;
    default:
        break;
    }
    Filling = true;
    _EditX->SetText(TwoDecimals(object.GetX()));
    _EditY->SetText(TwoDecimals(object.GetY()));
    _EditWidth->SetText(TwoDecimals(object.GetWidth()));
    _EditHeight->SetText(TwoDecimals(object.GetHeight()));
    _EditLineWidth->SetText(TwoDecimals(object.GetLineWidth()));
    // No radius is read from the record; the box starts empty, which _EditRadiusChange ignores.
    _EditRadius->SetText("");
    Filling = false;
    // All five: a line width left as it was must not be applied again, rounded.
    Changed.fill(0);
}

void TFormSizeShape::_EditRadiusChange(TObject*)
{
    // Skips while filling and when the box is emptied, so clearing it leaves width and height as
    // they are.
    if (Filling || _EditRadius->GetText().empty())
        return;
    double radius = 0;
    try {
        radius = AnsiStrToFloatDot(_EditRadius->GetText());
    } catch (const EConvertError&) {
        // Half typed; OK reports a box that holds no number.
        return;
    }
    // A radius of 7.5 sets both boxes to "15" (FloatToStr, not two decimals). Width and height are
    // marked here because the radius itself has no mark.
    _EditWidth->SetText(FloatToStr(2 * radius));
    _EditHeight->SetText(FloatToStr(2 * radius));
    Changed[cmWidth] = 1;
    Changed[cmHeight] = 1;
}

void TFormSizeShape::ButtonAboutOKClick(TObject*)
{
    // Every marked value must be a number before anything is applied.
    try {
        // Only marked boxes are parsed; an unmarked box is never applied, whatever it holds.
        for (size_t mark = 0; mark < MarkCount; ++mark)
            if (Changed[mark])
                AnsiStrToFloatDot(Boxes[mark]->GetText());
    } catch (const EConvertError& error) {
        LabelShowWarning(AnsiToWide(error.Message));
        return;
    }
    // The button's ModalResult is mrNone, so only this line closes the dialog.
    SetModalResult(mrOk);
}

// Meant to run after OK succeeded: it parses again without catching and relies on that earlier
// check. The radius is never applied directly, only through width and height.
void TFormSizeShape::ApplySizeShape(ObjectProperties& object)
{
    if (Changed[cmX])
        object.SetX(float(AnsiStrToFloatDot(_EditX->GetText())));
    if (Changed[cmY])
        object.SetY(float(AnsiStrToFloatDot(_EditY->GetText())));
    if (Changed[cmWidth])
        object.SetWidth(float(AnsiStrToFloatDot(_EditWidth->GetText())));
    if (Changed[cmHeight])
        object.SetHeight(float(AnsiStrToFloatDot(_EditHeight->GetText())));
    if (Changed[cmLineWidth])
        object.SetLineWidth(float(AnsiStrToFloatDot(_EditLineWidth->GetText())));
}
