#pragma once
// What the ping says, in the user's language: its progress texts, the text
// of each outcome of an echo and why the system sent none. As the mail
// client's texts (net/MailTexts.h), each has its number in the program's
// message table, which the language files translate, and its English here,
// where the table takes it from; until the table is there (a program made of
// the layers below it) the English stands. The texts are UTF-8, as the ping
// hands them on (UTF8Decode makes them wide).
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

// 800 .. 829: the ping's texts.
constexpr int PingTextUnableToResolve = 800;
constexpr int PingTextInvalidHostAddress = 801;
// 802 .. 825: the text of each echo status, from "No error" to "Pending"
// (PingStatusTextNumber).
constexpr int PingTextStatusFirst = 802;
constexpr int PingTextOtherStatus = 826;
constexpr int PingTextGeneralFailureWhy = 827;
constexpr int PingTextNotPermitted = 828;
constexpr int PingTextNoIcmpSocket = 829;

// The entry of an echo status's text (0 "No error", 11010 "Request timed
// out", ...): PingTextOtherStatus ("ICMP error #%0:d") for any other code.
int PingStatusTextNumber(int status);

// The English of entry `number` when it is a ping text, else null.
const char16_t* PingTextEnglish(int number);

// Entry `number` in the current language, as UTF-8, its placeholders filled.
AnsiString PingText(int number, std::initializer_list<TVarRec> values = {});
