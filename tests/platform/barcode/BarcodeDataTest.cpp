// The text side of the library: escapes, check digits, and the checks each
// type makes before anything is encoded.
#include "platform/barcode/BarcodeData.h"
#include "platform/barcode/Barcode.h"
#include "platform/os/CodePages.h"
#include "tests/support/AnsiPageBack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BarcodeEscapesTest, TranslatesEveryEscapeAndRefusesMalformedOnes)
{
    struct Case {
        const char* In;
        std::string Out;
    };
    const Case good[] = {
        {"plain", "plain"},
        {"a\\\\b", "a\\b"},
        {"\\t\\n\\r\\v\\f\\a\\b", "\t\n\r\v\f\a\b"},
        {"\\e\\E\\G\\R", "\x1B\x04\x1D\x1E"},
        {"x\\0y", std::string("x\0y", 3)},
        {"\\x41\\x7e\\xFF", "A~\xFF"},
        {"\\d065\\d255", "A\xFF"},
    };
    for (const Case& c : good) {
        AnsiString out = "untouched";
        EXPECT_TRUE(TranslateBarcodeEscapes(c.In, out)) << c.In;
        EXPECT_EQ(out, c.Out) << c.In;
    }
    for (const char* bad : {"\\", "end\\", "\\q", "\\x4", "\\xG1", "\\d25", "\\d256", "\\d2a5"}) {
        AnsiString out = "untouched";
        EXPECT_FALSE(TranslateBarcodeEscapes(bad, out)) << bad;
        EXPECT_EQ(out, "untouched") << bad;
    }
}

// Under a double-byte page the second byte of many characters is the byte
// of "\\" (表, ソ, 十 and 能 in Japanese, 乗 in Chinese, 許 and 功 in
// Traditional Chinese; Korean has none): it belongs to its character and
// starts no escape, while the escapes beside such characters still stand
// for their bytes. A single-byte page has no such pairs: there the same
// bytes are a letter and an escape.
TEST(BarcodeEscapesTest, ADoubleByteCharacterIsNeverAnEscape)
{
    struct Case {
        UINT Page;
        const char16_t* In;
        const char16_t* Out;
    };
    const Case cases[] = {
        {932, u"\u8868no 1", u"\u8868no 1"},                 // 表no 1
        {932, u"\u8868\u793A", u"\u8868\u793A"},             // 表示
        {932, u"\u30BD\u30D5\u30C8", u"\u30BD\u30D5\u30C8"}, // ソフト
        {932, u"\u5341\u4E8C\u6708", u"\u5341\u4E8C\u6708"}, // 十二月
        {932, u"\u80FD", u"\u80FD"},                         // 能, its 5C last
        {932, u"\u8868\\t\u80FD\\x41\u30BD\\\\", u"\u8868\t\u80FDA\u30BD\\"},
        {936, u"\u4E57x41", u"\u4E57x41"}, // 乗x41
        {936, u"\\d065\u4E57\\r\u4E57", u"A\u4E57\r\u4E57"},
        {949, u"\\t\uC720\uD1B5\uAE30\uD55C\\\\", u"\t\uC720\uD1B5\uAE30\uD55C\\"}, // 유통기한
        {950, u"\u8A31\u529Fn", u"\u8A31\u529Fn"},                                  // 許功n
        {950, u"\u8A31\\e\u529F\\G", u"\u8A31\x1B\u529F\x1D"},
    };
    for (const Case& c : cases) {
        const AnsiString in = WideToMultiByte(c.In, c.Page);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + in);
        AnsiString out;
        EXPECT_TRUE(TranslateBarcodeEscapes(in, out, c.Page));
        EXPECT_EQ(out, WideToMultiByte(c.Out, c.Page));
    }
    // The check holds the cases to what they stand for: the pairs of a
    // Japanese, Chinese and Traditional Chinese text end in "\\".
    EXPECT_EQ(WideToMultiByte(u"\u8868", 932), "\x95\\");
    EXPECT_EQ(WideToMultiByte(u"\u4E57", 936), "\x81\\");
    EXPECT_EQ(WideToMultiByte(u"\u529F", 950), "\xA5\\");

    // A malformed escape after such a character is still refused.
    AnsiString out = "untouched";
    EXPECT_FALSE(TranslateBarcodeEscapes(WideToMultiByte(u"\u8868\\q", 932), out, 932));
    EXPECT_EQ(out, "untouched");
    // A lead byte at the text's end has no second byte to take.
    EXPECT_TRUE(TranslateBarcodeEscapes("A\x95", out, 932));
    EXPECT_EQ(out, "A\x95");
    // In a single-byte page 95 is a letter of its own and "\\n" a line feed.
    EXPECT_TRUE(TranslateBarcodeEscapes("\x95\\no", out, 1252));
    EXPECT_EQ(out, "\x95\no");
}

