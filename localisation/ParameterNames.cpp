/*
 * Builds the parameter-name table from a fixed list of English names at program start, and
 * rebuilds it the same way on demand. The list is an array of 90 pointers, of which only 0 to 78
 * are written, so the rest are null. EnglishTable turns each non-null pointer into a WideString
 * and leaves null ones empty. Both the live table and EnglishParameterName read from that one
 * list. LoadEnglishParameterNames replaces the whole table, so any translated entry is lost.
 */
#include "localisation/ParameterNames.h"

namespace {

// Entry 0 and the entries after the last name stay empty until a language
// file fills them.
const std::array<const char16_t*, ParameterNameCount> EnglishNames = {
    /*  0 */ u"",
    /*  1 */ u"Printer",
    /*  2 */ u"Printhead type",
    /*  3 */ u"Printer version",
    /*  4 */ u"PIC",
    /*  5 */ u"FPGA",
    /*  6 */ u"Printhead size",
    /*  7 */ u"Font used",
    /*  8 */ u"Font size",
    /*  9 */ u"Printarea height",
    /* 10 */ u"Printarea width",
    /* 11 */ u"Label title",
    /* 12 */ u"Label author",
    /* 13 */ u"Machine ID",
    /* 14 */ u"Customer ID",
    /* 15 */ u"Line ID",
    /* 16 */ u"Density",
    /* 17 */ u"Speed",
    /* 18 */ u"Resistance",
    /* 19 */ u"Foil length",
    /* 20 */ u"Warning",
    /* 21 */ u"Foil left",
    /* 22 */ u"Inhibit level",
    /* 23 */ u"Relay level",
    /* 24 */ u"Print delay",
    /* 25 */ u"Print buffer",
    /* 26 */ u"Traverse foil",
    /* 27 */ u"Foil save",
    /* 28 */ u"Print level",
    /* 29 */ u"Print quantity",
    /* 30 */ u"Print count",
    /* 31 */ u"Printhead serial",
    /* 32 */ u"Orientation",
    /* 33 */ u"IP Address",
    /* 34 */ u"Subnet mask",
    /* 35 */ u"Gateway",
    /* 36 */ u"Autoprint",
    /* 37 */ u"LED Status",
    /* 38 */ u"Preheater",
    /* 39 */ u"X-Offset",
    /* 40 */ u"Y-Offset",
    /* 41 */ u"Running",
    /* 42 */ u"Encoder",
    /* 43 */ u"Spit delay",
    /* 44 */ u"Spit interval",
    /* 45 */ u"Stretch",
    /* 46 */ u"Printhead closing",
    /* 47 */ u"On time",
    /* 48 */ u"Ink low print",
    /* 49 */ u"Continuously print",
    /* 50 */ u"Inhibit delay",
    /* 51 */ u"Printhead mileage",
    /* 52 */ u"Date",
    /* 53 */ u"Time",
    /* 54 */ u"Debounce",
    /* 55 */ u"Service Time",
    /* 56 */ u"Prints Done",
    /* 57 */ u"Porous",
    /* 58 */ u"Motion",
    /* 59 */ u"Error slot 0",
    /* 60 */ u"Error slot 1",
    /* 61 */ u"Error slot 2",
    /* 62 */ u"Error slot 3",
    /* 63 */ u"Error slot 4",
    /* 64 */ u"Error slot 5",
    /* 65 */ u"Error slot 6",
    /* 66 */ u"Error slot 7",
    /* 67 */ u"Error slot 8",
    /* 68 */ u"Error slot 9",
    /* 69 */ u"Encoder1 dots per mm",
    /* 70 */ u"Encoder2 dots per mm",
    /* 71 */ u"Pixels in label",
    /* 72 */ u"Character spacing",
    /* 73 */ u"Model",
    /* 74 */ u"Users in list",
    /* 75 */ u"Input levels",
    /* 76 */ u"Low Ink/Foil level",
    /* 77 */ u"Ink out level",
    /* 78 */ u"Index",
};

std::array<WideString, ParameterNameCount> EnglishTable()
{
    std::array<WideString, ParameterNameCount> table;
    // Null entries (79 and up) keep a default, empty string; entry 0 is a non-null empty text and
    // gives the same result.
    for (int i = 0; i < ParameterNameCount; ++i)
        if (EnglishNames[size_t(i)])
            table[size_t(i)] = EnglishNames[size_t(i)];
    return table;
}

} // namespace

// Filled during static initialisation from EnglishNames, which is defined above it in this file.
std::array<WideString, ParameterNameCount> ParameterNames = EnglishTable();

WideString EnglishParameterName(int index)
{
    // Index 78 gives "Index"; 79 holds a null pointer and 90 lies outside the array, so both give
    // an empty name.
    if (index < 0 || index >= ParameterNameCount || !EnglishNames[size_t(index)])
        return {};
    return EnglishNames[size_t(index)];
}

void LoadEnglishParameterNames()
{
    // Replaces every entry at once, translated or not.
    ParameterNames = EnglishTable();
}
