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

// The paths of a label list file: section "List", keys "File 0", "File 1",
// ... up to the limit; the first empty or missing one ends the list.
std::vector<WideString> ReadLabelList(const WideString& fileName);
// Writes the list as one section "List" (keys "File 0", ...), the file
// replaced whole; false when it cannot be written (the old file stays).
bool WriteLabelList(const WideString& fileName, const std::vector<WideString>& files);

// The multi-label stream of the files in order. False, with `missing` the
// first file that does not exist or cannot be read, when one is missing.
bool BuildMultiLabel(const std::vector<WideString>& files, std::string& stream, WideString& missing);
// Writes a multi-label file, replaced whole; false when it cannot be written.
bool WriteMultiLabelFile(const WideString& fileName, const std::string& stream);
