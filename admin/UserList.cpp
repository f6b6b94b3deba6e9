#include "admin/UserList.h"

#include "admin/AdminTexts.h"
#include "link/Login.h"
#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

// Values are read with a buffer of this many characters and its NUL.
constexpr DWORD ValueBuffer = 500;
constexpr uint32_t LargestCheckValue = 0xFFFF;
constexpr int TextManagerRequired = 126;
// The file holds check values that stand for passwords: its owner alone reads it.
constexpr unsigned UsersFilePermissions = 0600;

// The value read wide: whole even when the code page cannot hold it.
WideString ReadWideValue(const AnsiString& section, const char* key, const AnsiString& fileName)
{
    WideChar buffer[ValueBuffer];
    const DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), u"",
                                                  buffer, ValueBuffer, AnsiToWide(fileName).c_str());
    return WideString(buffer, length);
}

AnsiString ReadValue(const AnsiString& section, const char* key, const AnsiString& fileName)
{
    char buffer[ValueBuffer];
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key, "", buffer, ValueBuffer, fileName.c_str());
    return AnsiString(buffer, length);
}

// The check value of a stored password ("_CRC_" and a number up to 65535).
bool ParseStoredPassword(const AnsiString& text, uint32_t& value)
{
    const AnsiString prefix = StoredPasswordPrefix;
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 5 ||
        text.compare(0, prefix.size(), prefix))
        return false;
    uint32_t number = 0;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + uint32_t(text[i] - '0');
    }
    if (number > LargestCheckValue)
        return false;
    value = number;
    return true;
}

bool HasControlCharacter(const AnsiString& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; });
}

} // namespace

uint32_t TUserEntry::PasswordCheckValue() const
{
    return Stored ? StoredCheckValue : UserCheckValue(Password);
}

AnsiString TUserEntry::StoredPassword() const
{
    return StoredPasswordPrefix + std::to_string(PasswordCheckValue());
}

std::vector<TUserEntry> ReadUsersFile(const AnsiString& fileName, std::vector<int>* leftOut)
{
    std::vector<TUserEntry> users;
    for (int section = 1; section <= MaxUsers; ++section) {
        const AnsiString name = std::to_string(section);
        TUserEntry user;
        user.Name = ReadValue(name, "Name", fileName);
        if (user.Name.empty())
            break;
        if (const WideString whole = ReadWideValue(name, "Name", fileName);
            !FirstCharacterOutsideCodePage(whole).empty())
            user.ShownName = whole;
        // Any other password was written into the file by hand: it is stored
        // as a check value the next time the list is written.
        AnsiString password = ReadValue(name, "Password", fileName);
        user.Stored = ParseStoredPassword(password, user.StoredCheckValue);
        user.Password = user.PasswordAgain = password;
        WipeSecret(password);
        user.Manager = ReadValue(name, "Access", fileName) != "Operator";
        if (user.Name.size() > LongestUserText || user.Password.size() > LongestUserText) {
            WipeSecret(user.Password);
            WipeSecret(user.PasswordAgain);
            if (leftOut)
                leftOut->push_back(section);
            continue;
        }
        users.push_back(std::move(user));
    }
    return users;
}

bool WriteUsersFile(const AnsiString& fileName, const std::vector<TUserEntry>& users)
{
    TIniDocument document(TIniEncoding::Ansi);
    int section = 0;
    for (const TUserEntry& user : users) {
        if (HasControlCharacter(user.Name))
            return false;
        const std::string name = std::to_string(++section);
        const std::string password = user.StoredPassword();
        document.Write<char>(name, std::string_view("Name"), std::string_view(user.Name));
        document.Write<char>(name, std::string_view("Password"), std::string_view(password));
        document.Write<char>(name, std::string_view("Access"),
                             std::string_view(user.Manager ? "Manager" : "Operator"));
    }
    const std::string bytes = document.Bytes();
    return ReplaceFileContents(NativePathFromAnsi(fileName), bytes.data(), bytes.size(),
                               UsersFilePermissions) != FALSE;
}

WideString UserCodePageProblem(const WideString& name, const WideString& password,
                               const WideString& passwordAgain)
{
    const WideString outside = FirstCharacterOutsideCodePage(name);
    if (!outside.empty())
        return WideFormat(MessageTexts[TextUserNameOutsideCodePage], {name, outside});
    if (!FirstCharacterOutsideCodePage(password).empty() ||
        !FirstCharacterOutsideCodePage(passwordAgain).empty())
        return WideFormat(MessageTexts[TextPasswordOutsideCodePage], {name});
    return {};
}

bool HasManager(const std::vector<TUserEntry>& users)
{
    return std::any_of(users.begin(), users.end(), [](const TUserEntry& user) { return user.Manager; });
}

TUsersProblem UsersProblem(const std::vector<TUserEntry>& users)
{
    if (!HasManager(users))
        return {MessageTexts[TextManagerRequired]};
    if (users.empty())
        return {MessageTexts[TextNoUsers]};
    for (size_t i = 0; i < users.size(); ++i) {
        const TUserEntry& user = users[i];
        const int row = int(i);
        if (user.Name.empty())
            return {MessageTexts[TextUserWithoutName], row, TUserField::Name};
        // Our own check, beside the list's: it names the user.
        if (HasControlCharacter(user.Name))
            return {WideFormat(MessageTexts[TextUserNameControl], {row + 1}), row, TUserField::Name};
        if (!user.Stored && user.Password.empty())
            return {MessageTexts[TextUserWithoutPassword], row, TUserField::Password};
        if (user.Password != user.PasswordAgain)
            return {MessageTexts[TextUserPasswordsDiffer], row, TUserField::PasswordAgain};
    }
    return {};
}

AnsiString BuildSetUsersMessage(const std::vector<TUserEntry>& users)
{
    AnsiString message;
    for (const TUserEntry& user : users)
        message += "SET_USER\r\nNAME_CRC=" + std::to_string(UserCheckValue(user.Name)) +
                   "\r\nPASSWORD_CRC=" + std::to_string(user.PasswordCheckValue()) +
                   "\r\nACCESS_LEVEL=" + std::to_string(user.Manager ? 2 : 1) + "\r\n";
    return message;
}

AnsiString SecurityCommand(bool on)
{
    return on ? "SET_SECURITY_LEVEL 1" : "SET_SECURITY_LEVEL 0";
}
