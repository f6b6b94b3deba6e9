#pragma once
// The list of a printer's users as the user manager keeps it: up to ten
// users with a name, a password and a level, the file "Users.INI" that holds
// them between runs, the checks before they are stored or sent, and the
// message that gives them to the printer. Names and passwords leave the
// program only as their user check values (UserCheckValue), so a name or
// password is matched without regard to case, as the login matches it.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

inline constexpr int MaxUsers = 10;
// A row takes a name and a password of at most this many characters.
inline constexpr size_t LongestUserText = 30;
// The prefix of a password check value in "Users.INI".
inline constexpr const char* StoredPasswordPrefix = "_CRC_";

struct TUserEntry {
    AnsiString Name;
    // The name as "Users.INI" holds it, when the code page cannot (a file
    // written as UTF-16): shown whole, so that writing or sending the list
    // is refused with the name rather than storing Name's "?".
    WideString ShownName;
    // The two password edits as typed.
    AnsiString Password;
    AnsiString PasswordAgain;
    bool Manager = false;
    // The password is a check value read from "Users.INI": no password was
    // typed, and the value stands for it. Only the file sets this; a typed
    // text that looks like a stored value is a password like any other.
    bool Stored = false;
    uint32_t StoredCheckValue = 0;

    // The check value of the password the printer is to know.
    uint32_t PasswordCheckValue() const;
    // The password as "Users.INI" stores it: "_CRC_" and its check value.
    AnsiString StoredPassword() const;
};

// The users of "Users.INI": sections "1", "2", ... until the first without a
// name, at most MaxUsers. A "Password" of "_CRC_" and a number up to 65535 is
// a stored check value; any other text is taken as a password typed. An
// "Access" other than "Operator" is a manager. A user whose name or
// password is longer than a row takes is left out (never cut), its section
// number added to `leftOut`.
std::vector<TUserEntry> ReadUsersFile(const AnsiString& fileName, std::vector<int>* leftOut = nullptr);
// Writes the users as sections "1", "2", ... with "Name", "Password" (always
// the stored form) and "Access". The file is replaced whole, readable by its
// owner only (0600); false when it cannot be written, the old file then
// stays as it was.
bool WriteUsersFile(const AnsiString& fileName, const std::vector<TUserEntry>& users);

// What of a user is at fault.
enum class TUserField { None, Name, Password, PasswordAgain };
struct TUsersProblem {
    // The message; empty when the list can be stored and sent.
    WideString Text;
    // The user at fault (from 0) and the entry to correct; -1 and None when
    // the list as a whole is at fault.
    int User = -1;
    TUserField Field = TUserField::None;
};
// The first problem that keeps the list from being stored or sent: no
// manager (checked first), no users, then user by user a name missing or
// holding a control character, a password missing, passwords that differ.
TUsersProblem UsersProblem(const std::vector<TUserEntry>& users);
// The message for a user name or password (either of the two typed) holding
// a character the code page cannot hold, which would be stored and sent as
// "?"; empty when the code page holds them all. The password is never shown.
WideString UserCodePageProblem(const WideString& name, const WideString& password,
                               const WideString& passwordAgain = {});
// True when some user is a manager.
bool HasManager(const std::vector<TUserEntry>& users);

// One "SET_USER" block per user, in order, joined into one message:
// "SET_USER", "NAME_CRC=n", "PASSWORD_CRC=p", "ACCESS_LEVEL=a" (1 operator,
// 2 manager), each line ending in CR LF.
AnsiString BuildSetUsersMessage(const std::vector<TUserEntry>& users);

inline constexpr const char* ClearUserListCommand = "CLEAR_USER_LIST";
// "SET_SECURITY_LEVEL 1" or "SET_SECURITY_LEVEL 0".
AnsiString SecurityCommand(bool on);