// The handle reads its text in the ANSI page of the moment: a QR code of
// Japanese text under the Japanese page is valid and two-dimensional (what
// the barcode dialog's verdict and type line show).
TEST(BarcodeEscapesTest, AHandleReadsItsTextInTheAnsiPage)
{
    const testsupport::TAnsiPageBack pageBack;
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    for (const char16_t* text : {u"\u8868\u793A", u"\u30BD\u30D5\u30C8", u"\u8868no 1"}) {
        const AnsiString bytes = WideToMultiByte(text, 932);
        SCOPED_TRACE(bytes);
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), btQRCode);
        BarcodeSetTranslateEsc(h.get(), 1);
        BarcodeSetText(h.get(), bytes, 0);
        EXPECT_EQ(BarcodeCheck(h.get()), BARCODE_OK) << BarcodeGetErrorDetail(h.get());
        EXPECT_EQ(BarcodeCreate(h.get()), BARCODE_OK) << BarcodeGetErrorDetail(h.get());
        EXPECT_GT(BarcodeGet2DColumns(h.get()), 0);
    }
}

TEST(BarcodeCheckDigitTest, ComputesEachRule)
{
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, "400638133393"), 1);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, "1234567"), 0);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, "72527273070"), 6);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, "12345678901234567"), 5);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Postal, "12345"), 5);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Postal, "12345678901"), 4);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::DeutschePost, "2104512345678"), 3);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::DeutschePost, "12345678901"), 6);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, ""), -1);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::Gs1Mod10, "12a"), -1);
    EXPECT_EQ(BarcodeCheckDigit(TCheckDigit::None, "123"), -1);
}

