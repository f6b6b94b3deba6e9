/*
 * Builds and runs wide-text message boxes, input prompts and file-name prompts.
 * WideCreateMessageDialog measures the box from the message font's dialog units, the widest button
 * caption and the wrapped text. It then places the icon, the label and the buttons, which stand in
 * ButtonTable order. MessageDlgOf positions that form, and AskOrShow lets the message-box answerer
 * supply the result or else shows the form modally, deleting it afterwards in both cases. Input
 * queries take the same route: a form from WideCreateInputQueryForm, the answerer first, else
 * ShowModal and the edit's text read back. WidePromptForFileName uses the class library's 8-bit
 * open and save dialogs.
 */
#include "widgets/dialogs/UniDialogs.h"

#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/windows/Keyboard.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniClipboard.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideSysUtils.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace {

// Name becomes the button's component name, Caption its resource text and ModalResult the value
// the button returns. Help has 0 and is given an OnClick that opens help instead.
struct TButtonInfo {
    const char* Name;
    const char* Caption;
    int ModalResult;
};

// By button, in the order the buttons stand in the box.
const TButtonInfo ButtonTable[] = {
    {"Yes", SMsgDlgYes, mrYes},
    {"No", SMsgDlgNo, mrNo},
    {"OK", SMsgDlgOK, mrOk},
    {"Cancel", SMsgDlgCancel, mrCancel},
    {"Abort", SMsgDlgAbort, mrAbort},
    {"Retry", SMsgDlgRetry, mrRetry},
    {"Ignore", SMsgDlgIgnore, mrIgnore},
    {"All", SMsgDlgAll, mrAll},
    {"NoToAll", SMsgDlgNoToAll, mrNoToAll},
    {"YesToAll", SMsgDlgYesToAll, mrYesToAll},
    {"Help", SMsgDlgHelp, 0},
};
// Both button loops use this bound, and GetButtonCaption checks against it. The table is indexed
// by the TMsgDlgBtn value, so its entries must follow that enum's order.
constexpr int ButtonKinds = int(std::size(ButtonTable));

// True when the set carries Button's bit.
bool Has(TMsgDlgButtons Buttons, TMsgDlgBtn Button)
{
    return Buttons & MsgDlgButton(Button);
}

// A canvas measuring as the screen's device context does, with a font.
class TMeasure {
public:
    // Measures on a 1 by 1 RGB32 image using a copy of the given font, so nothing is drawn on
    // screen.
    explicit TMeasure(TFont* Font) : Scratch(1, 1, QImage::Format_RGB32)
    {
        Canvas.Font->Assign(Font);
        Canvas.SetImage(&Scratch);
    }
    // Runs before the members are destroyed, so the canvas lets go of Scratch while the image
    // still exists.
    ~TMeasure() { Canvas.SetImage(nullptr); }
    TRect Text(const WideString& Text, TRect Rect, UINT Flags)
    {
        // DT_CALCRECT only measures: Rect keeps its top-left corner and its right and bottom grow
        // to the text's extent. With DT_WORDBREAK the given width stays the limit.
        Uni_DrawTextW(Canvas.GetHandle(), Text.c_str(), int(Text.size()), &Rect, Flags | DT_CALCRECT);
        return Rect;
    }
    TCanvas Canvas;

private:
    QImage Scratch;
};

