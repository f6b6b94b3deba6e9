/*
 * Routes MessageBox, MessageDlg and ShowMessage each into one TMessageBoxRequest and sends it
 * through Ask. If an answerer is installed, it gives the result; otherwise ShowBox builds a
 * QMessageBox from a list of button specs, a default index and an escape result. The Win32 flags
 * or the MessageDlg button set decide that list. BoxText breaks long unbroken runs of text, and a
 * spacer keeps the box as wide as its title needs. One answerer, held in a function-local static,
 * serves all three calls and AskMessageBoxAnswerer.
 */
#include "platform/gui/dialogs/Dialogs.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/graphics/AnsiText.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

AnsiString ApplicationTitle()
{
    // Empty when no title hook is set.
    return ApplicationHooks().Title ? ApplicationHooks().Title() : AnsiString();
}

TMessageBoxAnswerer& Answerer()
{
    // Empty at start, so the real boxes show until SetMessageBoxAnswerer installs one.
    static TMessageBoxAnswerer answerer;
    return answerer;
}

// One button to add to a box, and the result ShowBox returns when it is pressed.
struct ButtonSpec {
    QMessageBox::StandardButton Qt;
    int Result;
};

QMessageBox::Icon IconFor(UINT flags)
{
    // Only the icon bits count: MB_ICONWARNING | MB_YESNO (0x34) masks to 0x30, Warning; a value
    // no case names gives no icon.
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// How wide a window must be for the window system to show its title whole:
// the title in a bold form of the window's font, and room for the bar's
// icon and three buttons, each at least two lines of text wide, as title
// bars draw them.
int TitleBarRoom(const QWidget& window, const QString& title)
{
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                                2 * metrics.height());
    return metrics.horizontalAdvance(title) + 4 * button + 2 * metrics.height();
}

// Shows a real box and returns the result of the button pressed (or of the
// escape button when the box is closed).
int ShowBox(const TMessageBoxRequest& request, QMessageBox::Icon icon, const std::vector<ButtonSpec>& buttons,
            size_t defaultIndex, int escapeResult)
{
    // A box without a caption of its own carries the program's title, not
    // whatever name the window system would make up for it.
    const WideString caption = request.Caption.empty() ? AnsiToWide(ApplicationTitle()) : request.Caption;
    QMessageBox box(icon, WideToQString(caption), WideToQString(BoxText(request.Text)));
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const ButtonSpec& b : buttons)
        made.emplace_back(box.addButton(b.Qt), b.Result);
    // An index past the list, such as MB_DEFBUTTON3 on a two-button box, sets no default and
    // leaves the choice to Qt.
    if (defaultIndex < made.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(made[defaultIndex].first));
    // A short text ("Logged out") makes a narrow box, whose title the window
    // system would cut: the box is made as wide as its title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarRoom(box, box.windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // As on Windows, Ctrl+C copies the whole box: caption, text and buttons.
    QShortcut copy(QKeySequence::Copy, &box);
    // The captured references stay valid because the shortcut and its connection end with this
    // call, after exec returns.
    QObject::connect(&copy, &QShortcut::activated, &box, [&box, &request, &made] {
        const QString divider = QString(27, u'-') + u'\n';
        QString buttons;
        for (const auto& made1 : made)
            buttons += made1.first->text().remove(u'&') + QStringLiteral("   ");
        QGuiApplication::clipboard()->setText(divider + box.windowTitle() + u'\n' + divider +
                                              WideToQString(request.Text) + u'\n' + divider + buttons +
                                              u'\n' + divider);
    });
    box.exec();
    // Closing the box without one of the listed buttons matches none, so the escape result is
    // returned.
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return escapeResult;
}

} // namespace

WideString BoxText(const WideString& Text)
{
    WideString text;
    // One extra slot per BoxRunLimit characters covers the most spaces that can be inserted.
    text.reserve(Text.size() + Text.size() / BoxRunLimit);
    size_t run = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        const QChar c(Text[i]);
        // Never before a blank (a place to break already), inside a pair of
        // surrogates or before a mark that belongs to the letter before it.
        const bool breaks = c.isSpace() || c.unicode() == 0x200B;
        // run counts the characters since the last blank or break, and the space goes before the
        // character that would pass the limit. With 45 letters in a row, the output is 40 letters,
        // a zero-width space, then 5 letters. A surrogate tail or mark at that point puts the
        // break off to the next character that allows one.
        if (run >= BoxRunLimit && !breaks && !c.isLowSurrogate() && !c.isMark()) {
            text += u'\u200B';
            run = 0;
        }
        text += Text[i];
        run = breaks ? 0 : run + 1;
    }
    return text;
}

bool AskMessageBoxAnswerer(const TMessageBoxRequest& Request, int& Result)
{
    // With no answerer, Result is left untouched and the caller shows its own box.
    if (!Answerer())
        return false;
    Result = Answerer()(Request);
    return true;
}

