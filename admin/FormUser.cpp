/*
 * Keeps a window of user rows in a fixed array of slots, each slot holding one row frame or none,
 * with UserRowCount equal to the number of filled slots. NewRow fills the first empty slot, while
 * a row's delete button only records its slot so that the timer frees it later. Users() collects
 * the rows in slot order, and that one list is checked, written to the users file, or sent to the
 * printer through Link. Each showing of the window, and each click on Read settings, throws the
 * rows away and rebuilds them from the file.
 */
#include "admin/FormUser.h"

#include "admin/FrameUser.h"
#include "admin/PrinterTools.h"
#include "label/LabelFormBase.h"
#include "link/PrinterFraming.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <filesystem>

TFormUser* FormUser = nullptr;

namespace {

// Width and height in pixels of both level pictures.
constexpr int PictureSize = 28;

// The level pictures: a person, and for a manager a person with a gold key.
void DrawUserPicture(TBitmap* picture, bool manager)
{
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(PictureSize, PictureSize);
    TCanvas* canvas = picture->Canvas;
    // The whole square is filled with the button face colour first, so everything outside the
    // figure matches the button it is shown on.
    canvas->Brush->SetColor(clBtnFace);
    canvas->FillRect(TRect(0, 0, PictureSize, PictureSize));
    canvas->Pen->SetColor(TColor(0x404040));
    // Colours are 0x00BBGGRR: a navy coat for a manager, steel blue otherwise.
    canvas->Brush->SetColor(manager ? TColor(0x8B4513) : TColor(0xB48246));
    // The body's ellipse runs from 15 to 34 in height, but the picture ends at 28, so its lower
    // part is cut off.
    canvas->Ellipse(4, 15, 24, 34);
    canvas->Brush->SetColor(TColor(0xA0C8F0));
    // The head's box ends at 15, where the body's box starts.
    canvas->Ellipse(8, 3, 20, 15);
    if (manager) {
        // Gold in 0x00BBGGRR: red FF, green C0, blue 00. A ring is drawn at the right of the body,
        // with a shaft running from it down to the bottom edge.
        canvas->Brush->SetColor(TColor(0x00C0FF));
        canvas->Ellipse(17, 16, 25, 24);
        canvas->Rectangle(20, 23, 23, 28);
    }
}

} // namespace

TFormUser::TFormUser(TComponent* AOwner) : TUniForm(AOwner, "FormUser"), Link(&PrinterLink)
{
    Bind(_PanelUser, "_PanelUser");
    Bind(ImageOperator, "ImageOperator");
    Bind(ImageManager, "ImageManager");
    Bind(ToolButtonClearUsers, "ToolButtonClearUsers");
    Bind(ToolButtonReadSettings, "ToolButtonReadSettings");
    Bind(ToolButtonWriteSettings, "ToolButtonWriteSettings");
    Bind(ToolButtonAddUser, "ToolButtonAddUser");
    Bind(ToolButtonSendToPrinter, "ToolButtonSendToPrinter");
    Bind(ToolButtonSecurityOn, "ToolButtonSecurityOn");
    Bind(ToolButtonSecurityOff, "ToolButtonSecurityOff");
    Bind(ToolButtonClose, "ToolButtonClose");
    Bind(_TimerDelete, "_TimerDelete");
    Bind(_StatusBarUser, "_StatusBarUser");
    Bind(LabelUsername, "LabelUsername");
    Bind(LabelPassword, "LabelPassword");
    Bind(LabelConfirmPassword, "LabelConfirmPassword");
    Bind(LabelAccess, "LabelAccess");
    Bind(LabelDelete, "LabelDelete");
    // The two pictures are drawn once here; every row made by NewRow points at these same bitmaps
    // instead of drawing its own.
    DrawUserPicture(ImageOperator->GetPicture()->GetBitmap(), false);
    DrawUserPicture(ImageManager->GetPicture()->GetBitmap(), true);
    OnShow = [this](TObject* s) { FormShow(s); };
    ToolButtonClearUsers->OnClick = [this](TObject* s) { ToolButtonClearUsersClick(s); };
    ToolButtonReadSettings->OnClick = [this](TObject* s) { ToolButtonReadSettingsClick(s); };
    ToolButtonWriteSettings->OnClick = [this](TObject* s) { ToolButtonWriteSettingsClick(s); };
    ToolButtonAddUser->OnClick = [this](TObject* s) { ToolButtonAddUserClick(s); };
    ToolButtonSendToPrinter->OnClick = [this](TObject* s) { ToolButtonSendToPrinterClick(s); };
    ToolButtonSecurityOn->OnClick = [this](TObject* s) { ToolButtonSecurityOnClick(s); };
    ToolButtonSecurityOff->OnClick = [this](TObject* s) { ToolButtonSecurityOffClick(s); };
    _TimerDelete->OnTimer = [this](TObject* s) { _TimerDeleteTimer(s); };
    CloseOnEscape(this, ToolButtonClose);
}