// The system's picture of a type (none for custom).
QImage IconOf(TMsgDlgType DlgType)
{
    // Each of the four standard types gets the style's icon at 32 by 32. Custom and any other type
    // get a null image, and the layout then leaves no room for an icon.
    QStyle::StandardPixmap which;
    switch (DlgType) {
    case mtWarning:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case mtError:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case mtInformation:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case mtConfirmation:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        return {};
    }
    return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

void UseMessageFont(TFont* Font)
{
    // Takes the family and point size of the system's general font. A font given in pixels reports
    // a point size of 0 or less, and then the size already in Font is kept.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    Font->SetName(system.family().toStdString());
    if (system.pointSize() > 0)
        Font->SetSize(system.pointSize());
}

int AskOrShow(TMessageBoxRequest::TKind Kind, TUniMessageForm* Form, const WideString& Msg,
              TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, TMsgDlgBtn DefaultButton)
{
    // The form is deleted on every way out: an answer, the end of ShowModal or an exception.
    std::unique_ptr<TUniMessageForm> owned(Form);
    TMessageBoxRequest request;
    request.Kind = Kind;
    request.Text = Msg;
    request.Caption = Form->GetCaption();
    request.DlgType = DlgType;
    request.Buttons = Buttons;
    request.HelpContext = HelpCtx;
    request.DefaultButton = DefaultButton;
    // The cancel button comes from the button set, not from the form, by the same rule the form
    // was built with.
    request.CancelButton = CancelButtonOf(Buttons);
    int result = mrNone;
    // When an answerer handles the request, the form is never shown.
    if (AskMessageBoxAnswerer(request, result))
        return result;
    return Form->ShowModal();
}

int MessageDlgOf(TMessageBoxRequest::TKind Kind, const WideString& Msg, TMsgDlgType DlgType,
                 TMsgDlgButtons Buttons, int HelpCtx, int X, int Y, const WideString& HelpFileName,
                 TMsgDlgBtn DefaultButton)
{
    // The box is built centred on the screen and given poDesigned.
    TUniMessageForm* form = WideCreateMessageDialog(Msg, DlgType, Buttons, DefaultButton);
    form->HelpContext = HelpCtx;
    form->HelpFile = WideToAnsi(HelpFileName);
    // A negative X or Y keeps that coordinate as built. For example, X = 100 and Y = -1 moves only
    // Left. Only when both are negative is the position switched to poScreenCenter.
    if (X >= 0)
        form->SetLeft(X);
    if (Y >= 0)
        form->SetTop(Y);
    if (X < 0 && Y < 0)
        form->SetPosition(poScreenCenter);
    return AskOrShow(Kind, form, Msg, DlgType, Buttons, HelpCtx, DefaultButton);
}

} // namespace

// ------------------------------------------------------------------- form

TUniMessageForm::TUniMessageForm(TComponent* AOwner) : TUniForm(AOwner) {}

WideString TUniMessageForm::ClipboardText()
{
    // The copied text is laid out as: divider, caption, divider, message, divider, button captions
    // each followed by three spaces, divider. The divider is 27 dashes and CR LF.
    const WideString divider = WideString(27, u'-') + u"\r\n";
    WideString buttons;
    for (TUniButton* b : Buttons)
        buttons += WideStripHotkey(b->GetCaption()) + u"   ";
    // Every "&" goes, also a doubled one, as the box copies its buttons.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), u'&'), buttons.end());
    // GivenText is the message as given, not the form BoxText made of it for the label.
    return divider + GetCaption() + u"\r\n" + divider + GivenText + u"\r\n" + divider + buttons + u"\r\n" +
           divider;
}

void TUniMessageForm::KeyDown(WORD& Key, TShiftState Shift)
{
    // Ctrl+C counts only without Shift or Alt. It beeps and copies the box, and the key still goes
    // on to the form. KeyPreview, set when the box is built, lets the form see the key before its
    // buttons do.
    if (Key == 'C' && (Shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl) {
        MessageBeep(0);
        UniClipboard()->SetAsWideText(ClipboardText());
    }
    TUniForm::KeyDown(Key, Shift);
}

// ----------------------------------------------------------------- layout

TDialogUnits DialogUnitsOf(TFont* Font)
{
    // The 52 letters span twice 26 average widths, so size.cx / 26 is twice the average width, and
    // adding 1 before halving rounds to the nearest pixel. For example, cx = 312 gives 12 and then
    // X = 6. Y is the font's full height.
    TMeasure measure(Font);
    const WideString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TSize size;
    GetTextExtentPoint32W(measure.Canvas.GetHandle(), letters.c_str(), int(letters.size()), &size);
    TEXTMETRIC metrics{};
    GetTextMetrics(measure.Canvas.GetHandle(), &metrics);
    return {(size.cx / 26 + 1) / 2, metrics.tmHeight};
}

TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons Buttons)
{
    // Tried in the order OK, then Yes, then Retry. Retry is returned even when Retry is not in the
    // set, and then no button of the box is made the default.
    if (Has(Buttons, mbOK))
        return mbOK;
    if (Has(Buttons, mbYes))
        return mbYes;
    return mbRetry;
}

TMsgDlgBtn CancelButtonOf(TMsgDlgButtons Buttons)
{
    // Tried in the order Cancel, then No, then OK. For example, Yes plus No gives No.
    if (Has(Buttons, mbCancel))
        return mbCancel;
    if (Has(Buttons, mbNo))
        return mbNo;
    return mbOK;
}

WideString GetMessageCaption(TMsgDlgType DlgType)
{
    // A custom type takes the application's title. Any value outside the five types raises
    // EUniInternalError.
    switch (DlgType) {
    case mtWarning:
        return AnsiToWide(SMsgDlgWarning);
    case mtError:
        return AnsiToWide(SMsgDlgError);
    case mtInformation:
        return AnsiToWide(SMsgDlgInformation);
    case mtConfirmation:
        return AnsiToWide(SMsgDlgConfirm);
    case mtCustom:
        return UniApplication()->GetTitle();
    }
    throw EUniInternalError("Unexpected MsgType in GetMessageCaption.");
}

