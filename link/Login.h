#pragma once
// Logging in to a printer and out again. The printer keeps a list of users
// with access levels; a login carries the check values of the user name and
// the password, never the texts, and the printer answers with the level.
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Types.h"

#include <cstdint>

// The access level of the user logged in to the selected printer: 0 when
// nobody is (1 operator, 2 manager).
extern int8_t AccessLevel;

// "LOGIN", "NAME_CRC=<n>" and "PASSWORD_CRC=<n>" joined by CR LF, the check
// values of the texts as typed, in decimal.
AnsiString BuildLoginCommand(const AnsiString& userName, const AnsiString& password);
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
