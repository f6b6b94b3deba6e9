#pragma once
// Texts a user reads that are fixed in English in the program's code rather
// than taken from the message table or a window's language file: string
// literals handed to the calls that show a message, a caption, a hint, a
// status, a log line or the password question, and wide literals that read
// as words kept in a named constant or returned as a message.
#include <string>
#include <vector>

struct TFixedText {
    std::string File; // relative to the folder searched
    int Line = 0;     // where the call begins
    std::string Call; // "LabelShowMessage", "SetCaption" ..., "return" or the constant's name
    std::string Text; // the literal, as the source writes it
};

// A fixed text that stays for a while, with the reason; it must still be
// found, or it is listed as stale so that the list shrinks with the code.
struct TFixedTextAllowance {
    std::string File;
    std::string Begins; // the literal begins with this
    std::string Why;
};

// The fixed texts of one source file's text (`name` goes into each finding).
std::vector<TFixedText> FindFixedTexts(const std::string& name, const std::string& source);

// The fixed texts of the program's window folders below `root` (admin, app,
// diagnostics, label, link, localisation; the developer window and its
// prompt are never translated and are left out), less the allowances.
// `stale` gets the allowances that no longer match anything.
std::vector<TFixedText> FindProgramFixedTexts(const std::string& root,
                                              const std::vector<TFixedTextAllowance>& allowances,
                                              std::vector<TFixedTextAllowance>* stale = nullptr);

// The fixed texts the program still has while their windows are reworked.
const std::vector<TFixedTextAllowance>& FixedTextAllowances();
