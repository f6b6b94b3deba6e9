#pragma once
// Favourite printers: named connections kept in "Port.ini" next to the
// program. This is the list and its file; the favourites window shows it.
// The file is the program's own: it is written in UTF-8, so that a name
// reads back with its letters whatever code page a later run has; a file
// written before in 8-bit text is made UTF-8 at the start, from the page of
// the run that wrote it.
#include "link/LinkInterfaces.h"
#include "platform/rtl/Types.h"

#include <vector>

struct TFavourite {
    // The user's name for the printer, in any letters.
    WideString Name;
    // The connection: a printer type and values of the communications
    // window's choices, all in the code page.
    AnsiString Printer;
    AnsiString Address;  // "COMn" for a serial favourite, else an IPv4 address
    AnsiString Settings; // "9600,N,8,1", or the TCP port
    AnsiString Timeout;  // seconds

    bool operator==(const TFavourite&) const = default;
};

class TFavouriteList {
public:
    // The file always holds at least this many slots ("Slot1" .. "Slot50").
    static constexpr int FileSlots = 50;
    // Values are read with buffers of this size.
    static constexpr int ValueBuffer = 499;
    static constexpr int None = -1;

    // Empties the list and reads the file. Slots with an empty name are
    // skipped, and slots beyond the 50th are read too, so no favourite that
    // the file holds is lost. A missing file gives an empty list.
    void LoadFavourites();
    // Writes every favourite, one slot each in list order, and empties the
    // slots after the last one up to the 50th. Slots beyond both are removed.
    // False when the file could not be written.
    bool SaveFavourites() const;
    // True when a row other than `item` has exactly this name.
    bool NameExists(const WideString& name, int item) const;
    // Sets row `item`, or adds a row for None; returns the row.
    int SetFavourite(int item, const WideString& name, const AnsiString& printer, const AnsiString& address,
                     const AnsiString& settings, const AnsiString& timeout);
    // Takes a favourite from the communications window into `item` (None: a
    // new row). A name that another row has gets " Copy1", " Copy2", ...
    int StoreFavourite(int item, const TCommunicationsControls& controls);
    // Copies the last row named `name` into the outputs; they stay as they
    // are when no row has the name (or the name is empty).
    bool FindFavourite(const WideString& name, AnsiString& printer, AnsiString& timeout, AnsiString& settings,
                       AnsiString& address) const;

    // The file, relative to the program's data folder.
    AnsiString FileName = ".\\Port.ini";
    std::vector<TFavourite> Items;
};

// The program's favourites.
extern TFavouriteList FavouriteList;

bool FindFavourite(const WideString& name, AnsiString& printer, AnsiString& timeout, AnsiString& settings,
                   AnsiString& address);
