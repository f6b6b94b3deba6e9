/*
 * Builds a prefix table for the text, upper-cased when case is ignored, then counts matched bytes
 * one at a time. On a mismatch it falls back through the table, so overlapping matches are kept.
 */
#include "serial/SioDataTrigger.h"

#include <cctype>

TSioDataTriggerMatcher::TSioDataTriggerMatcher(const std::string& aText, bool aIgnoreCase)
    : FText(aText), FIgnoreCase(aIgnoreCase), FPrefix(aText.size(), 0)
{
    if (aIgnoreCase)
        for (char& c : FText)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    // FPrefix[i] is the length of the longest proper prefix of FText[0..i] that is also its
    // suffix. For "aab" the table is 0, 1, 0.
    for (size_t i = 1, k = 0; i < FText.size(); ++i) {
        while (k > 0 && FText[i] != FText[k])
            k = FPrefix[k - 1];
        if (FText[i] == FText[k])
            ++k;
        FPrefix[i] = k;
    }
}

bool TSioDataTriggerMatcher::Feed(uint8_t aByte)
{
    if (FText.empty())
        return false;
    char c = char(FIgnoreCase ? std::toupper(aByte) : aByte);
    while (FMatched > 0 && FText[FMatched] != c)
        FMatched = FPrefix[FMatched - 1];
    if (FText[FMatched] == c)
        ++FMatched;
    if (FMatched == FText.size()) {
        // Start afresh after a match, as the trigger fires once per match.
        FMatched = 0;
        return true;
    }
    return false;
}
