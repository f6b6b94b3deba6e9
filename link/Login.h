#pragma once
// Logging in to a printer and out again. The printer keeps a list of users
// with access levels; a login carries the check values of the user name and
// the password, never the texts, and the printer answers with the level.
#include "platform/os/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Types.h"

#include <cstdint>

// The access level of the user logged in to the selected printer: 0 when
// nobody is (1 operator, 2 manager).
extern int8_t AccessLevel;

// The check value a user name or password stands for at the printer: that of
// its lower-case form, so that names and passwords are compared without
// regard to case wherever they are sent (login, the user list, "Users.INI")
// and a user with capitals can log in. The text is in `codePage` (CP_ACP:
// the ANSI code page), whose lower case it takes: a name typed in another
// language's page keeps the value it had there.
uint32_t UserCheckValue(const AnsiString& text, UINT codePage = CP_ACP);

// "LOGIN", "NAME_CRC=<n>" and "PASSWORD_CRC=<n>" joined by CR LF, the user
// check values of the texts (in `codePage`), in decimal.
AnsiString BuildLoginCommand(const AnsiString& userName, const AnsiString& password, UINT codePage = CP_ACP);
// "LOGOUT <level>".
AnsiString BuildLogoutCommand(int level);

// The access level a login reply gives: the low 8 bits of the number after
// its "=". Raises EConvertError when the value is not a number.
int8_t AccessLevelOfReply(const AnsiString& reply);

// Wipes a secret text (WipeSecret) when it goes out of scope, also when an
// exception passes.
class TSecretText {
public:
    TSecretText() = default;
    explicit TSecretText(AnsiString value) : Value(std::move(value)) {}
    ~TSecretText() { WipeSecret(Value); }
    TSecretText(const TSecretText&) = delete;
    TSecretText& operator=(const TSecretText&) = delete;
    AnsiString Value;
};