WideString GetButtonCaption(TMsgDlgBtn Button)
{
    if (int(Button) < 0 || int(Button) >= ButtonKinds)
        throw EUniInternalError("Unexpected MsgDlgBtn in GetButtonCaption.");
    return AnsiToWide(ButtonTable[Button].Caption);
}

TUniMessageForm* WideCreateMessageDialog(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return WideCreateMessageDialog(Msg, DlgType, Buttons, DefaultButtonOf(Buttons));
}

TUniMessageForm* WideCreateMessageDialog(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                         TMsgDlgBtn DefaultButton)
{
    const WideString caption = GetMessageCaption(DlgType);
    auto form = std::make_unique<TUniMessageForm>(Application);
    UseMessageFont(form->GetFont());
    form->SetBorderStyle(bsDialog);
    form->SetKeyPreview(true);
    form->SetPosition(poDesigned);

    const TDialogUnits du = DialogUnitsOf(form->GetFont());
    // Horizontal sizes are in quarters of the average character width, and vertical sizes in
    // eighths of the font height. With du = (6, 16) this gives margins of 12 and 16, spacing of 15
    // and 20, buttons 75 by 28 and 6 pixels between buttons.
    const int horzMargin = MulDiv(8, du.X, 4);
    const int vertMargin = MulDiv(8, du.Y, 8);
    const int horzSpacing = MulDiv(10, du.X, 4);
    const int vertSpacing = MulDiv(10, du.Y, 8);
    int buttonWidth = MulDiv(50, du.X, 4);
    const int buttonHeight = MulDiv(14, du.Y, 8);
    const int buttonSpacing = MulDiv(4, du.X, 4);

    TMeasure measure(form->GetFont());
    int buttonCount = 0;
    // This first pass only counts the buttons and widens all of them to the widest caption plus 8
    // pixels.
    for (int b = 0; b < ButtonKinds; ++b) {
        if (!Has(Buttons, TMsgDlgBtn(b)))
            continue;
        ++buttonCount;
        const TRect r = measure.Text(GetButtonCaption(TMsgDlgBtn(b)), TRect(0, 0, 0, 0), DT_SINGLELINE);
        buttonWidth = std::max(buttonWidth, r.Right - r.Left + 8);
    }
    // A long unbroken word wraps within the box too.
    const WideString shown = BoxText(Msg);
    // The text may be at most half the screen wide. Its height is whatever the wrapping needs.
    const TRect textRect =
        measure.Text(shown, TRect(0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0), DT_WORDBREAK | DT_EXPANDTABS);
    const QImage icon = IconOf(DlgType);
    int iconTextWidth = textRect.Right;
    int iconTextHeight = textRect.Bottom;
    // An icon adds its 32 pixels and the spacing before the text, and makes the block at least 32
    // pixels tall.
    if (!icon.isNull()) {
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    // Three buttons 75 wide with 6 between them take 3 * 75 + 2 * 6 = 237 pixels. No buttons take
    // none.
    const int groupWidth =
        buttonCount == 0 ? 0 : buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing;
    form->SetClientWidth(std::max(iconTextWidth, groupWidth) + 2 * horzMargin);
    form->SetClientHeight(iconTextHeight + vertSpacing + buttonHeight + 2 * vertMargin);
    form->SetLeft(GetSystemMetrics(SM_CXSCREEN) / 2 - form->GetWidth() / 2);
    form->SetTop(GetSystemMetrics(SM_CYSCREEN) / 2 - form->GetHeight() / 2);
    form->SetCaption(caption);

    if (!icon.isNull()) {
        form->Image = new TUniImage(form.get());
        form->Image->SetName("Image");
        form->Image->SetParent(form.get());
        TBitmap bitmap;
        bitmap.SetImage(icon);
        form->Image->GetPicture()->SetGraphic(&bitmap);
        form->Image->SetBounds(horzMargin, vertMargin, 32, 32);
    }
    form->Message = new TUniLabel(form.get());
    form->Message->SetName("Message");
    form->Message->SetParent(form.get());
    form->Message->SetWordWrap(true);
    form->Message->SetCaption(shown);
    form->GivenText = Msg;
    form->Message->SetBoundsRect(textRect);
    // The label starts after the icon's space: for example, 32 + horzSpacing + horzMargin when
    // there is an icon. Right-to-left alignment mirrors that position inside the client width.
    int labelLeft = iconTextWidth - textRect.Right + horzMargin;
    if (form->Message->UseRightToLeftAlignment())
        labelLeft = form->GetClientWidth() - labelLeft - form->Message->GetWidth();
    form->Message->SetBounds(labelLeft, vertMargin, textRect.Width(), textRect.Height());

    const TMsgDlgBtn cancelButton = CancelButtonOf(Buttons);
    // The button row is centred and stands below the taller of the icon and the text.
    int x = (form->GetClientWidth() - groupWidth) / 2;
    const int y = iconTextHeight + vertMargin + vertSpacing;
    for (int b = 0; b < ButtonKinds; ++b) {
        if (!Has(Buttons, TMsgDlgBtn(b)))
            continue;
        auto* button = new TUniButton(form.get());
        button->SetName(ButtonTable[b].Name);
        button->SetParent(form.get());
        button->SetCaption(GetButtonCaption(TMsgDlgBtn(b)));
        button->ModalResult = ButtonTable[b].ModalResult;
        // The default button also takes the focus.
        if (b == DefaultButton) {
            button->SetDefault(true);
            form->SetActiveControl(button);
        }
        if (b == cancelButton)
            button->Cancel = true;
        // The box's HelpContext is read when the button is clicked, so MessageDlgOf's later
        // setting is the one used. The button belongs to the form, so the captured pointer lives
        // as long as the button does.
        if (b == mbHelp) {
            TUniMessageForm* box = form.get();
            button->OnClick = [box](TObject*) { Application->HelpContext(box->HelpContext); };
        }
        button->SetBounds(x, y, buttonWidth, buttonHeight);
        form->Buttons.push_back(button);
        x += buttonWidth + buttonSpacing;
    }
    // The caller owns the form from here on.
    return form.release();
}

// ------------------------------------------------------------ the boxes

int WideMessageDlg(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    // -1 for X and Y centres the box on the screen.
    return WideMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1, {}, DefaultButtonOf(Buttons));
}

