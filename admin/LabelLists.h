#pragma once
// Label lists (".VNS": an ordered list of label files) and multi-labels (one
// stream of several labels for a printer, sent or kept as ".VNM").
#include "platform/rtl/Types.h"

#include <string>
#include <vector>

// A list holds at most this many labels.
inline constexpr int MultiLabelLimit = 20;
// The head of a multi-label stream; the label files follow it byte for byte.
inline constexpr const char* MultiLabelHead = "MULTIPLE_LABELS\r\n";
// A stream no longer than this holds no label worth sending.
inline constexpr size_t SmallestMultiLabel = 20;
// A name in a list is taken whole up to this many characters (the longest
// path the system takes); a longer one refuses the list, never cut.
inline constexpr size_t LongestLabelListName = 4095;
// Label files end in this, in any case.
inline constexpr const char16_t* LabelFileExtension = u".vnl";

// The paths of a label list file: section "List", keys "File 0", "File 1",
// ... up to the limit; the first empty or missing one ends the list. A name
// longer than LongestLabelListName gives no paths at all and sets `tooLong`.
std::vector<WideString> ReadLabelList(const WideString& fileName, bool* tooLong = nullptr);
// Writes the list as one section "List" (keys "File 0", ...), the file
// replaced whole; false when it cannot be written (the old file stays).
bool WriteLabelList(const WideString& fileName, const std::vector<WideString>& files);

enum class TMultiLabelProblem {
    None,
    Missing,   // a file does not exist or cannot be read
    NotALabel, // a file is not a label: its name or its first word says so
    TooLarge,  // the stream would be longer than the limit
    TooSmall,  // the stream would hold no label worth sending (nothing said)
};

// The multi-label stream of the files in order, at most `limit` bytes. The
// files' sizes are looked at before any is read, so no more than `limit`
// bytes are ever held; each must end in ".vnl" and begin with a word of the
// label language. On a problem the stream is left empty, `file` names the
// file concerned and `total` is the size the stream would have had.
TMultiLabelProblem BuildMultiLabel(const std::vector<WideString>& files, size_t limit, std::string& stream,
                                   WideString& file, uint64_t& total);
// Writes a multi-label file, replaced whole; false when it cannot be written.
bool WriteMultiLabelFile(const WideString& fileName, const std::string& stream);
