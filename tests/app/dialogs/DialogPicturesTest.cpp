// Every object dialog made from its layout and shown: its controls stand
// inside the window, and a picture of it is left in the test output for
// people to look at.
#include "tests/app/dialogs/DialogTestSupport.h"
#include "tests/support/TempHome.h"

#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/LabeledEdit.h"

#include <QImage>
#include <QPixmap>

namespace {

using namespace dialogtest;

// Each of the six object dialogs is shown in turn, checked to keep its controls inside their
// parents, photographed, and hidden again before the next one.
TEST_F(DialogTest, EveryDialogShowsItsLayoutWithinItsWindow)
{
    // Content is loaded into the barcode dialog and the text editor first, so their pictures show
    // filled controls.
    ObjectProperties barcode;
    barcode.SetType(otBarcode);
    barcode.SetBarType(19);
    barcode.SetText("VARNIMO");
    barcode.SetFont("INTERNAL5");
    barcode.SetWidth(40);
    barcode.SetHeight(15);
    barcode.SetBarWidth(2);
    barcode.SetReadable(1);
    barcode.SetSize(12);
    barcode.SetAlignment(1);
    FormBarcode->LoadBarcode(barcode);
    FormTextPreview->LoadFieldIntoEditor(12, tfDateTime, u"", 0, "INTERNAL5", 0,
                                         "@DATE_TIME@@DAY_OF_MONTH_2@/@MONTH_2@/@YEAR@");

    const std::vector<std::pair<TCustomForm*, const char*>> dialogs = {
        {FormTextPreview, "FormTextPreview"}, {FormBarcode, "FormBarcode"},
        {FormLabelData, "FormLabelData"},     {FormPreferences, "FormPreferences"},
        {FormSizeShape, "FormSizeShape"},     {FormVariableText, "FormVariableText"}};
    for (const auto& [form, name] : dialogs) {
        form->Show();
        guitest::Settle();
        guitest::ExpectControlsInsideParents(form, name);
        // The grab follows guitest::Settle, so the picture is of the form after it has been shown.
        const QImage picture = WidgetOfControl(form)->grab().toImage();
        // A width above 200 pixels is a rough check that the grab held the window.
        EXPECT_GT(picture.width(), 200) << name;
        // Each picture goes to the test output under the form's name, such as FormBarcode.png.
        picture.save(
            QString::fromStdString((testsupport::TestOutput() / (std::string(name) + ".png")).string()));
        form->Hide();
    }
}

} // namespace
