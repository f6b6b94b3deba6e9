/*
 * Builds a constant table describing each barcode type the library offers, and lets callers look a
 * type up by its code or walk the whole table. Each entry starts from Type, which sets the code,
 * the name, the libzint symbology and the longest text. Small helpers each take that value, set
 * one or a few more fields on their copy and return it, so they nest around Type in any order. A
 * symbology of 0 marks the two Code 128 single-set types that EncodeBarcodeSymbol hands to its own
 * encoder instead of libzint.
 */
#include "platform/barcode/BarcodeTypes.h"

#include <zint.h>

#include <algorithm>
#include <iterator>

namespace {

using C = TBarcodeCharset;
using K = TCheckDigit;

// The base of every table entry; the fields it does not set keep TBarcodeTypeInfo's defaults until
// a wrapping helper changes them.
TBarcodeTypeInfo Type(TBarcodeType code, const char* name, int symbology, int maxLength)
{
    TBarcodeTypeInfo t;
    t.Code = code;
    t.Name = name;
    t.Symbology = symbology;
    t.MaxDataLength = maxLength;
    return t;
}

// Takes its argument by value, so wrapping Type(...) changes only the entry being built; the other
// helpers work the same way.
TBarcodeTypeInfo Digits(TBarcodeTypeInfo t)
{
    t.Charset = C::Digits;
    return t;
}

// A type of fixed lengths whose text may end in its check digit.
TBarcodeTypeInfo Fixed(TBarcodeTypeInfo t, std::array<int, 3> lengths, K check = K::None,
                       bool encoderAddsCheck = false)
{
    // A braced list shorter than three fills the remaining lengths with 0. For example, {7}
    // becomes {7, 0, 0} and {13, 16} becomes {13, 16, 0}. EncodeBarcodeSymbol reads Lengths[0] !=
    // 0 as "this type has fixed lengths", and then reports libzint's too-long error as a wrong
    // length.
    t.Lengths = lengths;
    // With encoderAddsCheck left false, the check digit belongs to the text's own last position.
    // With it true, as for POSTNET 6, 10 and 12 or SSCC-18, libzint appends the check itself.
    t.Check = check;
    t.EncoderAddsCheck = encoderAddsCheck;
    return t;
}

// The number of add-on digits (2 or 5) that follow the main code. It is set here and not taken
// from the symbology, because EAN-8, EAN-13, UPC-A and UPC-E each share one symbology across the
// plain, +2 and +5 variants.
TBarcodeTypeInfo AddOn(TBarcodeTypeInfo t, int digits)
{
    t.AddOn = digits;
    return t;
}

// Marks a GS1 type. EncodeBarcodeSymbol then puts libzint in GS1 mode, with bracketed AIs when the
// text starts with "(". It also reports invalid data as a syntax error rather than a wrong
// character.
TBarcodeTypeInfo Gs1(TBarcodeTypeInfo t)
{
    t.Gs1 = true;
    return t;
}

// Used for the matrix and stacked 2D symbologies: PDF417, MaxiCode, QR Code, Data Matrix,
// Codablock-F and MicroPDF417.
TBarcodeTypeInfo TwoD(TBarcodeTypeInfo t)
{
    t.TwoD = true;
    return t;
}

// Sets a character set other than plain digits; Code 93, Code 128 set A and ISBN use it.
TBarcodeTypeInfo WithCharset(TBarcodeTypeInfo t, C charset)
{
    t.Charset = charset;
    return t;
}

// Longest texts are libzint's own limits for the densest data (digits where
// the symbology packs them), so a text the encoder could take can be typed.
const TBarcodeTypeInfo Types[] = {
    Type(btCode11, "Code 11", BARCODE_CODE11, 121),
    Digits(Type(btCode2of5, "Standard 2 of 5", BARCODE_C25STANDARD, 80)),
    Digits(Type(btInterleaved2of5, "Interleaved 2 of 5", BARCODE_C25INTER, 90)),
    Digits(Type(btCode2of5IATA, "IATA 2 of 5", BARCODE_C25IATA, 45)),
    Digits(Type(btCode2of5Matrix, "Matrix 2 of 5", BARCODE_C25STANDARD, 80)),
    Digits(Type(btCode2of5DataLogic, "Data Logic 2 of 5", BARCODE_C25LOGIC, 80)),
    Digits(Type(btCode2of5Industrial, "Industrial 2 of 5", BARCODE_C25IND, 45)),
    Type(btCode39, "Code 39", BARCODE_CODE39, 85),
    Type(btCode39Ascii, "Code 39 Full ASCII", BARCODE_EXCODE39, 85),
    Digits(Fixed(Type(btEAN8, "EAN-8", BARCODE_EANX_CHK, 8), {7}, K::Gs1Mod10)),
    AddOn(Digits(Fixed(Type(btEAN8AddOn2, "EAN-8 + 2", BARCODE_EANX_CHK, 11), {7}, K::Gs1Mod10)), 2),
    AddOn(Digits(Fixed(Type(btEAN8AddOn5, "EAN-8 + 5", BARCODE_EANX_CHK, 14), {7}, K::Gs1Mod10)), 5),
    Digits(Fixed(Type(btEAN13, "EAN-13", BARCODE_EANX_CHK, 13), {12}, K::Gs1Mod10)),
    AddOn(Digits(Fixed(Type(btEAN13AddOn2, "EAN-13 + 2", BARCODE_EANX_CHK, 16), {12}, K::Gs1Mod10)), 2),
    AddOn(Digits(Fixed(Type(btEAN13AddOn5, "EAN-13 + 5", BARCODE_EANX_CHK, 19), {12}, K::Gs1Mod10)), 5),
    Gs1(Type(btEAN128, "GS1-128", BARCODE_GS1_128, 0)),
    Digits(Fixed(Type(btUPC12Digits, "UPC-A", BARCODE_UPCA, 12), {11}, K::Gs1Mod10)),
    Type(btCodabar, "Codabar", BARCODE_CODABAR, 60),
    Type(btCode128, "Code 128", BARCODE_CODE128, 120),
    Digits(Fixed(Type(btDeutschePostLeitcode, "Deutsche Post Leitcode", BARCODE_DPLEIT, 14), {13},
                 K::DeutschePost, true)),
    Digits(Fixed(Type(btDeutschePostIdentcode, "Deutsche Post Identcode", BARCODE_DPIDENT, 12), {11},
                 K::DeutschePost, true)),
    WithCharset(Type(btCode93, "Code 93", BARCODE_CODE93, 107), C::Code93),
    Digits(Type(btFlattermarken, "Flattermarken", BARCODE_FLAT, 90)),
    Digits(Fixed(Type(btRSS14, "GS1 DataBar Omnidirectional", BARCODE_DBAR_OMN, 14), {13}, K::Gs1Mod10)),
    Digits(Fixed(Type(btRSSLimited, "GS1 DataBar Limited", BARCODE_DBAR_LTD, 14), {13}, K::Gs1Mod10)),
    Gs1(Type(btRSSExpanded, "GS1 DataBar Expanded", BARCODE_DBAR_EXP, 0)),
    Type(btTelepenAlpha, "Telepen Alpha", BARCODE_TELEPEN, 30),
    Gs1(Type(btUCC128, "GS1-128", BARCODE_GS1_128, 0)),
    Digits(Fixed(Type(btUPCA, "UPC-A", BARCODE_UPCA, 12), {11}, K::Gs1Mod10)),
    AddOn(Digits(Fixed(Type(btUPCAAddOn2, "UPC-A + 2", BARCODE_UPCA, 15), {11}, K::Gs1Mod10)), 2),
    AddOn(Digits(Fixed(Type(btUPCAAddOn5, "UPC-A + 5", BARCODE_UPCA, 18), {11}, K::Gs1Mod10)), 5),
    // UPC-E: six digits, or the number system and six digits, and then maybe
    // the check digit, which is that of the UPC-A the code stands for: the
    // encoder computes and checks it.
    Digits(Fixed(Type(btUPCE, "UPC-E", BARCODE_UPCE, 8), {6, 7, 8})),
    AddOn(Digits(Fixed(Type(btUPCEAddOn2, "UPC-E + 2", BARCODE_UPCE, 11), {6, 7, 8})), 2),
    AddOn(Digits(Fixed(Type(btUPCEAddOn5, "UPC-E + 5", BARCODE_UPCE, 14), {6, 7, 8})), 5),
    Digits(Fixed(Type(btPostNet5, "POSTNET", BARCODE_POSTNET, 5), {5})),
    Digits(Fixed(Type(btPostNet6, "POSTNET", BARCODE_POSTNET, 6), {5}, K::Postal, true)),
    Digits(Fixed(Type(btPostNet9, "POSTNET", BARCODE_POSTNET, 9), {9})),
    Digits(Fixed(Type(btPostNet10, "POSTNET", BARCODE_POSTNET, 10), {9}, K::Postal, true)),
    Digits(Fixed(Type(btPostNet11, "POSTNET", BARCODE_POSTNET, 11), {11})),
    Digits(Fixed(Type(btPostNet12, "POSTNET", BARCODE_POSTNET, 12), {11}, K::Postal, true)),
    Type(btPlessey, "UK Plessey", BARCODE_PLESSEY, 65),
    Digits(Type(btMSI, "MSI Plessey", BARCODE_MSI_PLESSEY, 65)),
    Digits(Fixed(Type(btSSCC18, "SSCC-18", BARCODE_NVE18, 18), {17}, K::Gs1Mod10, true)),
    Type(btLOGMARS, "LOGMARS", BARCODE_LOGMARS, 30),
    Digits(Type(btPharmacodeOneTrack, "Pharmacode One-Track", BARCODE_PHARMA, 6)),
    Digits(Type(btPharmazentralnummer, "Pharmazentralnummer", BARCODE_PZN, 7)),
    Digits(Type(btPharmacodeTwoTrack, "Pharmacode Two-Track", BARCODE_PHARMA_TWO, 8)),
    TwoD(Type(btPDF417, "PDF417", BARCODE_PDF417, 2528)),
    TwoD(Type(btPDF417Truncated, "Compact PDF417", BARCODE_PDF417COMP, 2528)),
    TwoD(Type(btMaxiCode, "MaxiCode", BARCODE_MAXICODE, 144)),
    TwoD(Type(btQRCode, "QR Code", BARCODE_QRCODE, 7089)),
    WithCharset(Type(btCode128SubsetA, "Code 128 (subset A)", 0, 60), C::Code128A),
    Type(btCode128SubsetB, "Code 128 (subset B)", BARCODE_CODE128B, 60),
    Digits(Type(btCode128SubsetC, "Code 128 (subset C)", 0, 120)),
    Type(btCode93Ascii, "Code 93 Full ASCII", BARCODE_CODE93, 107),
    Digits(Fixed(Type(btAusPostStandard, "Australia Post Standard Customer", BARCODE_AUSPOST, 8), {8})),
    Fixed(Type(btAusPostCustomer2, "Australia Post Customer 2", BARCODE_AUSPOST, 16), {13, 16}),
    Fixed(Type(btAusPostCustomer3, "Australia Post Customer 3", BARCODE_AUSPOST, 23), {18, 23}),
    Digits(Fixed(Type(btAusPostReplyPaid, "Australia Post Reply Paid", BARCODE_AUSREPLY, 8), {8})),
    Digits(Fixed(Type(btAusPostRouting, "Australia Post Routing", BARCODE_AUSROUTE, 8), {8})),
    Digits(Fixed(Type(btAusPostRedirection, "Australia Post Redirection", BARCODE_AUSREDIRECT, 8), {8})),
    // ISBN-10 or ISBN-13, its add-on optional (after "+" or a blank).
    WithCharset(Fixed(Type(btISBN, "ISBN", BARCODE_ISBNX, 23), {10, 13}), C::Isbn),
    Type(btRoyalMail4State, "Royal Mail 4-State (RM4SCC)", BARCODE_RM4SCC, 50),
    TwoD(Type(btDataMatrix, "Data Matrix (ECC 200)", BARCODE_DATAMATRIX, 3116)),
    Digits(Fixed(Type(btEAN14, "EAN-14", BARCODE_EAN14, 14), {13}, K::Gs1Mod10, true)),
    TwoD(Type(btCodablockF, "Codablock-F", BARCODE_CODABLOCKF, 5450)),
    Digits(Fixed(Type(btNVE18, "NVE-18", BARCODE_NVE18, 18), {17}, K::Gs1Mod10, true)),
    Type(btJapanesePostal, "Japanese Postal Code", BARCODE_JAPANPOST, 20),
    Digits(Fixed(Type(btKoreanPostal, "Korea Post", BARCODE_KOREAPOST, 6), {6})),
    Digits(Fixed(Type(btRSS14Truncated, "GS1 DataBar Truncated", BARCODE_DBAR_OMN, 14), {13}, K::Gs1Mod10)),
    Digits(Fixed(Type(btRSS14Stacked, "GS1 DataBar Stacked", BARCODE_DBAR_STK, 14), {13}, K::Gs1Mod10)),
    Digits(Fixed(Type(btRSS14StackedOmni, "GS1 DataBar Stacked Omnidirectional", BARCODE_DBAR_OMNSTK, 14),
                 {13}, K::Gs1Mod10)),
    Gs1(Type(btRSSExpandedStacked, "GS1 DataBar Expanded Stacked", BARCODE_DBAR_EXPSTK, 0)),
    Digits(Fixed(Type(btPlanet12, "PLANET", BARCODE_PLANET, 12), {11}, K::Postal, true)),
    Digits(Fixed(Type(btPlanet14, "PLANET", BARCODE_PLANET, 14), {13}, K::Postal, true)),
    TwoD(Type(btMicroPDF417, "MicroPDF417", BARCODE_MICROPDF417, 366)),
};

} // namespace

// Linear search over the table. When several entries could match a code, the first one in table
// order wins. Returns nullptr for a code that is not in the table, so callers must check the
// result before using it.
const TBarcodeTypeInfo* FindBarcodeType(int code)
{
    const auto* it = std::find_if(std::begin(Types), std::end(Types),
                                  [code](const TBarcodeTypeInfo& t) { return t.Code == code; });
    return it == std::end(Types) ? nullptr : it;
}

// BarcodeTypesBegin and BarcodeTypesEnd bound the table as a half-open range, [begin, end), in
// declaration order. A caller can loop from one to the other to list every type, for example to
// fill a picker. Several entries share a display name: "GS1-128", "UPC-A", "POSTNET" and "PLANET"
// each appear more than once. So a list built from Name alone shows duplicates, and only Code
// tells those entries apart.
const TBarcodeTypeInfo* BarcodeTypesBegin()
{
    return std::begin(Types);
}

const TBarcodeTypeInfo* BarcodeTypesEnd()
{
    return std::end(Types);
}
