#pragma once
// Texts a user reads that are fixed in English in the program's code rather
// than taken from the message table or a window's language file: string
// literals handed to the calls that show a message box (its caption too), a
// caption, a hint, a status, a log line, a line of a list on the screen or
// the password question; literals that read as words in a line added to a
// list of problems, in a wide text kept in a named constant, and in a text a
// function hands back (and a word or unit it puts after a value: " minutes");
// and any wide literal that reads as words, with the other wide words of its
// statement. Tables of texts (rows in braces after "=") are data, not
// showing, and the pictures of dates and numbers are no words.
#include <filesystem>
#include <string>
#include <vector>

struct TFixedText {
    std::string File; // relative to the folder searched
    int Line = 0;     // where the call begins
    std::string Call; // "LabelShowMessage", "SetCaption" ..., "return" or the constant's name
    std::string Text; // the literal, as the source writes it
};

// A literal that the search finds but that is no text for a user to read in
// his language (a key, a file format's words, a part no window uses), with
// the reason; it must still be found, or it is listed as stale so that the
// list shrinks with the code. An empty `Begins` takes every literal of the
// file.
struct TFixedTextAllowance {
    std::string File;
    std::string Begins; // the literal begins with this
    std::string Why;
};

// The fixed texts of one source file's text (`name` goes into each finding).
std::vector<TFixedText> FindFixedTexts(const std::string& name, const std::string& source);

// The source files of every folder of the program below `root` (all but its
// tests, benchmarks, tools and build folders), sorted; the developer window
// and its prompt are never translated and are left out.
std::vector<std::filesystem::path> ProgramSources(const std::string& root);

// The fixed texts of the program's sources below `root`, less the allowances.
// `stale` gets the allowances that no longer match anything.
std::vector<TFixedText> FindProgramFixedTexts(const std::string& root,
                                              const std::vector<TFixedTextAllowance>& allowances,
                                              std::vector<TFixedTextAllowance>* stale = nullptr);

// The literals of the program that the search finds and that stay.
const std::vector<TFixedTextAllowance>& FixedTextAllowances();
