/*
 * Edits one user as a row of the user list: a name, a password and its confirmation, and a level
 * kept as the combo box item, with a picture button that toggles it. Entry turns the row into a
 * TUserEntry in the name's code page, and Load fills the row from one. Stored marks the passwords
 * as the ones loaded from the file, and editing either password edit away from that text clears
 * the mark.
 */
#include "admin/FrameUser.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"

namespace {

// Indexes of the two level items, in the order the constructor adds them.
constexpr int OperatorItem = 0;
constexpr int ManagerItem = 1;

} // namespace

TFrameUser::TFrameUser(TComponent* AOwner) : TUniFrame(AOwner, "FrameUser")
{
    Bind(SpeedButtonUser, "SpeedButtonUser");
    Bind(EditName, "EditName");
    Bind(EditPassword, "EditPassword");
    Bind(EditPasswordNext, "EditPasswordNext");
    Bind(ComboBoxUserType, "ComboBoxUserType");
    Bind(SpeedButtonDelete, "SpeedButtonDelete");
    // Two texts in a row from the message table: the operator's first, then the manager's.
    for (int entry : {MessageUserTypes, MessageUserTypes + 1})
        ComboBoxUserType->GetItems()->Add(MessageTexts[size_t(entry)]);
    ComboBoxUserType->SetItemIndex(OperatorItem);
    SpeedButtonUser->OnClick = [this](TObject* s) { SpeedButtonUserClick(s); };
    ComboBoxUserType->OnChange = [this](TObject* s) { ComboBoxUserTypeChange(s); };
    SpeedButtonDelete->OnClick = [this](TObject* s) { SpeedButtonDeleteClick(s); };
    EditPassword->OnChange = [this](TObject*) { PasswordChanged(); };
    EditPasswordNext->OnChange = [this](TObject*) { PasswordChanged(); };
}

bool TFrameUser::IsManager() const
{
    return ComboBoxUserType->GetItemIndex() == ManagerItem;
}

WideString TFrameUser::CodePageProblem() const
{
    return UserCodePageProblem(EditName->GetText(), EditPassword->GetText(), EditPasswordNext->GetText(),
                               NameCodePage());
}

UINT TFrameUser::NameCodePage() const
{
    // The code page loaded with the name holds only while the name is unchanged; any edit of the
    // name switches to CP_ACP.
    return !LoadedName.empty() && EditName->GetText() == LoadedName ? LoadedCodePage : CP_ACP;
}

void TFrameUser::SetManager(bool manager)
{
    ComboBoxUserType->SetItemIndex(manager ? ManagerItem : OperatorItem);
    ShowLevelPicture();
}

void TFrameUser::ShowLevelPicture()
{
    // No picture is shown until the window has handed both bitmaps to the row.
    if (TBitmap* picture = IsManager() ? ManagerPicture : OperatorPicture)
        SpeedButtonUser->SetGlyph(picture);
}

void TFrameUser::SpeedButtonUserClick(TObject*)
{
    SetManager(!IsManager());
}

void TFrameUser::ComboBoxUserTypeChange(TObject*)
{
    ShowLevelPicture();
}

void TFrameUser::SpeedButtonDeleteClick(TObject*)
{
    if (OnDelete)
        OnDelete(this);
}

void TFrameUser::PasswordChanged()
{
    // Once cleared, Stored stays false until the next Load.
    if (Stored && (EditPassword->GetText() != StoredText || EditPasswordNext->GetText() != StoredText))
        Stored = false;
}

TUserEntry TFrameUser::Entry()
{
    TUserEntry user;
    user.Name = EditName->GetText();
    user.CodePage = NameCodePage();
    // Both passwords are converted to the code page the entry reports for its name.
    user.Password = WideToCodePage(EditPassword->GetText(), user.NameCodePage());
    user.PasswordAgain = WideToCodePage(EditPasswordNext->GetText(), user.NameCodePage());
    user.Manager = IsManager();
    user.Stored = Stored;
    user.StoredCheckValue = StoredCheckValue;
    return user;
}

void TFrameUser::Load(const TUserEntry& user)
{
    // With Stored off, the OnChange calls made by SetText below do nothing; its real value and
    // StoredText are only set afterwards.
    Stored = false;
    EditName->SetText(user.Name);
    LoadedName = user.Name;
    LoadedCodePage = user.CodePage;
    EditPassword->SetText(CodePageToWide(user.Password, user.NameCodePage()));
    EditPasswordNext->SetText(CodePageToWide(user.PasswordAgain, user.NameCodePage()));
    Stored = user.Stored;
    StoredCheckValue = user.StoredCheckValue;
    StoredText = CodePageToWide(user.Password, user.NameCodePage());
    SetManager(user.Manager);
}
