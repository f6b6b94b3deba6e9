/*
 * Pairs each entry of the barcode dialog's list with the library type code the label draws it with
 * and a sample text, so a test can loop over every entry. ListIndex runs from 1 to 76 in order,
 * but the codes skip 19, 23, 24, 26, 27, 49, 54 and 73. An index therefore cannot stand in for a
 * code from entry 19 on. Samples of the add-on entries join their add-on digits with "+". The
 * bracketed or parenthesised numbers in the GS1 samples name application identifiers before their
 * data.
 */
#pragma once
// The 76 barcode types of the barcode dialog's list, each with the library
// code the label maps it to and a valid sample text. The library's tests and
// the label's tests of every type draw the same symbols.

namespace barcodetest {

// One row of the list; the three numbers and names stay in step only as this table keeps them.
struct TListType {
    // Position in the dialog's list, counting from 1 with no gaps.
    int ListIndex;
    // The entry's name as the list shows it, which may differ from the library's own name for the
    // type.
    const char* ListName;
    // The library's type code for the entry; for example "Code128" sits at index 19 but has code
    // 20, and "Micro PDF417" at index 76 has code 84.
    int Code;
    // A text the type accepts. Entries of one family share a sample, as the RSS-14 variants do
    // with "2001234567890", so their symbols differ only by type.
    const char* Sample;
};

// The dialog's list with the library code of each entry and a sample text.
inline const TListType ListTypes[] = {
    {1, "Code 11", 1, "0123-4567"},
    {2, "Code 2 of 5", 2, "1234567"},
    {3, "Interleaved 2 of 5", 3, "12345678"},
    {4, "Code 2 of 5 IATA", 4, "1234567"},
    {5, "Code 2 of 5 Matrix", 5, "1234567"},
    {6, "Code 2 of 5 Data Logic", 6, "1234567"},
    {7, "Code 2 of 5 Industrial", 7, "1234567"},
    {8, "Code 3 of 9 (Code39)", 8, "CODE39"},
    {9, "Code 3 of 9 (Code39) Ascii", 9, "Code39"},
    {10, "EAN8", 10, "1234567"},
    {11, "EAN8 - 2 digits add on", 11, "1234567+12"},
    {12, "EAN8 - 5 digits add on", 12, "1234567+12345"},
    {13, "EAN13", 13, "400638133393"},
    {14, "EAN13 - 2 digits add on", 14, "400638133393+12"},
    {15, "EAN13 - 5 digits add on", 15, "400638133393+51299"},
    {16, "EAN128", 16, "[01]09501101530003[10]ABC123"},
    {17, "UPC12 Digits", 17, "03600029145"},
    {18, "Codabar(2 widths)", 18, "A40156B"},
    {19, "Code128", 20, "Varnimo 128"},
    {20, "Deutsche Post Leitcode", 21, "2104512345678"},
    {21, "Deutsche Post Identcode", 22, "56310243031"},
    {22, "Code 93", 25, "CODE 93"},
    {23, "Flattermarken", 28, "1304056"},
    {24, "RSS-14", 29, "2001234567890"},
    {25, "RSS Limited", 30, "1501234567890"},
    {26, "RSS Expanded", 31, "[01]98898765432106[3103]001750"},
    {27, "Telepen Alpha", 32, "Telepen"},
    {28, "UCC 128(=EAN128)", 33, "(00)123456789012345675"},
    {29, "UPC A", 34, "72527273070"},
    {30, "UPC A - 2 digits add on", 35, "72527273070+12"},
    {31, "UPC A - 5 digits add on", 36, "72527273070+51299"},
    {32, "UPC E", 37, "123456"},
    {33, "UPC E - 2 digits add on", 38, "123456+12"},
    {34, "UPC E - 5 digits add on", 39, "123456+12345"},
    {35, "PostNet-5 (ZIP 5 digits)", 40, "12345"},
    {36, "PostNet-6 (ZIP 5 digits + Check digit)", 41, "123455"},
    {37, "PostNet-9 (ZIP + 4)", 42, "123456789"},
    {38, "PostNet-10 (ZIP + 4 + Check digit)", 43, "1234567895"},
    {39, "PostNet-11 (ZIP + 4 + 2)", 44, "12345678901"},
    {40, "PostNet-12 (ZIP + 4 + 2 + Check digit)", 45, "123456789014"},
    {41, "Plessey code", 46, "12345ABCDEF"},
    {42, "MSI code", 47, "1234567"},
    {43, "SSCC18", 48, "12345678901234567"},
    {44, "LOGMARS", 50, "LOGMARS-1"},
    {45, "Pharmacode OneTrack", 51, "1234"},
    {46, "Pharmacentralnumber", 52, "1234567"},
    {47, "Pharmacode TwoTrack", 53, "1234"},
    {48, "PDF417", 55, "Varnimo PDF417"},
    {49, "PDF417 Truncated", 56, "Varnimo compact"},
    {50, "MaxiCode", 57, "Varnimo MaxiCode"},
    {51, "QR-Code", 58, "https://varnimo.example/label"},
    {52, "Code128 (Subset A)", 59, "SUBSET A"},
    {53, "Code128 (Subset B)", 60, "subset b"},
    {54, "Code128 (Subset C)", 61, "12345678"},
    {55, "Code 93 Ascii", 62, "Code 93 ascii"},
    {56, "Australian Post Standard Customer", 63, "12345678"},
    {57, "Australian Post Customer 2", 64, "1234567890123456"},
    {58, "Australian Post Customer 3", 65, "12345678901234567890123"},
    {59, "Australian Post Reply Paid", 66, "12345678"},
    {60, "Australian Post Routing", 67, "34567890"},
    {61, "Australian Post Redirection", 68, "98765432"},
    {62, "ISBN Code (=EAN13P5)", 69, "978-0-306-40615-7+51299"},
    {63, "Royal Mail 4 State (RM4SCC)", 70, "W1J0TR01"},
    {64, "Data Matrix", 71, "Varnimo Data Matrix"},
    {65, "EAN-14", 72, "1234567890123"},
    {66, "Codablock-F", 74, "Codablock-F on Varnimo labels"},
    {67, "NVE-18", 75, "34012345678901234"},
    {68, "Japanese Postal Code", 76, "15400233-16-4-205"},
    {69, "Korean Postal Authority Code", 77, "135790"},
    {70, "RSS-14 Truncated", 78, "2001234567890"},
    {71, "RSS-14 Stacked", 79, "2001234567890"},
    {72, "RSS-14 Stacked Omnidirectional", 80, "2001234567890"},
    {73, "RSS-14 Expanded Stacked", 81, "[01]98898765432106[3103]001750[10]ABC123"},
    {74, "Planet 12 digits", 82, "12345678901"},
    {75, "Planet 14 digits", 83, "1234567890123"},
    {76, "Micro PDF417", 84, "Varnimo micro"},
};

} // namespace barcodetest