int WideMessageDlg(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                   TMsgDlgBtn DefaultButton)
{
    return WideMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1, {}, DefaultButton);
}

int WideMessageDlgPos(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                      int Y)
{
    return WideMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, {}, DefaultButtonOf(Buttons));
}

int WideMessageDlgPos(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                      int Y, TMsgDlgBtn DefaultButton)
{
    return WideMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, {}, DefaultButton);
}

int WideMessageDlgPosHelp(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                          int X, int Y, const WideString& HelpFileName)
{
    return WideMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName,
                                 DefaultButtonOf(Buttons));
}

int WideMessageDlgPosHelp(const WideString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                          int X, int Y, const WideString& HelpFileName, TMsgDlgBtn DefaultButton)
{
    return MessageDlgOf(TMessageBoxRequest::MessageDlgKind, Msg, DlgType, Buttons, HelpCtx, X, Y,
                        HelpFileName, DefaultButton);
}

void WideShowMessage(const WideString& Msg)
{
    WideShowMessagePos(Msg, -1, -1);
}

void WideShowMessageFmt(const WideString& Msg, std::initializer_list<TVarRec> Params)
{
    WideShowMessage(Uni_WideFormat(Msg, Params));
}

void WideShowMessagePos(const WideString& Msg, int X, int Y)
{
    // Custom type: the caption is the application's title, there is no icon, only OK is offered,
    // and the help context is 0.
    MessageDlgOf(TMessageBoxRequest::ShowMessageKind, Msg, mtCustom, MsgDlgButton(mbOK), 0, X, Y, {}, mbOK);
}

// ------------------------------------------------------------- prompts

