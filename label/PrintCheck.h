#pragma once
// What a label would print other than it shows: a barcode the library
// refuses in this session prints as its crossed-out picture, and a text of
// another language's code page prints in this page's letters. Every way a
// label reaches a printer asks first, naming each such object and why; the
// answer that sends nothing is the default.
#include "label/ObjectProperties.h"
#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

class TFormLabel;
class TVariableTextAnswers;

// One object that would not print as it should.
struct TPrintProblem {
    int Slot = -1;        // the object's place on its label
    int Type = otNone;    // its kind (otText, otBarcode ...)
    WideString Text;      // its text as the label shows it
    WideString Reason;    // why, in the interface's language
    bool Refused = false; // the barcode library refused it (else: letters of another page)
    bool operator==(const TPrintProblem&) const = default;
};

// The objects of `label` in slot order whose printed picture would be the
// barcode library's error picture (its reason as the barcode dialog words
// it), or whose text or font are bytes of another code page (see
// IsCodePageText). A barcode's variable text is taken at its default.
std::vector<TPrintProblem> PrintProblems(TFormLabel& label);
// The barcodes in PC fonts that PrintProblems passed, whose variable text
// as the operator answered it (`answers`, of a print that asked for them)
// the library refuses; their text is that answer.
std::vector<TPrintProblem> AnsweredPrintProblems(TFormLabel& label, TVariableTextAnswers& answers);

// The question for the problems of the labels named: a heading per label,
// a line per object ("Barcode "ABC": Wrong character"), at most
// MaxPrintProblemLines lines of objects in all, and whether to send all the
// same.
inline constexpr int MaxPrintProblemLines = 20;
struct TNamedPrintProblems {
    WideString Label;
    std::vector<TPrintProblem> Problems;
};
WideString PrintProblemsQuestion(const std::vector<TNamedPrintProblems>& labels);

// Asks the question when any label has a problem: true when nothing stands
// in the way or the user chose Yes; No is the default button.
bool MayPrintDespite(const std::vector<TNamedPrintProblems>& labels);
// The same for one label, named as its window names it.
bool MayPrintLabel(TFormLabel& label);

// The problems of the label files among `files` (the others are sent as they
// are), each read as Open reads it into a label of its own that is never
// shown; the program's labels stay as they are, and nobody is asked anything
// while it is read. Named by their file names; files without problems are
// left out.
std::vector<TNamedPrintProblems> PrintProblemsOfFiles(const std::vector<WideString>& files);
