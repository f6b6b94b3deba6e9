#pragma once
// The program-wide table of translatable texts: messages, hints of the
// printer settings, object type names, month and day names and more. It
// starts with the English texts; a language change overwrites the entries.
// Callers read an entry at the moment they show it, by its number, which is
// also its key in the language files and must never change.
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

#include <array>
#include <functional>
#include <vector>

// Entries 0 .. 169 are the printers' own table; the texts of our own follow,
// each part of the program in a range of its own. The numbers the program
// shows are named in localisation/MessageNumbers.h, by those ranges.
constexpr int PrinterMessageTextCount = 170;
constexpr int MessageTextCount = 900;

extern std::array<WideString, MessageTextCount> MessageTexts;

// The English text of entry `index`; empty outside the table.
WideString EnglishMessageText(int index);
// Puts every entry back to its English text.
void LoadEnglishMessageTexts();

// Whether a translation has the placeholders of its English text ("%0:s",
// "%1:d", "%d"), in any order: one that has not would raise a format error
// where the English text would not, or show a value as another kind.
bool SamePlaceholders(const WideString& english, const WideString& translation);
// The translation of entry `index` as the table takes it: its English text
// when the translation is empty or its placeholders do not match.
WideString TakenTranslation(int index, const WideString& translation);

// Entry `index` in the current language, its numbered placeholders ("%0:s",
// "%1:d") filled with `values`: a translation may put them in any order.
WideString MessageText(int index, std::initializer_list<TVarRec> values = {});

// A text as it is made from the table, made again at each call in the
// language of that moment: what stays on the screen a while (a status line)
// keeps its maker and is said again after a language switch.
using TMessageMaker = std::function<WideString()>;
// Entry `index` with `values` (kept as they are now), made as MessageText makes it.
TMessageMaker MessageMaker(int index, std::vector<TVarRec> values = {});
// A text kept as it was said, the same in every language: a name, an
// address, words a printer or its connection gave.
TMessageMaker TextAsSaid(WideString text);

// A file type's name in a filter ("Varnimo Labels") in the current language;
// a name that is none of the table's stays as it is.
WideString FileTypeName(const WideString& english);
