#pragma once
// TFrameUser: one row of the user manager: the level picture (a click
// changes the level), the name, the password twice, the level chosen from
// "Operator" and "Manager", and a delete button. A row loaded from the users
// file holds the stored check value of its password until a password edit is
// changed.
#include "admin/UserList.h"
#include "widgets/controls/UniForms.h"

#include <functional>

class TUniSpeedButton;
class TUniEdit;
class TUniComboBox;
class TBitmap;

class TFrameUser : public TUniFrame {
    Q_OBJECT
public:
    explicit TFrameUser(TComponent* AOwner);

    // Rows are this tall.
    static constexpr int RowHeight = 38;

    TUniSpeedButton* SpeedButtonUser = nullptr;
    TUniEdit* EditName = nullptr;
    TUniEdit* EditPassword = nullptr;
    TUniEdit* EditPasswordNext = nullptr;
    TUniComboBox* ComboBoxUserType = nullptr;
    TUniSpeedButton* SpeedButtonDelete = nullptr;

    // The pictures of the two levels (the user window's hidden images).
    TBitmap* OperatorPicture = nullptr;
    TBitmap* ManagerPicture = nullptr;
    // The row's delete button was pressed.
    std::function<void(TFrameUser* Row)> OnDelete;

    void SpeedButtonUserClick(TObject* Sender);
    void ComboBoxUserTypeChange(TObject* Sender);
    void SpeedButtonDeleteClick(TObject* Sender);

    // The user the row shows, and filling the row from one.
    TUserEntry Entry();
    void Load(const TUserEntry& user);
    bool IsManager() const;
    // The message for a name or password the row's code page cannot hold;
    // empty when the row can be stored and sent as typed.
    WideString CodePageProblem() const;
    // The row's code page: the page its user was loaded with while the name
    // is as loaded, else the ANSI code page it is typed in.
    UINT NameCodePage() const;
    void SetManager(bool manager);

private:
    void ShowLevelPicture();
    void PasswordChanged();

    // The stored check value loaded from the file and the text its edits
    // showed; cleared as soon as either edit says something else.
    bool Stored = false;
    uint32_t StoredCheckValue = 0;
    WideString StoredText;
    // The name as loaded and the code page it came with.
    WideString LoadedName;
    UINT LoadedCodePage = CP_ACP;
};
