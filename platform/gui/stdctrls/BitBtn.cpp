/*
 * Adds a picture to a push button. Each standard kind looks up its caption, modal result and
 * standard icon in a table. UpdateIcon puts either the program's glyph or that icon on the window,
 * and it runs when the kind, the layout or the window changes and from the glyph's callback.
 */
#include "platform/gui/stdctrls/BitBtn.h"

#include "platform/gui/controls/FormBase.h"
#include "platform/gui/graphics/HotKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace {

struct TKindFace {
    const char* Caption;
    TModalResult Result;
    QStyle::StandardPixmap Picture;
};

// Indexed by TBitBtnKind from bkOK on.
const TKindFace KindFaces[] = {
    {"OK", mrOk, QStyle::SP_DialogOkButton},
    {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
    {"&Help", mrNone, QStyle::SP_DialogHelpButton},
    {"&Yes", mrYes, QStyle::SP_DialogYesButton},
    {"&No", mrNo, QStyle::SP_DialogNoButton},
    {"&Close", mrNone, QStyle::SP_DialogCloseButton},
    {"Abort", mrAbort, QStyle::SP_BrowserStop},
    {"&Retry", mrRetry, QStyle::SP_BrowserReload},
    {"&Ignore", mrIgnore, QStyle::SP_DialogDiscardButton},
    {"&All", mrAll, QStyle::SP_DialogApplyButton},
};

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), Glyph([this] { UpdateIcon(); }) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind Value)
{
    Kind = Value;
    if (Value != bkCustom) {
        // The table starts at bkOK, so kinds are offset by one: bkCancel (2) reads entry 1,
        // "Cancel" with mrCancel.
        const TKindFace& face = KindFaces[Value - bkOK];
        SetDefault(Value == bkOK || Value == bkYes);
        Cancel = Value == bkCancel || Value == bkNo;
        ModalResult = face.Result;
        // A caption read from a layout (a translated one) stays.
        if (!(ComponentState & csLoading) || GetCaption().empty())
            SetCaption(face.Caption);
    }
    UpdateIcon();
}

void TBitBtn::SetLayout(TButtonLayout Value)
{
    Layout = Value;
    UpdateIcon();
}

void TBitBtn::Click()
{
    // A Close button closes its form (it sets no modal result).
    if (Kind == bkClose)
        if (TFormBase* form = ParentFormOf(this)) {
            form->Close();
            // Calling TButtonControl::Click skips TButton::Click, so the form's modal result is
            // left as it is. With no parent form, a Close button acts as an ordinary TButton.
            TButtonControl::Click();
            return;
        }
    TButton::Click();
}

void TBitBtn::CreateWnd()
{
    TButton::CreateWnd();
    // The icon can only be set once the window exists, so it is applied again after each creation.
    UpdateIcon();
}

void TBitBtn::UpdateIcon()
{
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(WindowHandle()));
    if (!button)
        return;
    QIcon icon;
    const std::vector<QImage>& parts = Glyph.Parts();
    if (!parts.empty()) {
        // The first glyph part is the normal image and sets the icon size; a second part, when
        // present, is shown while the button is disabled. A custom kind without a glyph gets an
        // empty icon, which clears any earlier one.
        icon.addPixmap(QPixmap::fromImage(parts[0]), QIcon::Normal);
        if (parts.size() > 1)
            icon.addPixmap(QPixmap::fromImage(parts[1]), QIcon::Disabled);
        button->setIconSize(parts[0].size());
    } else if (Kind != bkCustom) {
        icon = button->style()->standardIcon(KindFaces[Kind - bkOK].Picture, nullptr, button);
    }
    button->setIcon(icon);
    // A glyph right of the caption; above and below it the window cannot
    // show, so those stand on the left too.
    button->setLayoutDirection(Layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}
