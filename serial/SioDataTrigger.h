#pragma once
// The matcher of one data trigger: fed byte by byte, it reports each place
// where the trigger's text ends, overlapping matches and texts that repeat
// their first bytes included (a prefix table, so "aab" is found in "aaab").
#include <cstdint>
#include <string>
#include <vector>

class TSioDataTriggerMatcher {
public:
    TSioDataTriggerMatcher() = default;
    TSioDataTriggerMatcher(const std::string& aText, bool aIgnoreCase);

    // True when the byte completes the text.
    bool Feed(uint8_t aByte);
    void Reset() { FMatched = 0; }
    const std::string& Text() const { return FText; }
    bool IgnoreCase() const { return FIgnoreCase; }
    size_t Length() const { return FText.size(); }

private:
    std::string FText; // upper-cased when ignoring case
    bool FIgnoreCase = false;
    std::vector<size_t> FPrefix;
    size_t FMatched = 0;
};