TEST(BarcodeCheckDigitTest, CompletesTheTextWhereTheTypeCarriesOne)
{
    struct Case {
        TBarcodeType Type;
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {btEAN13, "400638133393", "4006381333931"},
        {btEAN13, "4006381333931", "4006381333931"},
        {btEAN8, "1234567", "12345670"},
        {btEAN13AddOn2, "40063813339312", "4006381333931+12"},
        {btEAN8AddOn5, "1234567 12345", "12345670+12345"},
        {btUPCA, "72527273070", "725272730706"},
        {btPostNet6, "12345", "123455"},
        {btPostNet5, "12345", "12345"},
        {btPlanet12, "12345678901", "123456789014"},
        {btDeutschePostLeitcode, "2104512345678", "21045123456783"},
        {btNVE18, "12345678901234567", "123456789012345675"},
        // Nothing to complete, or a text the type refuses: unchanged.
        {btCode128, "ABC", "ABC"},
        {btUPCE, "123456", "123456"},
        {btEAN13, "40063813339A", "40063813339A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteCheckDigit(*FindBarcodeType(c.Type), c.In), c.Out) << c.In;
}

// What each type refuses, and with which code.
TEST(BarcodeDataTest, EachFaultHasItsCode)
{
    struct Case {
        TBarcodeType Type;
        AnsiString Text;
        BarcodeResult Expected;
    };
    const Case cases[] = {
        {btEAN13, "400638133393", BARCODE_OK},
        {btEAN13, "", BARCODE_E_NO_INPUT},
        {btEAN13, "40063813339A", BARCODE_E_WRONG_CHARACTER},
        {btEAN13, "4006 381333931", BARCODE_E_WRONG_CHARACTER},
        {btEAN13, "12345", BARCODE_E_WRONG_LENGTH},
        {btEAN13, "40063813339312", BARCODE_E_WRONG_LENGTH},
        {btEAN13, "4006381333932", BARCODE_E_WRONG_CHARACTER}, // check digit should be 1
        {btEAN13AddOn2, "400638133393", BARCODE_E_WRONG_LENGTH},
        {btEAN13AddOn5, "400638133393+12", BARCODE_E_WRONG_LENGTH},
        {btEAN13AddOn5, "400638133393+1234X", BARCODE_E_WRONG_CHARACTER},
        {btUPCE, "12345", BARCODE_E_WRONG_LENGTH},
        {btISBN, "978-0-306-40615-7", BARCODE_OK},
        {btISBN, "978-0-306-40615-7+123", BARCODE_E_WRONG_LENGTH},
        {btPostNet6, "123456", BARCODE_E_WRONG_CHARACTER}, // check digit should be 5
        {btPostNet5, "123455", BARCODE_E_WRONG_LENGTH},
        {btCode93, "CODE 93", BARCODE_OK},
        {btCode93, "Code 93", BARCODE_E_WRONG_CHARACTER},
        {btCode93Ascii, "Code 93", BARCODE_OK},
        {btCode128SubsetA, "UPPER\tCASE", BARCODE_OK},
        {btCode128SubsetA, "lower", BARCODE_E_WRONG_CHARACTER},
        {btCode128SubsetC, "1234", BARCODE_OK},
        {btCode128SubsetC, "12345", BARCODE_E_WRONG_LENGTH},
        {btCode128SubsetC, "12A4", BARCODE_E_WRONG_CHARACTER},
        {btInterleaved2of5, AnsiString(90, '1'), BARCODE_OK},
        {btInterleaved2of5, AnsiString(91, '1'), BARCODE_E_TOO_LONG},
        {btQRCode, AnsiString(7090, '1'), BARCODE_E_TOO_LONG},
        {btAusPostCustomer2, "12345678901234", BARCODE_E_WRONG_LENGTH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBarcodeData(*FindBarcodeType(c.Type), c.Text), c.Expected)
            << FindBarcodeType(c.Type)->Name << " \"" << c.Text << "\"";
}

// The encoder's own refusals reach the caller as the library's codes.
TEST(BarcodeDataTest, EncoderFaultsBecomeLibraryCodes)
{
    struct Case {
        int Type;
        AnsiString Text;
        BarcodeResult Expected;
    };
    const Case cases[] = {
        {btCode39, "CODE~39", BARCODE_E_WRONG_CHARACTER},
        {btRSSLimited, "2001234567890", BARCODE_E_WRONG_CHARACTER}, // must begin with 0 or 1
        {btPharmacodeOneTrack, "2", BARCODE_E_WRONG_CHARACTER},     // below the smallest value
        {btEAN128, "0109501101530003", BARCODE_E_SYNTAX},           // no application identifier
        {btEAN128, "[01]123", BARCODE_E_SYNTAX},
        {btCode128, "bad \\q escape", BARCODE_E_SYNTAX},
        {btCode128, AnsiString(200, 'x'), BARCODE_E_TOO_LONG},
        {0, "123", BARCODE_E_NOT_IMPLEMENTED},
        {19, "123", BARCODE_E_NOT_IMPLEMENTED},
        {85, "123", BARCODE_E_NOT_IMPLEMENTED},
    };
    for (const Case& c : cases) {
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), c.Type);
        BarcodeSetTranslateEsc(h.get(), 1);
        BarcodeSetText(h.get(), c.Text, 0);
        EXPECT_EQ(BarcodeCreate(h.get()), c.Expected) << c.Type << " \"" << c.Text << "\"";
        EXPECT_EQ(BarcodeGetCountModules(h.get()), 0);
    }
}

// A text far beyond any symbol's room is refused quickly by every type.
TEST(BarcodeDataTest, HugeTextsAreRefusedByEveryType)
{
    const AnsiString huge(100000, '7');
    for (const TBarcodeTypeInfo* t = BarcodeTypesBegin(); t != BarcodeTypesEnd(); ++t) {
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), t->Code);
        BarcodeSetText(h.get(), huge, 0);
        const BarcodeResult r = BarcodeCreate(h.get());
        EXPECT_NE(r, BARCODE_OK) << t->Name;
        if (!t->Gs1) {
            EXPECT_EQ(r, t->Lengths[0] != 0 ? BARCODE_E_WRONG_LENGTH : BARCODE_E_TOO_LONG) << t->Name;
        }
    }
}

