/*
 * Prepares barcode text for encoding: it turns escapes into bytes, computes check digits, checks
 * text against a type's characters, lengths and add-on, and builds the string the encoder gets.
 * CheckBarcodeData, CompleteCheckDigit and EncoderInput each split the text with SplitAddOn, then
 * use MatchLength to find the main length with or without a trailing check digit.
 * CompleteCheckDigit runs CheckBarcodeData first and returns failing text unchanged. EncoderInput
 * does no checking of its own.
 */
#include "platform/barcode/BarcodeData.h"

#include "platform/os/CodePages.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), IsDigit);
}

// The number written in exactly `digits` characters of text from pos, or -1.
int FixedNumber(const AnsiString& text, size_t pos, size_t digits, int base)
{
    // Both a parse error and a parse that stops early give -1, so "\x4Z" or a "\x4" at the very
    // end fails.
    if (pos + digits > text.size())
        return -1;
    unsigned value = 0;
    const char* first = text.data() + pos;
    const auto [end, error] = std::from_chars(first, first + digits, value, base);
    return error == std::errc() && end == first + digits ? int(value) : -1;
}

bool InCharset(TBarcodeCharset charset, unsigned char c)
{
    switch (charset) {
    case TBarcodeCharset::Any:
        return true;
    case TBarcodeCharset::Digits:
        return IsDigit(char(c));
    case TBarcodeCharset::Code93:
        return IsDigit(char(c)) || (c >= 'A' && c <= 'Z') ||
               std::string_view("-. $/+%").find(char(c)) != std::string_view::npos;
    case TBarcodeCharset::Code128A:
        // Bytes 0 to 95, the control characters and printable characters up to the underscore.
        return c < 96;
    case TBarcodeCharset::Isbn:
        return IsDigit(char(c)) || c == 'X' || c == 'x' || c == '-';
    }
    return false;
}

// The main data and the add-on of a text. Types with a fixed add-on take it
// after "+" or a blank, or as the last digits; an ISBN only after a separator.
struct TSplitText {
    AnsiString Main;
    AnsiString AddOn;
    bool HasAddOn = false;
};

TSplitText SplitAddOn(const TBarcodeTypeInfo& type, const AnsiString& text)
{
    TSplitText s;
    // An ISBN's add-on is optional: only a separator starts one, never trailing digits.
    const bool optional = type.Charset == TBarcodeCharset::Isbn;
    if (type.AddOn == 0 && !optional) {
        s.Main = text;
        return s;
    }
    // The first "+" or blank splits the text; any later separator stays in the add-on, which then
    // fails the digit test in CheckBarcodeData.
    const size_t sep = text.find_first_of("+ ");
    if (sep != AnsiString::npos) {
        s.Main = text.substr(0, sep);
        s.AddOn = text.substr(sep + 1);
        s.HasAddOn = true;
    } else if (!optional && int(text.size()) > type.AddOn) {
        s.Main = text.substr(0, text.size() - type.AddOn);
        s.AddOn = text.substr(text.size() - type.AddOn);
        s.HasAddOn = true;
    } else {
        s.Main = text;
    }
    // Hyphens are removed from the main part only, after the split.
    if (type.Charset == TBarcodeCharset::Isbn)
        s.Main.erase(std::remove(s.Main.begin(), s.Main.end(), '-'), s.Main.end());
    return s;
}

AnsiString Join(const TSplitText& s)
{
    // The separator always comes back as "+", whatever the text used.
    return s.HasAddOn ? s.Main + "+" + s.AddOn : s.Main;
}

// The length of the main data without its check digit that the text's
// length stands for; 0 when it stands for none. withCheck tells whether the
// text carries the check digit.
int MatchLength(const TBarcodeTypeInfo& type, int length, bool& withCheck)
{
    // An exact match wins over a match with a check digit, so a length equal to one entry and one
    // more than another counts as having no check digit.
    withCheck = false;
    for (int l : type.Lengths) {
        if (l != 0 && length == l)
            return l;
    }
    // Types with no check rule take only the listed lengths.
    if (type.Check == TCheckDigit::None)
        return 0;
    for (int l : type.Lengths) {
        if (l != 0 && length == l + 1) {
            withCheck = true;
            return l;
        }
    }
    return 0;
}

} // namespace

bool TranslateBarcodeEscapes(const AnsiString& text, AnsiString& out, UINT codePage)
{
    // The result is built apart so that out stays as it was on any failure.
    AnsiString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The second byte of a double-byte character may be the byte of "\\"
        // (that of many Japanese and Chinese characters): it is no escape.
        if (CharacterSize(codePage, text, i) == 2) {
            result += text[i];
            result += text[++i];
            continue;
        }
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // A backslash as the last byte fails.
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\':
            result += '\\';
            break;
        case '0':
            result += '\0';
            break;
        case 'a':
            result += '\a';
            break;
        case 'b':
            result += '\b';
            break;
        case 't':
            result += '\t';
            break;
        case 'n':
            result += '\n';
            break;
        case 'v':
            result += '\v';
            break;
        case 'f':
            result += '\f';
            break;
        case 'r':
            result += '\r';
            break;
        case 'e':
            result += '\x1B';
            break;
        case 'E':
            result += '\x04';
            break;
        case 'G':
            result += '\x1D';
            break;
        case 'R':
            result += '\x1E';
            break;
        case 'x': {
            const int value = FixedNumber(text, i + 1, 2, 16);
            if (value < 0)
                return false;
            result += char(value);
            // Skips the two hex digits; the loop's own increment then moves past the second one.
            i += 2;
            break;
        }
        case 'd': {
            // Exactly three decimal digits must follow: "\d65" followed by a non-digit fails, and
            // "\d256" fails the range test.
            const int value = FixedNumber(text, i + 1, 3, 10);
            if (value < 0 || value > 255)
                return false;
            result += char(value);
            i += 3;
            break;
        }
        default:
            return false;
        }
    }
    out = std::move(result);
    return true;
}

