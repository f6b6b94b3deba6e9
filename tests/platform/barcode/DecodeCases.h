#pragma once
// Every symbology a real reader knows, with a text it is drawn with and the
// text the reader must give back (check digits completed, add-ons joined to
// the main number, GS1 keys without their brackets). The library's tests
// and the label's drawing at every zoom and printer resolution read the same
// symbols.
#include "platform/barcode/BarcodeTypes.h"
#include "tests/platform/barcode/Decoders.h"

#include <ostream>
#include <string>

namespace barcodetest {

struct TDecodeCase {
    int Type;
    const char* Text;
    TDecoder Decoder;
    std::string Expected;
    int BarWidth = 2;
    int HeightDots = 140;
};

inline void PrintTo(const TDecodeCase& c, std::ostream* os)
{
    *os << "type " << c.Type << " \"" << c.Text << "\"";
}

inline const TDecodeCase DecodeCases[] = {
    // EAN and UPC, with and without their add-ons.
    {btEAN8, "1234567", TDecoder::Zbar, "12345670"},
    {btEAN8, "12345670", TDecoder::Zbar, "12345670"},
    {btEAN8AddOn2, "1234567+12", TDecoder::Zbar, "1234567012"},
    {btEAN8AddOn5, "1234567 12345", TDecoder::Zbar, "1234567012345"},
    {btEAN13, "400638133393", TDecoder::Zbar, "4006381333931"},
    {btEAN13AddOn2, "40063813339312", TDecoder::Zbar, "400638133393112"},
    {btEAN13AddOn5, "4006381333931+51299", TDecoder::Zbar, "400638133393151299"},
    {btUPC12Digits, "03600029145", TDecoder::Zbar, "036000291452"},
    {btUPCA, "72527273070", TDecoder::Zbar, "725272730706"},
    {btUPCAAddOn2, "72527273070+12", TDecoder::Zbar, "72527273070612"},
    {btUPCAAddOn5, "725272730706+51299", TDecoder::Zbar, "72527273070651299"},
    {btUPCE, "123456", TDecoder::Zbar, "01234565"},
    {btUPCEAddOn2, "0123456+12", TDecoder::Zbar, "0123456512"},
    {btUPCEAddOn5, "123456+12345", TDecoder::Zbar, "0123456512345"},
    {btISBN, "978-0-306-40615-7", TDecoder::Zbar, "9780306406157"},
    {btISBN, "0306406152", TDecoder::Zbar, "9780306406157"},
    {btISBN, "9780306406157+51299", TDecoder::Zbar, "978030640615751299"},
    // Code 39 and its relatives.
    {btCode39, "CODE-39 TEST", TDecoder::Zbar, "CODE-39 TEST"},
    // zbar gives full ASCII's character pairs as they stand: "+E" is "e".
    {btCode39Ascii, "Zelt 39 ascii", TDecoder::Zbar, "Z+E+L+T 39 +A+S+C+I+I"},
    {btLOGMARS, "LOGMARS-1", TDecoder::Zbar, "LOGMARS-1"},
    {btPharmazentralnummer, "1234567", TDecoder::Zbar, "-12345678"},
    // Code 93.
    {btCode93, "CODE 93/$+%", TDecoder::Zbar, "CODE 93/$+%"},
    {btCode93Ascii, "Code 93 ascii", TDecoder::Zbar, "Code 93 ascii"},
    // Code 128, its three code sets, escapes translated, and the GS1 forms
    // (the reader drops every FNC1).
    {btCode128, "Varnimo 128", TDecoder::Zbar, "Varnimo 128"},
    {btCode128SubsetA, "SET A\\t1", TDecoder::Zbar, "SET A\t1"},
    {btCode128SubsetB, "subset b", TDecoder::Zbar, "subset b"},
    {btCode128SubsetC, "12345678", TDecoder::Zbar, "12345678"},
    {btCode128, "tab\\x09end", TDecoder::Zbar, "tab\tend"},
    {btEAN128, "[01]09501101530003[10]ABC123", TDecoder::Zbar, "010950110153000310ABC123"},
    {btUCC128, "(00)123456789012345675", TDecoder::Zbar, "00123456789012345675"},
    {btEAN14, "1234567890123", TDecoder::Zbar, "0112345678901231"},
    {btEAN14, "12345678901231", TDecoder::Zbar, "0112345678901231"},
    {btSSCC18, "12345678901234567", TDecoder::Zbar, "00123456789012345675"},
    {btNVE18, "123456789012345675", TDecoder::Zbar, "00123456789012345675"},
    // Interleaved 2 of 5 and the Deutsche Post codes built on it.
    {btInterleaved2of5, "12345678", TDecoder::Zbar, "12345678"},
    {btDeutschePostLeitcode, "2104512345678", TDecoder::Zbar, "21045123456783"},
    {btDeutschePostIdentcode, "563102430313", TDecoder::Zbar, "563102430313"},
    // Codabar, with the start and stop characters given or added.
    {btCodabar, "A40156B", TDecoder::Zbar, "A40156B"},
    {btCodabar, "40156", TDecoder::Zbar, "A40156A"},
    // GS1 DataBar.
    {btRSS14, "2001234567890", TDecoder::Zbar, "0120012345678909"},
    {btRSS14Truncated, "2001234567890", TDecoder::Zbar, "0120012345678909"},
    {btRSS14Stacked, "2001234567890", TDecoder::Zbar, "0120012345678909"},
    {btRSS14StackedOmni, "20012345678909", TDecoder::Zbar, "0120012345678909"},
    {btRSSExpanded, "[01]98898765432106[3103]001750", TDecoder::Zbar, "01988987654321063103001750"},
    {btRSSExpandedStacked, "[01]98898765432106[3103]001750[10]ABC123", TDecoder::Zbar,
     "0198898765432106310300175010ABC123"},
    // Two-dimensional symbols.
    {btQRCode, "https://varnimo.example/label?id=42", TDecoder::Zbar, "https://varnimo.example/label?id=42"},
    {btDataMatrix, "Varnimo Data Matrix 0123456789", TDecoder::Dmtx, "Varnimo Data Matrix 0123456789"},
    {btPDF417, "Varnimo PDF417 label", TDecoder::Zxing, "Varnimo PDF417 label"},
    {btPDF417Truncated, "Varnimo compact", TDecoder::Zxing, "Varnimo compact"},
    {btMaxiCode, "Varnimo MaxiCode", TDecoder::Zxing, "Varnimo MaxiCode", 6, 200},
};

} // namespace barcodetest
