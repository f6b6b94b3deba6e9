/*
 * Runs Qt's colour dialog through TCommonDialog::Run. Before the dialog opens, it loads
 * CustomColors into Qt's shared custom-colour slots. It writes those slots back, as six hex digits
 * each, only when the user confirms; on cancel, Color and CustomColors stay as they were.
 */
#include "platform/gui/dialogs/ColorDialog.h"

#include <QColorDialog>

#include <cstdio>

namespace {

AnsiString CustomColorName(int Index)
{
    // Index 0 gives "ColorA" and 15 gives "ColorP".
    return AnsiString("Color") + char('A' + Index);
}

} // namespace

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), CustomColors(std::make_unique<TStringList>())
{
}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute()
{
    return Run([this] {
        const int count = std::min(QColorDialog::customCount(), 16);
        for (int i = 0; i < count; ++i) {
            const AnsiString value = CustomColors->Values(CustomColorName(i));
            unsigned color = 0;
            // An empty or non-hex value leaves that slot as it was; only the low 24 bits are kept,
            // so "1FF0000" sets 0xFF0000.
            if (!value.empty() && std::sscanf(value.c_str(), "%x", &color) == 1)
                QColorDialog::setCustomColor(i, ToQColor(TColor(color & 0xFFFFFF)));
        }
        QColorDialog window(ToQColor(Color), ModalParent());
        window.setOption(QColorDialog::DontUseNativeDialog);
        if (window.exec() != QDialog::Accepted)
            return false;
        Color = FromQColor(window.selectedColor());
        for (int i = 0; i < count; ++i) {
            char text[12];
            std::snprintf(text, sizeof text, "%06X",
                          unsigned(FromQColor(QColorDialog::customColor(i))) & 0xFFFFFFu);
            CustomColors->SetValues(CustomColorName(i), text);
        }
        return true;
    });
}
