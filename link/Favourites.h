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
    // False when the file could not be written: the list then holds what
    // the file does not (NotSaved).
    bool SaveFavourites();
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

    // Why the file takes no writes at the moment, so that a printer added
    // to the list now would last only until the program ends.
    enum class TRefusal {
        None,
        NotText,  // it holds what is no text (and is left for the user to mend)
        ReadOnly, // the user made it read-only (and it is never replaced)
    };
    TRefusal Refusal() const;
    // What to tell the user when the printer `added` (none: any change) has
    // just been made to the list, and `saveFailed` when saving it failed:
    // that the file does not keep it, and why. A read-only file is said once
    // in a run. Empty when there is nothing (more) to say.
    WideString NotKeptText(const WideString& added, bool saveFailed);

    // The file, relative to the program's data folder.
    AnsiString FileName = ".\\Port.ini";
    std::vector<TFavourite> Items;
    // The list holds changes the file did not take: reading the file again
    // would lose them for the rest of the session too.
    bool NotSaved = false;
    // The user has been told in this run that the file is read-only.
    bool ReadOnlySaid = false;
};

// The program's favourites.
extern TFavouriteList FavouriteList;

bool FindFavourite(const WideString& name, AnsiString& printer, AnsiString& timeout, AnsiString& settings,
                   AnsiString& address);