TUniForm* WideCreateInputQueryForm(const WideString& ACaption, const WideString& APrompt,
                                   const WideString& Value)
{
    auto form = std::make_unique<TUniForm>(Application);
    UseMessageFont(form->GetFont());
    form->SetBorderStyle(bsDialog);
    form->SetCaption(ACaption);
    form->SetPosition(poScreenCenter);
    const TDialogUnits du = DialogUnitsOf(form->GetFont());
    // The form is 180 dialog units wide. The prompt and the edit get 164 units, with an 8-unit
    // margin on the left.
    form->SetClientWidth(MulDiv(180, du.X, 4));

    auto* prompt = new TUniLabel(form.get());
    prompt->SetName("Prompt");
    prompt->SetParent(form.get());
    prompt->SetWordWrap(true);
    prompt->SetBounds(MulDiv(8, du.X, 4), MulDiv(8, du.Y, 8), MulDiv(164, du.X, 4), prompt->GetHeight());
    prompt->SetCaption(APrompt);

    auto* edit = new TUniEdit(form.get());
    edit->SetName("Edit");
    edit->SetParent(form.get());
    edit->SetBounds(prompt->GetLeft(), prompt->GetTop() + prompt->GetHeight() + 5, MulDiv(164, du.X, 4),
                    edit->GetHeight());
    // The edit accepts at most 255 characters, and a longer Value is cut to fit.
    edit->SetMaxLength(255);
    edit->SetText(Value.substr(0, 255));
    edit->SelectAll();

    const int top = edit->GetTop() + edit->GetHeight() + 15;
    const int width = MulDiv(50, du.X, 4);
    const int height = MulDiv(14, du.Y, 8);
    auto* ok = new TUniButton(form.get());
    ok->SetName("OK");
    ok->SetParent(form.get());
    ok->SetCaption(AnsiToWide(SMsgDlgOK));
    ok->ModalResult = mrOk;
    ok->SetDefault(true);
    ok->SetBounds(MulDiv(38, du.X, 4), top, width, height);
    auto* cancel = new TUniButton(form.get());
    cancel->SetName("Cancel");
    cancel->SetParent(form.get());
    cancel->SetCaption(AnsiToWide(SMsgDlgCancel));
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;
    cancel->SetBounds(MulDiv(92, du.X, 4), top, width, height);
    // The client area ends 13 pixels below the buttons.
    form->SetClientHeight(cancel->GetTop() + cancel->GetHeight() + 13);
    form->SetActiveControl(edit);
    return form.release();
}

namespace {

// The prompt of WideInputQuery; a masked one shows "*" for every character typed.
bool RunInputQuery(const WideString& ACaption, const WideString& APrompt, WideString& Value, bool Masked)
{
    std::unique_ptr<TUniForm> form(WideCreateInputQueryForm(ACaption, APrompt, Value));
    // The edit is found again by its component name "Edit", which WideCreateInputQueryForm gives
    // it.
    if (auto* edit = qobject_cast<TUniEdit*>(form->FindComponent("Edit")); edit && Masked)
        edit->SetPasswordChar(u'*');
    // An answerer reads and may change the text through request.Value. It starts as the caller's
    // Value.
    WideString edited = Value;
    TMessageBoxRequest request;
    request.Kind = TMessageBoxRequest::InputQueryKind;
    request.Caption = ACaption;
    request.Text = APrompt;
    request.Buttons = mbOKCancel;
    request.DefaultButton = mbOK;
    request.CancelButton = mbCancel;
    request.Value = &edited;
    int result = mrNone;
    if (!AskMessageBoxAnswerer(request, result)) {
        result = form->ShowModal();
        if (auto* edit = qobject_cast<TUniEdit*>(form->FindComponent("Edit")))
            edited = edit->GetText();
    }
    // Any result other than OK leaves Value as it was.
    if (result != mrOk)
        return false;
    // The edit takes at most 255 characters; an answerer's text is held to it too.
    Value = edited.substr(0, 255);
    return true;
}

} // namespace

bool WideInputQuery(const WideString& ACaption, const WideString& APrompt, WideString& Value)
{
    return RunInputQuery(ACaption, APrompt, Value, false);
}

bool WidePasswordQuery(const WideString& ACaption, const WideString& APrompt, WideString& Value)
{
    return RunInputQuery(ACaption, APrompt, Value, true);
}

WideString WideInputBox(const WideString& ACaption, const WideString& APrompt, const WideString& ADefault)
{
    WideString value = ADefault;
    // A cancelled prompt gives ADefault back.
    return WideInputQuery(ACaption, APrompt, value) ? value : ADefault;
}

bool WidePromptForFileName(WideString& AFileName, const WideString& AFilter, const WideString& ADefaultExt,
                           const WideString& ATitle, const WideString& AInitialDir, bool SaveDialog)
{
    // Every text passes through 8-bit strings to and from the dialog. An empty filter offers all
    // files.
    std::unique_ptr<TOpenDialog> dialog(SaveDialog ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
    dialog->SetTitle(WideToAnsi(ATitle));
    dialog->SetDefaultExt(WideToAnsi(ADefaultExt));
    dialog->SetFilter(AFilter.empty() ? AnsiString("All Files (*.*)|*.*") : WideToAnsi(AFilter));
    dialog->SetInitialDir(WideToAnsi(AInitialDir));
    dialog->SetFileName(WideToAnsi(AFileName));
    // A cancelled dialog leaves AFileName unchanged.
    if (!dialog->Execute())
        return false;
    AFileName = AnsiToWide(dialog->GetFileName());
    return true;
}
