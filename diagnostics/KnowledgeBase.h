#pragma once
// The knowledge base of service notes shipped next to the program:
// "knowledge\knowledge.ini", items numbered from 1 in sections "Item0001",
// "Item0002" ..., each a one-line "Description" and the name of its picture
// ("Image") in the same folder. The first item without a description ends
// the base.
#include "platform/rtl/Types.h"

#include <vector>

inline constexpr const char* KnowledgeFolder = "knowledge\\";
inline constexpr const char* KnowledgeFile = "knowledge.ini";
// Rows shown at most; further matching items are passed over.
inline constexpr size_t MaxKnowledgeRows = 150;

struct TKnowledgeItem {
    AnsiString Section;     // "Item0001"
    AnsiString Description; // as written in the file
    // The picture's path: the knowledge folder followed by the item's image
    // name; empty when that name leads out of the knowledge folder.
    AnsiString PictureFile;
};

// "Item" and the number, padded to four digits with "0".
AnsiString KnowledgeSection(int number);
// Whether the knowledge file is there.
bool KnowledgeBaseExists(const AnsiString& folder = KnowledgeFolder);
// The items whose description holds the filter, letters a to z compared
// without regard to case (every item for an empty filter), at most `limit`.
std::vector<TKnowledgeItem> FindKnowledge(const WideString& filter,
                                          const AnsiString& folder = KnowledgeFolder,
                                          size_t limit = MaxKnowledgeRows);