TFormUser::~TFormUser()
{
    // The global is cleared only when it refers to this window, so destroying some other instance
    // leaves it alone.
    if (FormUser == this)
        FormUser = nullptr;
}

int TFormUser::AddUserRow()
{
    // NewRow raises the count, so it is read beforehand. With rows in slots 0 and 2, the new row
    // lands in slot 1 but 2 is returned.
    const int before = UserRowCount;
    return NewRow() ? before : -1;
}

TFrameUser* TFormUser::NewRow()
{
    if (UserRowCount >= MaxUsers)
        return nullptr;
    // The search always finds an empty slot, because the count is below MaxUsers and equals the
    // number of filled slots.
    size_t slot = 0;
    while (UserRows[slot])
        ++slot;
    auto* row = new TFrameUser(this);
    // RowNumber only ever grows, so names stay unique even when a slot is reused after a deletion.
    row->SetName("Frames" + std::to_string(++RowNumber));
    // The tag carries the slot, which is how DeleteRowSoon finds the row again.
    row->SetTag(int(slot));
    row->OperatorPicture = ImageOperator->GetPicture()->GetBitmap();
    row->ManagerPicture = ImageManager->GetPicture()->GetBitmap();
    row->OnDelete = [this](TFrameUser* r) { DeleteRowSoon(r); };
    // A row says what its columns' headings say, in the language shown: the
    // language files hold the window's texts, not those of its rows.
    row->SpeedButtonDelete->SetCaption(LabelDelete->GetCaption());
    row->SpeedButtonDelete->SetHint(LabelDelete->GetHint());
    row->SpeedButtonUser->SetHint(LabelAccess->GetHint());
    // Rows stand in slot order from the top.
    row->SetBounds(0, int(slot) * TFrameUser::RowHeight, _PanelUser->GetClientWidth(), TFrameUser::RowHeight);
    row->SetParent(_PanelUser);
    row->SetAlign(alTop);
    // A new row starts as an operator; SetManager also shows its picture, which the two lines
    // above made available.
    row->SetManager(false);
    UserRows[slot] = row;
    ++UserRowCount;
    // The add button is switched off once every slot is filled.
    ToolButtonAddUser->SetEnabled(UserRowCount < MaxUsers);
    return row;
}

void TFormUser::ClearUserRows()
{
    // Every row is freed and its slot emptied, so the count restarts at zero and adding is
    // possible again.
    for (TFrameUser*& row : UserRows) {
        delete row;
        row = nullptr;
    }
    UserRowCount = 0;
    ToolButtonAddUser->SetEnabled(true);
}

void TFormUser::DeleteRowSoon(TFrameUser* row)
{
    // The row is freed from the timer, not inside its own button's click.
    UserRowToDelete = int16_t(row->GetTag());
    _TimerDelete->SetEnabled(true);
}

void TFormUser::_TimerDeleteTimer(TObject*)
{
    // The timer is stopped first, so each request frees at most one row.
    _TimerDelete->SetEnabled(false);
    // A slot that is out of range or already empty is ignored, for example when FormShow cleared
    // the rows before the timer fired.
    if (UserRowToDelete < 0 || UserRowToDelete >= MaxUsers || !UserRows[size_t(UserRowToDelete)])
        return;
    delete UserRows[size_t(UserRowToDelete)];
    UserRows[size_t(UserRowToDelete)] = nullptr;
    --UserRowCount;
    ToolButtonAddUser->SetEnabled(UserRowCount < MaxUsers);
}

std::vector<TUserEntry> TFormUser::Users() const
{
    // Empty slots are skipped, so positions here are not slots: with rows in slots 0 and 3, the
    // row in slot 3 becomes entry 1.
    std::vector<TUserEntry> users;
    for (TFrameUser* row : UserRows)
        if (row)
            users.push_back(row->Entry());
    return users;
}

bool TFormUser::CheckUsers()
{
    // A character the code page cannot hold would be stored and sent as "?":
    // such a row is refused before anything else is looked at.
    for (TFrameUser* row : UserRows)
        if (row) {
            const WideString problem = row->CodePageProblem();
            if (!problem.empty()) {
                LabelShowMessage(problem);
                return false;
            }
        }
    // An empty text means the list passed; otherwise User is a position in Users() and Field is
    // the entry at fault.
    const TUsersProblem problem = UsersProblem(Users());
    if (problem.Text.empty())
        return true;
    LabelShowMessage(problem.Text);
    FocusUserEntry(problem.User, problem.Field);
    return false;
}

