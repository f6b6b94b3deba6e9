#pragma once
// The lists the document commands keep: the recently opened files of the
// File menu and the files shown in label windows; the running number of
// untitled labels; and the printer geometry that new labels take from
// "Printers.ini".
#include "platform/rtl/Types.h"

#include <array>
#include <string>

inline constexpr int RecentFileCount = 8;
inline constexpr int OpenFileCount = 9;

// A new label's title: "Untitled" in the interface language and the number,
// and what printers get in its place when the code page cannot hold it.
struct TUntitledTitle {
    WideString Shown;
    AnsiString Substitute;
};

class TLabelDocuments {
public:
    // Entry 0 is the most recent; an empty entry is free. File names keep
    // every letter, whatever the code page.
    std::array<WideString, RecentFileCount> RecentFiles;
    // Lower-cased.
    std::array<WideString, OpenFileCount> OpenFiles;
    int UntitledLabelCounter = 1;

    // A name not in the list goes to the front (the last entry drops out);
    // a name already there leaves the list as it is. True when it changed.
    bool UpdateRecentFiles(const WideString& fileName);
    // The caption of recent-file item i (0..7): "&1. " and the entry.
    WideString RecentCaption(int index) const;
    // True when the file is open already; otherwise it is recorded in the
    // first free entry (when there is one) and the result is false.
    bool StoreOpenFile(const WideString& fileName);
    // The first entry of that name becomes free.
    void RemoveOpenFile(const WideString& fileName);
    // "Untitled" and the running number, which then goes up.
    TUntitledTitle NextUntitledTitle();
};

// A label's title: the file name without its folder, cut before its first
// "." unless the name starts with it.
WideString TitleFromFileName(const WideString& fileName);

// The printer geometry of a printer type from "Printers.ini" in the data
// folder: label width and height in tenths of a millimetre and dots per
// millimetre. Without the file or the type, the defaults 53.3 x 90.0 mm at
// 12 dots per millimetre. A section with a value that is not a number gives
// the defaults too, and `problem` says which.
struct TPrinterGeometry {
    int Width = 533;
    int Height = 900;
    float DotsPerMm = 12.0f;
};
TPrinterGeometry GetPrinterGeometry(const AnsiString& printerType, WideString* problem = nullptr);
