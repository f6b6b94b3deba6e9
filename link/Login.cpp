/*
 * Lower-cases and checksums user names and passwords for the LOGIN text, and turns a login reply
 * into a signed level.
 */
#include "link/Login.h"

#include "link/KeywordCrc.h"
#include "link/ReplyHelpers.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/IntConv.h"

int8_t AccessLevel = 0;

uint32_t UserCheckValue(const AnsiString& text, UINT codePage)
{
    AnsiString lower = CodePageLowerCase(text, codePage);
    const uint32_t value = KeywordCrc(lower);
    // The lowered copy holds the secret too, so it is wiped before returning.
    WipeSecret(lower);
    return value;
}

AnsiString BuildLoginCommand(const AnsiString& userName, const AnsiString& password, UINT codePage)
{
    return "LOGIN\r\nNAME_CRC=" + std::to_string(UserCheckValue(userName, codePage)) +
           "\r\nPASSWORD_CRC=" + std::to_string(UserCheckValue(password, codePage));
}

AnsiString BuildLogoutCommand(int level)
{
    return "LOGOUT " + std::to_string(level);
}

int8_t AccessLevelOfReply(const AnsiString& reply)
{
    // Only the low byte is kept, read as signed: 255 becomes -1 and 258 becomes 2.
    return int8_t(uint8_t(StrToInt(ReplyValue(reply)) & 0xFF));
}