void TFormUser::FocusUserEntry(int user, TUserField field)
{
    // The users are the rows in slot order.
    TFrameUser* row = nullptr;
    // The count of occupied slots is taken down until it reaches zero. User 1 with rows in slots 0
    // and 3 picks slot 3.
    for (TFrameUser* candidate : UserRows)
        if (candidate && user-- == 0) {
            row = candidate;
            break;
        }
    // An unknown position or a None field leaves the message without any focus.
    if (!row || field == TUserField::None)
        return;
    // Any field other than Name and Password stands for the confirmation edit.
    TUniEdit* edit = field == TUserField::Name       ? row->EditName
                     : field == TUserField::Password ? row->EditPassword
                                                     : row->EditPasswordNext;
    // The focus is only moved while the window is showing and the edit can take it; the text is
    // selected either way.
    if (GetShowing() && edit->CanFocus())
        edit->SetFocus();
    edit->SelectAll();
}

void TFormUser::ReadUsersFile()
{
    // The panel stays hidden while the rows are built, then shows them all at once.
    _PanelUser->SetVisible(false);
    std::vector<int> leftOut;
    const std::vector<TUserEntry> users = ::ReadUsersFile(UsersFile, &leftOut);
    // Each section the reader left out, because its name was too long, gets its own message giving
    // its number and LongestUserText.
    for (int section : leftOut)
        LabelShowMessage(WideFormat(MessageTexts[TextUsersFileNameTooLong], {section, LongestUserText}));
    for (const TUserEntry& user : users) {
        TFrameUser* row = NewRow();
        // Users beyond the last free slot are dropped without a message.
        if (!row)
            break;
        row->Load(user);
    }
    _PanelUser->SetVisible(true);
}

bool TFormUser::WriteUsersFile()
{
    // CheckUsers runs first, so a list that fails it is never written; a failed write gets a
    // message of its own.
    if (!CheckUsers())
        return false;
    if (!::WriteUsersFile(UsersFile, Users())) {
        LabelShowMessage(MessageText(TextUsersFileNotWritten));
        return false;
    }
    return true;
}

void TFormUser::FormShow(TObject*)
{
    // The status line is emptied, and any unsaved edits are discarded for the file's contents.
    _StatusBarUser->SetSimpleText(WideString());
    ClearUserRows();
    ReadUsersFile();
}

void TFormUser::ToolButtonReadSettingsClick(TObject* Sender)
{
    FormShow(Sender);
}

void TFormUser::ToolButtonWriteSettingsClick(TObject*)
{
    // Where the list went, on the status line: no box to click away.
    if (!WriteUsersFile())
        return;
    const int count = int(Users().size());
    // The path is tidied without touching the disk, so "dir/./x/../file" is shown as "dir/file".
    const WideString path =
        UTF8Decode(std::filesystem::path(NativePathFromAnsi(UsersFile)).lexically_normal().string());
    // One user has a sentence of its own: many languages change the noun.
    _StatusBarUser->SetSimpleText(count == 1 ? MessageText(TextUserWritten, {path})
                                             : MessageText(TextUsersWritten, {count, path}));
}

void TFormUser::ToolButtonAddUserClick(TObject*)
{
    AddUserRow();
}

void TFormUser::ToolButtonClearUsersClick(TObject*)
{
    // One click would leave the printer without users.
    if (LabelAskYesNo(MessageText(TextClearUserLists)) != mrYes)
        return;
    // The rows go whatever the printer answers; the file stays as it is until it is written.
    ClearUserRows();
    AnsiString reply;
    Link->SendAndLookForReply(ClearUserListCommand, reply);
}

void TFormUser::ToolButtonSendToPrinterClick(TObject*)
{
    if (!CheckUsers())
        return;
    AnsiString reply;
    // The printer's list is cleared before the new one is sent. If that clear fails, nothing more
    // is sent; if the second send fails, the status line is left unchanged.
    if (!Link->SendAndLookForReply(ClearUserListCommand, reply))
        return;
    const std::vector<TUserEntry> users = Users();
    if (Link->SendAndLookForReply(BuildSetUsersMessage(users), reply))
        _StatusBarUser->SetSimpleText(
            MessageText(TextUsersSent, {CurrentFavouriteShownName(), int(users.size())}));
}

void TFormUser::ToolButtonSecurityOnClick(TObject*)
{
    // Without a manager nobody could change the printer's settings again.
    if (!HasManager(Users()) && LabelAskYesNo(MessageText(TextSecurityWithoutManager)) != mrYes)
        return;
    AnsiString reply;
    // The status line changes only when the printer took the command.
    if (Link->SendAndLookForReply(SecurityCommand(true), reply))
        _StatusBarUser->SetSimpleText(MessageText(TextSecurityOn, {CurrentFavouriteShownName()}));
}

void TFormUser::ToolButtonSecurityOffClick(TObject*)
{
    // A printer with security on takes this from a manager only: its bare
    // refusal does not say so.
    AnsiString reply;
    // Only a failed exchange returns here; a refusal comes back as an error reply and is told
    // apart on the next line.
    if (!Link->SendIgnoreErrorReply(SecurityCommand(false), reply))
        return;
    if (IsErrorReply(reply))
        LabelShowMessage(MessageTexts[TextSecurityOffNeedsManager]);
    else
        _StatusBarUser->SetSimpleText(MessageText(TextSecurityOff, {CurrentFavouriteShownName()}));
}
