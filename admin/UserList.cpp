/*
 * Reads and writes the users file, checks users and encodes them for the printer. ReadUsersFile
 * reads a password either as a stored check value or as typed text in the user's code page.
 * WriteUsersFile always writes the stored form, so a typed password lasts in the file only until
 * the next write. Check values come from UserCheckValue over bytes in the page NameCodePage
 * resolves. Temporaries that held password bytes are wiped once copied.
 */
#include "admin/UserList.h"

#include "link/Login.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

// Values are read with a buffer of this many characters and its NUL.
constexpr DWORD ValueBuffer = 500;
// A stored number above this is not taken as a check value. ParseStoredPassword then fails, and
// the text counts as a typed password.
constexpr uint32_t LargestCheckValue = 0xFFFF;
// The key of a user's code page in the file.
constexpr const char* CodePageKey = "Code Page";
// The file holds check values that stand for passwords: its owner alone reads it.
constexpr unsigned UsersFilePermissions = 0600;

// The value read wide: whole even when the code page cannot hold it.
WideString ReadWideValue(const AnsiString& section, const char* key, const AnsiString& fileName)
{
    // GetPrivateProfileStringW returns the number of characters copied, which sizes the result.
    // Longer values are cut to fit the buffer, and an absent key gives the empty default.
    WideChar buffer[ValueBuffer];
    const DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), u"",
                                                  buffer, ValueBuffer, AnsiToWide(fileName).c_str());
    return WideString(buffer, length);
}

// A value of the program's own words, in the code page.
AnsiString ReadValue(const AnsiString& section, const char* key, const AnsiString& fileName)
{
    return WideToAnsi(ReadWideValue(section, key, fileName));
}

// The "Code Page" of a user: a page that can be the ANSI one, else this run's.
UINT CodePageOfValue(const AnsiString& text)
{
    int page = 0;
    // A missing, non-numeric, zero, negative or non-ANSI page falls back to CP_ACP. A number is
    // kept only when CanBeAnsiCodePage accepts it.
    if (!TryStrToInt(text, page) || page <= 0 || !CanBeAnsiCodePage(UINT(page)))
        return CP_ACP;
    return UINT(page);
}

// The check value of a stored password ("_CRC_" and a number up to 65535).
bool ParseStoredPassword(const AnsiString& text, uint32_t& value)
{
    const AnsiString prefix = StoredPasswordPrefix;
    // One to five digits must follow the prefix. "_CRC_65535" gives 65535, while "_CRC_" and
    // "_CRC_123456" are typed passwords, as is "_CRC_99999" below.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 5 ||
        text.compare(0, prefix.size(), prefix))
        return false;
    uint32_t number = 0;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // At most five digits reach this line, so number stays at most 99999 and cannot overflow.
        number = number * 10 + uint32_t(text[i] - '0');
    }
    if (number > LargestCheckValue)
        return false;
    value = number;
    return true;
}

bool HasControlCharacter(const WideString& text)
{
    // Counts the C0 controls below 0x20 and DEL (0x7F).
    return std::any_of(text.begin(), text.end(), [](WideChar c) { return c < 0x20 || c == 0x7F; });
}

} // namespace

UINT TUserEntry::NameCodePage() const
{
    // CP_ACP becomes this run's actual page number, which is both written as "Code Page" and used
    // for the byte conversion.
    return CodePage == CP_ACP ? GetACP() : CodePage;
}

uint32_t TUserEntry::NameCheckValue() const
{
    // The name's bytes in the user's page are hashed, then wiped.
    AnsiString bytes = WideToCodePage(Name, NameCodePage());
    const uint32_t value = UserCheckValue(bytes, NameCodePage());
    WipeSecret(bytes);
    return value;
}

uint32_t TUserEntry::PasswordCheckValue() const
{
    // A stored user has no typed text, so the value read from the file stands in. Otherwise the
    // typed password's bytes are hashed with the name's page.
    return Stored ? StoredCheckValue : UserCheckValue(Password, NameCodePage());
}

AnsiString TUserEntry::StoredPassword() const
{
    return StoredPasswordPrefix + std::to_string(PasswordCheckValue());
}

