/*
 * Holds the barcode keyword table and the builders for the opening of key lines and header lines.
 * The table is indexed by barcode type number, and slot 0 is empty, so a type number reads its
 * keyword directly.
 */
#include "label/LabelFormat.h"

// Each name's position is its type number, so inserting, removing or moving an entry renumbers
// every type after it.
const std::array<std::string_view, BarcodeTypeCount + 1> BarcodeTypeNames = {
    "",
    "CODE11",
    "CODE2OF5",
    "INTERLEAVED2OF5",
    "CODE2OF5IATA",
    "CODE2OF5MATRIX",
    "CODE2OF5DATALOGIC",
    "CODE2OF5INDUSTRIAL",
    "CODE39",
    "CODE39ASCII",
    "EAN8",
    "EAN82DIGITSADDON",
    "EAN85DIGITSADDON",
    "EAN13",
    "EAN132DIGITSADDON",
    "EAN135DIGITSADDON",
    "EAN128",
    "UPC12DIGITS",
    "CODABAR2WIDTHS",
    "CODE128",
    "DEUTSCHEPOSTLEITCODE",
    "DEUTSCHEPOSTIDENTCODE",
    "CODE93",
    "FLATTERMARKEN",
    "RSS14",
    "RSSLIMITED",
    "RSSEXPANDED",
    "TELEPENALPHA",
    "UCC128",
    "UPCA",
    "UPCA2DIGITSADDON",
    "UPCA5DIGITSADDON",
    "UPCE",
    "UPCE2DIGITSADDON",
    "UPCE5DIGITSADDON",
    "POSTNET5ZIP5DIGITS",
    "POSTNET6ZIP5DIGITSCHECKDIGIT",
    "POSTNET9ZIP4",
    "POSTNET10ZIP4CHECKDIGIT",
    "POSTNET11ZIP42",
    "POSTNET12ZIP42CHECKDIGIT",
    "PLESSEYCODE",
    "MSICODE",
    "SSCC18",
    "LOGMARS",
    "PHARMACODEONETRACK",
    "PHARMACENTRALNUMBER",
    "PHARMACODETWOTRACK",
    "PDF417",
    "PDF417TRUNCATED",
    "MAXICODE",
    "QRCODE",
    "CODE128SUBSETA",
    "CODE128SUBSETB",
    "CODE128SUBSETC",
    "CODE93ASCII",
    "AUSTRALIANPOSTSTANDARDCUSTOMER",
    "AUSTRALIANPOSTCUSTOMER2",
    "AUSTRALIANPOSTCUSTOMER3",
    "AUSTRALIANPOSTREPLYPAID",
    "AUSTRALIANPOSTROUTING",
    "AUSTRALIANPOSTREDIRECTION",
    "ISBNCODE",
    "ROYALMAIL4STATE",
    "DATAMATRIX",
    "EAN14",
    "CODABLOCKF",
    "NVE18",
    "JAPANESEPOSTALCODE",
    "KOREANPOSTALAUTHORITYCODE",
    "RSS14TRUNCATED",
    "RSS14STACKED",
    "RSS14STACKEDOMNIDIRECTIONAL",
    "RSS14EXPANDEDSTACKED",
    "PLANET12DIGITS",
    "PLANET14DIGITS",
    "MICROPDF417",
};

std::string_view BarcodeTypeName(int type)
{
    // The range is checked before indexing, so 0, negatives and numbers above BarcodeTypeCount
    // give an empty view rather than reading outside the array; for example, 8 gives "CODE39" and
    // 77 gives "".
    return type >= 1 && type <= BarcodeTypeCount ? BarcodeTypeNames[size_t(type)] : std::string_view();
}

namespace LabelFormat {

AnsiString KeyPrefix(std::string_view key)
{
    // KeyIndent comes first, so key "X" becomes "  X=" and the caller appends the value.
    AnsiString line(KeyIndent);
    line += key;
    line += '=';
    return line;
}

AnsiString HeaderPrefix(std::string_view word)
{
    // For example, "LABEL_WIDTH" becomes "LABEL_WIDTH "; the caller appends the value.
    AnsiString line(word);
    line += ' ';
    return line;
}

} // namespace LabelFormat
