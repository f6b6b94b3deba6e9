#pragma once
// TFormUser: "User Manager". Edits the list of up to ten users of a printer
// of the Zelt family, keeps it in "Users.INI" in the data folder (readable
// by its owner only), sends it to the printer as check values, and switches
// the printer's security on and off.
#include "admin/UserList.h"
#include "widgets/controls/UniForms.h"

#include <array>
#include <vector>

class TFrameUser;
class TUniToolButton;
class TUniPanel;
class TUniLabel;
class TImage;
class TTimer;
class TUniStatusBar;
class TPrinterLink;

class TFormUser : public TUniForm {
    Q_OBJECT
public:
    explicit TFormUser(TComponent* AOwner);
    ~TFormUser() override;

    TUniPanel* _PanelUser = nullptr;
    TImage* ImageOperator = nullptr;
    TImage* ImageManager = nullptr;
    TUniToolButton* ToolButtonClearUsers = nullptr;
    TUniToolButton* ToolButtonReadSettings = nullptr;
    TUniToolButton* ToolButtonWriteSettings = nullptr;
    TUniToolButton* ToolButtonAddUser = nullptr;
    TUniToolButton* ToolButtonSendToPrinter = nullptr;
    TUniToolButton* ToolButtonSecurityOn = nullptr;
    TUniToolButton* ToolButtonSecurityOff = nullptr;
    TUniToolButton* ToolButtonClose = nullptr;
    TTimer* _TimerDelete = nullptr;
    // What the window last sent where.
    TUniStatusBar* _StatusBarUser = nullptr;
    // The column heading over the rows' delete buttons, whose caption they take.
    TUniLabel* LabelUsername = nullptr;
    TUniLabel* LabelPassword = nullptr;
    TUniLabel* LabelConfirmPassword = nullptr;
    TUniLabel* LabelAccess = nullptr;
    TUniLabel* LabelDelete = nullptr;

    // The link the window sends through, and the users file.
    TPrinterLink* Link;
    AnsiString UsersFile = UsersFileName;

    // Slot i holds a row or none.
    std::array<TFrameUser*, MaxUsers> UserRows{};
    int16_t UserRowCount = 0;
    int16_t UserRowToDelete = 0;

    // Adds a row in the first empty slot; the count before, or -1 when all
    // ten are taken.
    int AddUserRow();
    void ClearUserRows();
    void ReadUsersFile();
    // False when the list was not written (a message said why).
    bool WriteUsersFile();
    // The users of the rows in slot order.
    std::vector<TUserEntry> Users() const;
    // True when the list may be stored or sent; otherwise says why and puts
    // the focus on the entry at fault.
    bool CheckUsers();

    void FormShow(TObject* Sender);
    void ToolButtonReadSettingsClick(TObject* Sender);
    void ToolButtonWriteSettingsClick(TObject* Sender);
    void ToolButtonAddUserClick(TObject* Sender);
    void ToolButtonClearUsersClick(TObject* Sender);
    void ToolButtonSendToPrinterClick(TObject* Sender);
    void ToolButtonSecurityOnClick(TObject* Sender);
    void ToolButtonSecurityOffClick(TObject* Sender);
    void _TimerDeleteTimer(TObject* Sender);

private:
    TFrameUser* NewRow();
    // The focus on one entry of the user-th row, its text selected.
    void FocusUserEntry(int user, TUserField field);
    void DeleteRowSoon(TFrameUser* row);
    int RowNumber = 0;
};

extern TFormUser* FormUser;
