/*
 * Gives labels their month and day names, indexed 0 to 18 with months first. The names come from
 * the current message table or from the names kept at a language switch. Any name the ANSI code
 * page cannot hold falls back to English. The only state is the function-local optional, which
 * KeepLabelDateNamesThePageHolds sets or clears.
 */
#include "localisation/LabelDateNames.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/CodePages.h"

#include <optional>

namespace {

// The names kept by a switch to a language the code page cannot hold; none
// while labels follow the message table.
std::optional<TLabelDateNames>& Kept()
{
    static std::optional<TLabelDateNames> kept;
    return kept;
}

int MessageIndex(int name)
{
    // Name 13 gives MessageDayNames + 1, the second day name, and name 11 gives MessageMonthNames
    // + 11.
    return name < 12 ? MessageMonthNames + name : MessageDayNames + (name - 12);
}

bool InCodePage(const WideString& text)
{
    bool lost = false;
    // Only the lost flag matters here: it is set when some character has no form in the ANSI code
    // page.
    WideToMultiByte(text, CP_ACP, &lost);
    return !lost;
}

WideString LabelDateName(int name)
{
    // Kept names win over the message table, so a switch that kept names keeps showing them.
    const WideString text = Kept() ? (*Kept())[size_t(name)] : MessageTexts[size_t(MessageIndex(name))];
    return InCodePage(text) ? text : EnglishMessageText(MessageIndex(name));
}

} // namespace

WideString LabelMonthName(int month)
{
    return month >= 1 && month <= 12 ? LabelDateName(month - 1) : WideString();
}

WideString LabelDayName(int weekday)
{
    // Weekday 7 (Sunday) gives name 12 + 7 - 1 = 18, the last of the 19 entries; 0 or 8 gives an
    // empty string.
    return weekday >= 1 && weekday <= 7 ? LabelDateName(12 + weekday - 1) : WideString();
}

TLabelDateNames LabelDateNamesNow()
{
    TLabelDateNames names;
    for (int name = 0; name < LabelDateNameCount; ++name)
        names[size_t(name)] = LabelDateName(name);
    return names;
}

bool KeepLabelDateNamesThePageHolds(const TLabelDateNames& before)
{
    bool held = true;
    // The loop stops at the first name the page cannot hold, since `held` is part of its
    // condition.
    for (int name = 0; name < LabelDateNameCount && held; ++name)
        held = InCodePage(MessageTexts[size_t(MessageIndex(name))]);
    if (held)
        Kept().reset();
    else
        Kept() = before;
    return !held;
}

bool LabelDateNamesKept()
{
    return Kept().has_value();
}