std::vector<TUserEntry> ReadUsersFile(const AnsiString& fileName, std::vector<int>* leftOut)
{
    std::vector<TUserEntry> users;
    // The first nameless section ends the list, so sections after a gap are never read.
    for (int section = 1; section <= MaxUsers; ++section) {
        const AnsiString name = std::to_string(section);
        TUserEntry user;
        user.Name = ReadWideValue(name, "Name", fileName);
        if (user.Name.empty())
            break;
        user.CodePage = CodePageOfValue(ReadValue(name, CodePageKey, fileName));
        // Any other password was written into the file by hand: it is stored
        // as a check value the next time the list is written.
        WideString written = ReadWideValue(name, "Password", fileName);
        // The typed or stored text is turned into bytes of the user's page before it is parsed.
        // For a stored value only ASCII digits and the prefix are accepted.
        AnsiString password = WideToCodePage(written, user.NameCodePage());
        WipeSecret(written);
        user.Stored = ParseStoredPassword(password, user.StoredCheckValue);
        // Both edits get the same text, so an unchanged user passes the equality check in
        // UsersProblem.
        user.Password = user.PasswordAgain = password;
        WipeSecret(password);
        user.Manager = ReadValue(name, "Access", fileName) != "Operator";
        // Example: a 31-character name or password skips the user but records its section. The
        // loop goes on, so later sections are still read.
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

void KeepUsersCodePage(TIniDocument& converted, UINT codePage)
{
    const WideString key = AnsiToWide(CodePageKey), page = AnsiToWide(std::to_string(codePage));
    for (int section = 1; section <= MaxUsers; ++section) {
        const WideString name = AnsiToWide(std::to_string(section));
        // It stops where ReadUsersFile stops and adds a page only where the key is absent, keeping
        // any page already written.
        if (converted.Read<char16_t>(name, u"Name").value_or(WideString()).empty())
            break;
        if (!converted.Read<char16_t>(name, key))
            converted.Write<char16_t>(name, std::u16string_view(key), std::u16string_view(page));
    }
}

bool WriteUsersFile(const AnsiString& fileName, const std::vector<TUserEntry>& users)
{
    // A file that holds what is no text is left for the user to mend.
    if (!OwnProfileFileReplaceable(fileName.c_str()))
        return false;
    TIniDocument document(TIniEncoding::Utf8);
    int section = 0;
    for (const TUserEntry& user : users) {
        // The name is checked here as well as in UsersProblem. A bad name fails the whole write
        // before the file is touched.
        if (HasControlCharacter(user.Name))
            return false;
        // Sections are renumbered from 1 in list order. A user left out on reading therefore
        // leaves no gap once the list is written.
        const WideString name = AnsiToWide(std::to_string(++section));
        const WideString values[][2] = {
            {u"Name", user.Name},
            {u"Password", AnsiToWide(user.StoredPassword())},
            {u"Access", user.Manager ? u"Manager" : u"Operator"},
            {AnsiToWide(CodePageKey), AnsiToWide(std::to_string(user.NameCodePage()))}};
        for (const auto& [key, value] : values)
            document.Write<char16_t>(name, std::u16string_view(key), std::u16string_view(value));
    }
    const std::string bytes = document.Bytes();
    return ReplaceFileContents(NativePathFromAnsi(fileName), bytes.data(), bytes.size(),
                               UsersFilePermissions) != FALSE;
}

WideString UserCodePageProblem(const WideString& name, const WideString& password,
                               const WideString& passwordAgain, UINT codePage)
{
    // The name is checked first and its offending character shown. For the passwords only the
    // user's name appears, so no password text is shown.
    const WideString outside = FirstCharacterOutsideCodePage(name, codePage);
    if (!outside.empty())
        return WideFormat(MessageTexts[TextUserNameOutsideCodePage], {ShownText(name), ShownText(outside)});
    if (!FirstCharacterOutsideCodePage(password, codePage).empty() ||
        !FirstCharacterOutsideCodePage(passwordAgain, codePage).empty())
        return WideFormat(MessageTexts[TextPasswordOutsideCodePage], {ShownText(name)});
    return {};
}

UINT UserCodePage(const WideString& name, const AnsiString& fileName)
{
    // The file is re-read on each call. A user left out for length is not found and gets CP_ACP.
    const WideString lower = WideLowerCase(name);
    for (const TUserEntry& user : ReadUsersFile(fileName))
        if (WideLowerCase(user.Name) == lower)
            return user.CodePage;
    return CP_ACP;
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
        // The row is zero-based for selecting the entry. The control-character message shows it
        // one-based, for example 3 for the third user.
        const int row = int(i);
        if (user.Name.empty())
            return {MessageTexts[TextUserWithoutName], row, TUserField::Name};
        // Our own check, beside the list's: it names the user.
        if (HasControlCharacter(user.Name))
            return {WideFormat(MessageTexts[TextUserNameControl], {row + 1}), row, TUserField::Name};
        // A stored user needs no typed password, since the stored check value stands for it.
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
    // Example: a manager gives "SET_USER", "NAME_CRC=n", "PASSWORD_CRC=p" and "ACCESS_LEVEL=2",
    // each ending in CR LF. An empty list gives an empty message, with nothing added after the
    // blocks.
    for (const TUserEntry& user : users)
        message += "SET_USER\r\nNAME_CRC=" + std::to_string(user.NameCheckValue()) +
                   "\r\nPASSWORD_CRC=" + std::to_string(user.PasswordCheckValue()) +
                   "\r\nACCESS_LEVEL=" + std::to_string(user.Manager ? 2 : 1) + "\r\n";
    return message;
}

AnsiString SecurityCommand(bool on)
{
    return on ? "SET_SECURITY_LEVEL 1" : "SET_SECURITY_LEVEL 0";
}
