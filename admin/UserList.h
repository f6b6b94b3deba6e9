#pragma once
// The list of a printer's users as the user manager keeps it: up to ten
// users with a name, a password and a level, the file "Users.INI" that holds
// them between runs, the checks before they are stored or sent, and the
// message that gives them to the printer. Names and passwords leave the
// program only as their user check values (UserCheckValue), so a name or
// password is matched without regard to case, as the login matches it.
//
// A user's check values are those of the name's and the password's bytes in
// a code page: the page the user was made in, which "Users.INI" keeps beside
// the name ("Code Page"), so that a list sent after a start in another
// language gives the printer the values it had, and the user logs in there
// as well. The file is written in UTF-8 and keeps the name's letters whatever
// the code page; a file written before, in 8-bit text and without pages, is
// made UTF-8 at the start, each user given the page of the run that wrote it.
#include "platform/os/CodePages.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

class TIniDocument;

inline constexpr int MaxUsers = 10;
// A row takes a name and a password of at most this many characters.
inline constexpr size_t LongestUserText = 30;
// The prefix of a password check value in "Users.INI".
inline constexpr const char* StoredPasswordPrefix = "_CRC_";
// The users file, next to the program.
inline constexpr const char* UsersFileName = ".\\Users.INI";

struct TUserEntry {
    WideString Name;
    // The code page the user was made in, whose bytes give the check values
    // of the name and the password; CP_ACP for the ANSI code page of this run.
    UINT CodePage = CP_ACP;
    // The two password edits as typed, in that code page.
    AnsiString Password;
    AnsiString PasswordAgain;
    bool Manager = false;
    // The password is a check value read from "Users.INI": no password was
    // typed, and the value stands for it. Only the file sets this; a typed
    // text that looks like a stored value is a password like any other.
    bool Stored = false;
    uint32_t StoredCheckValue = 0;

    // The check values of the name and the password the printer is to know.
    uint32_t NameCheckValue() const;
    uint32_t PasswordCheckValue() const;
    // The name's code page as a number (CP_ACP resolved).
    UINT NameCodePage() const;
    // The password as "Users.INI" stores it: "_CRC_" and its check value.
    AnsiString StoredPassword() const;
};

// The users of "Users.INI": sections "1", "2", ... until the first without a
// name, at most MaxUsers. A "Password" of "_CRC_" and a number up to 65535 is
// a stored check value; any other text is taken as a password typed. An
// "Access" other than "Operator" is a manager. "Code Page" is the name's
// page; without it (or with a page that is none of the ANSI pages) the name
// is in this run's page. A user whose name or password is longer than a row
// takes is left out (never cut), its section number added to `leftOut`.
std::vector<TUserEntry> ReadUsersFile(const AnsiString& fileName, std::vector<int>* leftOut = nullptr);
// Writes the users as sections "1", "2", ... with "Name", "Password" (always
// the stored form), "Access" and "Code Page", in UTF-8. The file is
// replaced whole, readable by its owner only (0600); false when it cannot be
// written, the old file then stays as it was.
bool WriteUsersFile(const AnsiString& fileName, const std::vector<TUserEntry>& users);
// A users file of the older, 8-bit form, just made UTF-8 from `codePage`:
// each user without a "Code Page" gets that page, the one the name was
// typed in, so that its check values stay what the printer knows.
void KeepUsersCodePage(TIniDocument& converted, UINT codePage);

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
// a character the user's code page cannot hold, which would be stored and
// sent as "?"; empty when the page holds them all. The password is never
// shown.
WideString UserCodePageProblem(const WideString& name, const WideString& password,
                               const WideString& passwordAgain = {}, UINT codePage = CP_ACP);
// The code page of the user of that name (told apart without case, as the
// printer tells them apart) in the users file; CP_ACP when it holds none.
UINT UserCodePage(const WideString& name, const AnsiString& fileName = UsersFileName);
// True when some user is a manager.
bool HasManager(const std::vector<TUserEntry>& users);

// One "SET_USER" block per user, in order, joined into one message:
// "SET_USER", "NAME_CRC=n", "PASSWORD_CRC=p", "ACCESS_LEVEL=a" (1 operator,
// 2 manager), each line ending in CR LF.
AnsiString BuildSetUsersMessage(const std::vector<TUserEntry>& users);

inline constexpr const char* ClearUserListCommand = "CLEAR_USER_LIST";
// "SET_SECURITY_LEVEL 1" or "SET_SECURITY_LEVEL 0".
AnsiString SecurityCommand(bool on);