namespace {

int Ask(const TMessageBoxRequest& request, const std::function<int()>& real)
{
    // real runs only when no answerer is installed.
    if (Answerer())
        return Answerer()(request);
    return real();
}

int MessageBoxRequest(const TMessageBoxRequest& request)
{
    return Ask(request, [&] {
        std::vector<ButtonSpec> buttons;
        int escape = IDCANCEL;
        // Escape gives Cancel by default, Abort for Abort/Retry/Ignore, No for Yes/No, and OK for
        // a lone OK; an unknown type shows a single OK.
        switch (request.Flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            escape = IDABORT;
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            escape = IDNO;
            break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
            escape = IDOK;
            break;
        }
        // MB_DEFBUTTON3 wins over MB_DEFBUTTON2; MB_YESNO | MB_DEFBUTTON2 makes No (index 1) the
        // default.
        const size_t def = (request.Flags & MB_DEFBUTTON3) ? 2 : (request.Flags & MB_DEFBUTTON2) ? 1 : 0;
        return ShowBox(request, IconFor(request.Flags), buttons, def, escape);
    });
}

AnsiString DialogCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return SMsgDlgWarning;
    case mtError:
        return SMsgDlgError;
    case mtInformation:
        return SMsgDlgInformation;
    case mtConfirmation:
        return SMsgDlgConfirm;
    default:
        // mtCustom, and any type number outside the enum, takes the application title.
        return ApplicationTitle();
    }
}

} // namespace

TMessageBoxAnswerer SetMessageBoxAnswerer(TMessageBoxAnswerer Answerer_)
{
    // Installs the new answerer and hands back the old one, so a caller can restore it.
    return std::exchange(Answerer(), std::move(Answerer_));
}

int MessageBoxA(HWND, const char* Text, const char* Caption, UINT Type)
{
    TMessageBoxRequest request;
    request.Text = AnsiToWide(Text ? Text : "");
    // A null caption becomes "Error"; an empty one stays empty, and ShowBox then uses the
    // application title.
    request.Caption = AnsiToWide(Caption ? Caption : "Error");
    request.Flags = Type;
    return MessageBoxRequest(request);
}

int MessageBoxW(HWND, const WideChar* Text, const WideChar* Caption, UINT Type)
{
    TMessageBoxRequest request;
    request.Text = Text ? WideString(Text) : WideString();
    request.Caption = Caption ? WideString(Caption) : WideString(u"Error");
    request.Flags = Type;
    return MessageBoxRequest(request);
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    TMessageBoxRequest request;
    request.Kind = TMessageBoxRequest::MessageDlgKind;
    request.Text = AnsiToWide(Msg);
    request.Caption = AnsiToWide(DialogCaption(DlgType));
    request.DlgType = DlgType;
    request.Buttons = Buttons;
    request.HelpContext = HelpCtx;
    return Ask(request, [&] {
        // The table fixes the order in which buttons appear, whatever the order of the bits in
        // Buttons; Help returns mrNone.
        static const std::pair<TMsgDlgBtn, ButtonSpec> order[] = {
            {mbYes, {QMessageBox::Yes, mrYes}},
            {mbNo, {QMessageBox::No, mrNo}},
            {mbOK, {QMessageBox::Ok, mrOk}},
            {mbCancel, {QMessageBox::Cancel, mrCancel}},
            {mbAbort, {QMessageBox::Abort, mrAbort}},
            {mbRetry, {QMessageBox::Retry, mrRetry}},
            {mbIgnore, {QMessageBox::Ignore, mrIgnore}},
            {mbAll, {QMessageBox::YesToAll, mrAll}},
            {mbNoToAll, {QMessageBox::NoToAll, mrNoToAll}},
            {mbYesToAll, {QMessageBox::YesToAll, mrYesToAll}},
            {mbHelp, {QMessageBox::Help, mrNone}},
        };
        std::vector<ButtonSpec> buttons;
        int escape = mrCancel;
        for (const auto& [btn, spec] : order)
            if (Buttons & MsgDlgButton(btn))
                buttons.push_back(spec);
        // Without Cancel, Escape gives No if present, else OK, else still mrCancel.
        if (!(Buttons & MsgDlgButton(mbCancel)))
            escape = (Buttons & MsgDlgButton(mbNo)) ? mrNo : (Buttons & MsgDlgButton(mbOK)) ? mrOk : mrCancel;
        // Indexed by DlgType, in the enum's order from mtWarning to mtCustom.
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question,
                                                  QMessageBox::NoIcon};
        // The first button shown is the default.
        return ShowBox(request, icons[DlgType], buttons, 0, escape);
    });
}

void ShowMessage(const AnsiString& Msg)
{
    TMessageBoxRequest request;
    request.Kind = TMessageBoxRequest::ShowMessageKind;
    request.Text = AnsiToWide(Msg);
    request.Caption = AnsiToWide(ApplicationTitle());
    request.Buttons = MsgDlgButton(mbOK);
    // The result, from the answerer or the box, is dropped.
    Ask(request, [&] { return ShowBox(request, QMessageBox::NoIcon, {{QMessageBox::Ok, mrOk}}, 0, mrOk); });
}