int BarcodeCheckDigit(TCheckDigit rule, std::string_view digits)
{
    if (digits.empty() || !AllDigits(digits) || rule == TCheckDigit::None)
        return -1;
    int sum = 0;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        const int d = digits[i] - '0';
        switch (rule) {
        case TCheckDigit::Gs1Mod10:
            // The rightmost digit has weight 3, then weights alternate: for "12" the sum is 1*1 +
            // 2*3 = 7, giving (10 - 7) % 10 = 3.
            sum += d * (((n - i) % 2) ? 3 : 1);
            break;
        case TCheckDigit::Postal:
            sum += d;
            break;
        case TCheckDigit::DeutschePost:
            // Weights 4 and 9 alternate from the left: "12" gives 4 + 18 = 22, check digit 8.
            sum += d * ((i % 2) ? 9 : 4);
            break;
        case TCheckDigit::None:
            break;
        }
    }
    // The outer % 10 turns a sum that is a multiple of 10 into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

BarcodeResult CheckBarcodeData(const TBarcodeTypeInfo& type, const AnsiString& text)
{
    if (text.empty())
        return BARCODE_E_NO_INPUT;
    const TSplitText s = SplitAddOn(type, text);
    for (unsigned char c : s.Main) {
        if (!InCharset(type.Charset, c))
            return BARCODE_E_WRONG_CHARACTER;
    }
    // Add-on digits are checked apart, since the main charset may allow more.
    if (s.HasAddOn && !AllDigits(s.AddOn))
        return BARCODE_E_WRONG_CHARACTER;
    // Catches texts such as "+12" whose main part is empty.
    if (s.Main.empty())
        return BARCODE_E_NO_INPUT;

    // A zero first entry means the type has no fixed lengths; then only the maximum applies,
    // measured on the whole text with add-on and separator.
    if (type.Lengths[0] != 0) {
        bool withCheck = false;
        const int base = MatchLength(type, int(s.Main.size()), withCheck);
        if (base == 0)
            return BARCODE_E_WRONG_LENGTH;
        // A non-digit makes BarcodeCheckDigit return -1, so it never matches.
        if (withCheck &&
            BarcodeCheckDigit(type.Check, std::string_view(s.Main).substr(0, base)) != s.Main[base] - '0')
            return BARCODE_E_WRONG_CHARACTER;
    } else if (type.MaxDataLength > 0 && int(text.size()) > type.MaxDataLength) {
        return BARCODE_E_TOO_LONG;
    }
    // Subset C encodes digits in pairs.
    if (type.Code == btCode128SubsetC && s.Main.size() % 2 != 0)
        return BARCODE_E_WRONG_LENGTH;

    if (type.AddOn != 0 && (!s.HasAddOn || int(s.AddOn.size()) != type.AddOn))
        return BARCODE_E_WRONG_LENGTH;
    // Only an ISBN reaches this with an add-on, which must have 2 or 5 digits.
    if (type.AddOn == 0 && s.HasAddOn && s.AddOn.size() != 2 && s.AddOn.size() != 5)
        return BARCODE_E_WRONG_LENGTH;
    return BARCODE_OK;
}

AnsiString CompleteCheckDigit(const TBarcodeTypeInfo& type, const AnsiString& text)
{
    if (type.Check == TCheckDigit::None || CheckBarcodeData(type, text) != BARCODE_OK)
        return text;
    TSplitText s = SplitAddOn(type, text);
    bool withCheck = false;
    const int base = MatchLength(type, int(s.Main.size()), withCheck);
    // base is 0 for types without fixed lengths; Join still normalizes hyphens and the separator.
    if (base == 0 || withCheck)
        return Join(s);
    s.Main += char('0' + BarcodeCheckDigit(type.Check, s.Main));
    return Join(s);
}

AnsiString EncoderInput(const TBarcodeTypeInfo& type, const AnsiString& text)
{
    TSplitText s = SplitAddOn(type, text);
    if (type.Check != TCheckDigit::None) {
        bool withCheck = false;
        const int base = MatchLength(type, int(s.Main.size()), withCheck);
        // The check digit is dropped when the encoder appends its own.
        if (withCheck && type.EncoderAddsCheck)
            s.Main.pop_back();
        // The encoder takes eight digits for EAN-8 only with the check digit
        // among them; it always gets the complete number.
        else if (base != 0 && !withCheck && !type.EncoderAddsCheck)
            s.Main += char('0' + BarcodeCheckDigit(type.Check, s.Main));
    }
    if (type.Code == btCodabar && !s.Main.empty()) {
        const auto isStartStop = [](char c) {
            c = char(std::toupper(static_cast<unsigned char>(c)));
            return c >= 'A' && c <= 'D';
        };
        // The text is wrapped only when neither end is A to D in either case: "12345" becomes
        // "A12345A", and a text with one such end is left as is.
        if (!isStartStop(s.Main.front()) && !isStartStop(s.Main.back()))
            s.Main = "A" + s.Main + "A";
    }
    return Join(s);
}