TEST(BarcodeErrorsTest, EveryCodeHasItsText)
{
    EXPECT_EQ(BarcodeErrorText(0x80004001), "Not implemented barcode type");
    EXPECT_EQ(BarcodeErrorText(0x80070057), "Unsupported barcode or syntax error");
    EXPECT_EQ(BarcodeErrorText(0x8007000D), "Wrong character");
    EXPECT_EQ(BarcodeErrorText(0x80090004), "Wrong number of input characters");
    EXPECT_EQ(BarcodeErrorText(0x8007007A), "Input string too long");
    EXPECT_EQ(BarcodeErrorText(0x80040140), "Barcode does not fit rectangle");
    EXPECT_EQ(BarcodeErrorText(0x800710D2), "No input characters");
    EXPECT_EQ(BarcodeErrorText(BARCODE_E_FAILED), "Unknown barcode error");
    EXPECT_EQ(BarcodeErrorText(0x12345678), "Unknown barcode error");
}

TEST(BarcodeHandleTest, SettersRefuseBadValuesAndANullHandle)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    EXPECT_EQ(BarcodeSetType(h.get(), btEAN13), BARCODE_OK);
    EXPECT_EQ(BarcodeSetText(h.get(), "", 0), BARCODE_E_NO_INPUT);
    EXPECT_EQ(BarcodeSetText(h.get(), "4006381333931999", 12), BARCODE_OK);
    EXPECT_EQ(BarcodeCheck(h.get()), BARCODE_OK); // the first twelve digits
    EXPECT_EQ(BarcodeSetDPI(h.get(), -1, 300), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeSetModWidthN(h.get(), -5), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeSetTextAlignment(h.get(), 4), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeSetRssSegmentsPerRow(h.get(), 7), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeSetRssSegmentsPerRow(h.get(), 24), BARCODE_E_SYNTAX);

    EXPECT_EQ(BarcodeSetType(nullptr, btEAN13), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeSetText(nullptr, "1", 0), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeCreate(nullptr), BARCODE_E_SYNTAX);
    EXPECT_EQ(BarcodeGetLogFont(nullptr), nullptr);
    EXPECT_EQ(BarcodeGet2DColumns(nullptr), 0);
    EXPECT_EQ(BarcodeGetCountModules(nullptr), 0);
    BarcodeFree(nullptr);
}

TEST(BarcodeHandleTest, MaximumDataLengths)
{
    EXPECT_EQ(BarcodeGetMaxDataLength(btEAN13), 13);
    EXPECT_EQ(BarcodeGetMaxDataLength(btEAN13AddOn5), 19);
    EXPECT_EQ(BarcodeGetMaxDataLength(btUPCE), 8);
    EXPECT_EQ(BarcodeGetMaxDataLength(btPostNet12), 12);
    EXPECT_EQ(BarcodeGetMaxDataLength(btQRCode), 7089);
    EXPECT_EQ(BarcodeGetMaxDataLength(btEAN128), 0);
    EXPECT_EQ(BarcodeGetMaxDataLength(0), 0);
    // A text of the maximum length encodes for every type with a digit-only limit.
    for (const TBarcodeTypeInfo* t = BarcodeTypesBegin(); t != BarcodeTypesEnd(); ++t) {
        if (t->Charset != TBarcodeCharset::Digits || t->Lengths[0] != 0 || t->MaxDataLength <= 0 ||
            t->Code == btPharmacodeOneTrack || t->Code == btPharmacodeTwoTrack)
            continue;
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), t->Code);
        BarcodeSetText(h.get(), AnsiString(size_t(t->MaxDataLength), '2'), 0);
        EXPECT_EQ(BarcodeCreate(h.get()), BARCODE_OK) << t->Name << ": " << BarcodeGetErrorDetail(h.get());
    }
}

} // namespace
