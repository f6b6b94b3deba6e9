#pragma once
// The program-wide table of translatable texts: messages, hints of the
// printer settings, object type names, month and day names and more. It
// starts with the English texts; a language change overwrites the entries.
// Callers read an entry at the moment they show it, by its number, which is
// also its key in the language files and must never change.
#include "platform/rtl/Types.h"

#include <array>

// Entries 0 .. 169 are the printers' own table; the texts of our own follow,
// each part of the program in a range of its own (see MessageTexts.cpp).
constexpr int PrinterMessageTextCount = 170;
constexpr int MessageTextCount = 480;

extern std::array<WideString, MessageTextCount> MessageTexts;

// Entries read by arithmetic rather than by a fixed number.
constexpr int MessageObjectTypeNames = 72; // types 0..5 at 72 + type, 7..10 at 71 + type
constexpr int MessageMonthNames = 88;      // January .. December
constexpr int MessageDayNames = 140;       // 140 + weekday, 1 Monday .. 7 Sunday
constexpr int MessageLanguageNames = 130;  // English .. Dutch
constexpr int MessageUserTypes = 136;      // Operator, Manager

// The English text of entry `index`; empty outside the table.
WideString EnglishMessageText(int index);
// Puts every entry back to its English text.
void LoadEnglishMessageTexts();
