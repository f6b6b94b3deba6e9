#pragma once
// The barcode library's type codes and what each one needs of its data.
// The codes are the library's own numbers for its symbologies; the label
// code maps the barcode dialog's list positions onto them.
#include <array>

enum TBarcodeType : int {
    btNone = 0,
    btCode11 = 1,
    btCode2of5 = 2,
    btInterleaved2of5 = 3,
    btCode2of5IATA = 4,
    btCode2of5Matrix = 5,
    btCode2of5DataLogic = 6,
    btCode2of5Industrial = 7,
    btCode39 = 8,
    btCode39Ascii = 9,
    btEAN8 = 10,
    btEAN8AddOn2 = 11,
    btEAN8AddOn5 = 12,
    btEAN13 = 13,
    btEAN13AddOn2 = 14,
    btEAN13AddOn5 = 15,
    btEAN128 = 16,
    btUPC12Digits = 17,
    btCodabar = 18,
    btCode128 = 20,
    btDeutschePostLeitcode = 21,
    btDeutschePostIdentcode = 22,
    btCode93 = 25,
    btFlattermarken = 28,
    btRSS14 = 29,
    btRSSLimited = 30,
    btRSSExpanded = 31,
    btTelepenAlpha = 32,
    btUCC128 = 33,
    btUPCA = 34,
    btUPCAAddOn2 = 35,
    btUPCAAddOn5 = 36,
    btUPCE = 37,
    btUPCEAddOn2 = 38,
    btUPCEAddOn5 = 39,
    btPostNet5 = 40,
    btPostNet6 = 41,
    btPostNet9 = 42,
    btPostNet10 = 43,
    btPostNet11 = 44,
    btPostNet12 = 45,
    btPlessey = 46,
    btMSI = 47,
    btSSCC18 = 48,
    btLOGMARS = 50,
    btPharmacodeOneTrack = 51,
    btPharmazentralnummer = 52,
    btPharmacodeTwoTrack = 53,
    btPDF417 = 55,
    btPDF417Truncated = 56,
    btMaxiCode = 57,
    btQRCode = 58,
    btCode128SubsetA = 59,
    btCode128SubsetB = 60,
    btCode128SubsetC = 61,
    btCode93Ascii = 62,
    btAusPostStandard = 63,
    btAusPostCustomer2 = 64,
    btAusPostCustomer3 = 65,
    btAusPostReplyPaid = 66,
    btAusPostRouting = 67,
    btAusPostRedirection = 68,
    btISBN = 69,
    btRoyalMail4State = 70,
    btDataMatrix = 71,
    btEAN14 = 72,
    btCodablockF = 74,
    btNVE18 = 75,
    btJapanesePostal = 76,
    btKoreanPostal = 77,
    btRSS14Truncated = 78,
    btRSS14Stacked = 79,
    btRSS14StackedOmni = 80,
    btRSSExpandedStacked = 81,
    btPlanet12 = 82,
    btPlanet14 = 83,
    btMicroPDF417 = 84,
};

// Which characters a type takes before the encoder looks at them.
enum class TBarcodeCharset {
    Any,      // the encoder decides
    Digits,   // 0-9 only
    Code93,   // the 43 characters of plain Code 93
    Code128A, // ASCII 0-95: upper case, digits, punctuation, control characters
    Isbn,     // digits, "X" and hyphens
};

// How a check digit that the text may carry is computed.
enum class TCheckDigit {
    None,
    Gs1Mod10,     // EAN, UPC, GS1 keys: weights 3 and 1 from the right
    Postal,       // POSTNET and PLANET: the digit sum made up to a multiple of 10
    DeutschePost, // Leitcode and Identcode: weights 4 and 9 from the left
};

struct TBarcodeTypeInfo {
    TBarcodeType Code = btNone;
    const char* Name = "";
    // The libzint symbology that draws it; 0 where the library encodes it itself.
    int Symbology = 0;
    // The longest text the type takes (add-on and separators included); 0: no fixed limit.
    int MaxDataLength = 0;
    // The lengths the main data may have without its check digit; all zero: any length.
    std::array<int, 3> Lengths{};
    TCheckDigit Check = TCheckDigit::None;
    // libzint appends the check digit itself and refuses one given in the text.
    bool EncoderAddsCheck = false;
    // Digits of the EAN/UPC add-on the type must carry (0: none).
    int AddOn = 0;
    TBarcodeCharset Charset = TBarcodeCharset::Any;
    // GS1 element strings: "[01]..." or "(01)...".
    bool Gs1 = false;
    // Matrix and stacked symbols that the dialog calls "2D".
    bool TwoD = false;
};

// The description of a type code, or nullptr for a code the library has not.
const TBarcodeTypeInfo* FindBarcodeType(int code);
// Every type the library draws, by rising code.
const TBarcodeTypeInfo* BarcodeTypesBegin();
const TBarcodeTypeInfo* BarcodeTypesEnd();
