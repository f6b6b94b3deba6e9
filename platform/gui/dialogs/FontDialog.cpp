/*
 * Runs Qt's font dialog, never the native one, starting from Font. On OK, UserChose writes the
 * chosen family, size and style back into Font; Execute hands the modal run to Run.
 */
#include "platform/gui/dialogs/FontDialog.h"

#include "platform/gui/graphics/AnsiText.h"

#include <QFontDialog>

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), Font(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

void TFontDialog::UserChose(const QFont& Chosen)
{
    Font->SetName(QStringToAnsi(Chosen.family()));
    // A font without a point size (pointSize -1) keeps Font's size. With fdLimitSize, MinFontSize
    // 8 and MaxFontSize 24, a chosen 30 becomes 24 and a chosen 6 becomes 8.
    int size = Chosen.pointSize() > 0 ? Chosen.pointSize() : Font->GetSize();
    if ((Options & fdLimitSize) && MinFontSize > 0)
        size = std::max(size, MinFontSize);
    if ((Options & fdLimitSize) && MaxFontSize > 0)
        size = std::min(size, MaxFontSize);
    Font->SetSize(size);
    // Styles are built from nothing, so a style unticked in the dialog is removed from Font.
    TFontStyles style;
    if (Chosen.bold())
        style |= TFont::fsBold;
    if (Chosen.italic())
        style |= TFont::fsItalic;
    if (Chosen.underline())
        style |= TFont::fsUnderline;
    if (Chosen.strikeOut())
        style |= TFont::fsStrikeOut;
    Font->SetStyle(style);
}

bool TFontDialog::Execute()
{
    return Run([this] {
        QFontDialog window(Font->ToQFont(), ModalParent());
        window.setOption(QFontDialog::DontUseNativeDialog);
        window.setOption(QFontDialog::MonospacedFonts, bool(Options & fdFixedPitchOnly));
        window.setOption(QFontDialog::ScalableFonts, bool(Options & (fdScalableOnly | fdTrueTypeOnly)));
        if (window.exec() != QDialog::Accepted)
            return false;
        UserChose(window.selectedFont());
        return true;
    });
}
