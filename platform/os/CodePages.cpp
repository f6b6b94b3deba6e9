/*
 * Implements the Win32 code-page calls over a fixed list of pages: byte tables for single-byte
 * pages, iconv for the double-byte ones, and hand-written UTF-8 code. Each public call first
 * resolves its code page to an entry of that list, turning CP_ACP, CP_THREAD_ACP and CP_OEMCP into
 * real numbers through GetACP and GetOEMCP. Decode, or the Encode function chosen by the entry's
 * Kind, then does the work, and the Win32-style wrappers check arguments and flags, size the
 * result and copy it out. The ANSI page comes from the test override, else the environment setting
 * read once per process, else the ChooseAnsiCodePage choice, else 1252. Shared state is built on
 * first use and kept: the page list and ASCII answers once per process, single-byte reverse tables
 * under a mutex, and iconv converters per thread.
 */
#include "platform/os/CodePages.h"

#include "platform/os/CodePageTables.h"
#include "platform/os/LastError.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The ANSI page used when neither the test override, the environment nor ChooseAnsiCodePage names
// one; GetOEMCP's default case maps it to 437.
constexpr UINT DefaultAnsiCodePage = 1252;
constexpr char16_t ReplacementCharacter = 0xFFFD;
// What the East Asian pages give for a byte sequence they cannot read.
constexpr char16_t KatakanaMiddleDot = 0x30FB;

// Picks the conversion path in Decode, TypedCharacterState and the encode calls; Utf7 entries are
// listed so FindPage knows them, but every conversion turns them away.
enum class Kind { SingleByte, DoubleByte, Utf8, Utf7 };

struct TCodePage {
    UINT Number;
    Kind Type;
    // Indexed by byte, giving codepages::NoCharacter for a byte the page leaves unmapped.
    const char16_t* Table = nullptr; // single-byte pages
    const char* IconvName = nullptr; // double-byte pages
    // Inclusive first/last pairs read two at a time by IsLeadByte, which stops at the first zero;
    // all zero for pages without lead bytes, so every byte is then a single character.
    std::array<BYTE, MAX_LEADBYTES> LeadBytes{};
    char16_t UnicodeDefault = u'?'; // for bytes that have no character
    bool CanBeAnsi = false;         // may stand for CP_ACP
};

// The symbol page puts the bytes from 0x20 on into the private-use block U+F020..U+F0FF.
const char16_t* SymbolTable()
{
    // Built once: bytes below 0x20 stay themselves and the rest move up, so 0x41 reads as U+F041
    // and never as 'A'.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<char16_t>(b < 0x20 ? b : 0xF000 + b);
        return t;
    }();
    return table.data();
}

bool IsAnsiTable(UINT number)
{
    // Only these table pages may stand for CP_ACP; the double-byte and UTF-8 entries set CanBeAnsi
    // themselves below.
    return number == 874 || (number >= 1250 && number <= 1258);
}

const std::vector<TCodePage>& CodePages()
{
    // Built once by a thread-safe static initialiser and never changed afterwards, so the pointers
    // FindPage hands out stay valid for the whole run.
    static const std::vector<TCodePage> pages = [] {
        std::vector<TCodePage> list;
        for (int i = 0; i < codepages::SingleByteTableCount; ++i) {
            const auto& t = codepages::SingleByteTables[i];
            TCodePage page{t.CodePage, Kind::SingleByte, t.ToUnicode};
            page.CanBeAnsi = IsAnsiTable(t.CodePage);
            list.push_back(page);
        }
        list.push_back({CP_SYMBOL, Kind::SingleByte, SymbolTable()});
        auto dbcs = [&](UINT number, const char* name, std::array<BYTE, MAX_LEADBYTES> lead, bool ansi) {
            TCodePage page{number, Kind::DoubleByte, nullptr, name, lead, KatakanaMiddleDot, ansi};
            list.push_back(page);
        };
        // Page 932 has two lead ranges, 0x81..0x9F and 0xE0..0xFC; the other pages here have one
        // to three.
        dbcs(932, "CP932", {0x81, 0x9F, 0xE0, 0xFC}, true);
        dbcs(936, "CP936", {0x81, 0xFE}, true);
        dbcs(949, "CP949", {0x81, 0xFE}, true);
        dbcs(950, "CP950", {0x81, 0xFE}, true);
        dbcs(1361, "JOHAB", {0x84, 0xD3, 0xD8, 0xDE, 0xE0, 0xF9}, false);
        TCodePage utf8{CP_UTF8, Kind::Utf8};
        utf8.UnicodeDefault = ReplacementCharacter;
        utf8.CanBeAnsi = true;
        list.push_back(utf8);
        // UTF-7 takes the default UnicodeDefault and CanBeAnsi false, so it can never become the
        // ANSI page.
        list.push_back({CP_UTF7, Kind::Utf7});
        return list;
    }();
    return pages;
}

const TCodePage* FindPage(UINT number)
{
    // A linear search over a short list; a number appearing twice would resolve to its first
    // entry.
    for (const auto& page : CodePages())
        if (page.Number == number)
            return &page;
    return nullptr;
}

// "1250", "cp1250" or "windows-1250"; 0 when it is none of these.
UINT ParseCodePageName(std::string text)
{
    // Lowercases, then strips "windows-" and after it "cp", so "CP936" gives 936 and even
    // "windows-cp1250" gives 1250; at most five digits keep stoul within UINT.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* prefix : {"windows-", "cp"})
        if (text.rfind(prefix, 0) == 0)
            text.erase(0, std::strlen(prefix));
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<UINT>(std::stoul(text));
}

// The page VARNIMO_CODEPAGE names; 0 when it is not set or names none.
UINT EnvironmentAnsiCodePage()
{
    // Read once per process. AnsiCodePageFromSetting falls back to 1252 for a bad value, so the
    // parse is compared with it: "abc" parses to 0 against 1252 and is dropped, while "1252"
    // matches and is kept.
    static const UINT configured = [] {
        const char* value = std::getenv("VARNIMO_CODEPAGE");
        if (!value || !*value)
            return 0u;
        const UINT page = AnsiCodePageFromSetting(value);
        return ParseCodePageName(value) == page ? page : 0u;
    }();
    return configured;
}

// Zero means unset for both: AnsiOverride is written only by SetAnsiCodePageForTesting and
// ChosenAnsiCodePage only by ChooseAnsiCodePage, each after checking CanBeAnsi.
std::atomic<UINT> AnsiOverride{0};
std::atomic<UINT> ChosenAnsiCodePage{0};

UINT ConfiguredAnsiCodePage()
{
    // The environment setting wins over the program's choice even when ChooseAnsiCodePage was
    // called later.
    if (const UINT page = EnvironmentAnsiCodePage())
        return page;
    const UINT chosen = ChosenAnsiCodePage.load();
    return chosen ? chosen : DefaultAnsiCodePage;
}

const TCodePage* ResolvePage(UINT codePage)
{
    // Only the pseudo pages for ANSI and OEM are mapped; any other number is looked up as it
    // stands.
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
        codePage = GetACP();
        break;
    case CP_OEMCP:
        codePage = GetOEMCP();
        break;
    default:
        break;
    }
    return FindPage(codePage);
}

bool IsLeadByte(const TCodePage& page, BYTE b)
{
    // Page 932 with byte 0x85 matches the pair 0x81..0x9F; 0xA5 misses it, misses 0xE0..0xFC, and
    // the zero after that pair ends the search.
    for (size_t i = 0; i + 1 < page.LeadBytes.size() && page.LeadBytes[i]; i += 2)
        if (b >= page.LeadBytes[i] && b <= page.LeadBytes[i + 1])
            return true;
    return false;
}

// UTF-16 -> byte, built on first use for each single-byte page; 0x100 marks
// a unit the page cannot hold.
const std::vector<uint16_t>& ReverseTable(const TCodePage& page)
{
    // The mutex guards the cache; each table is held by unique_ptr so the reference returned stays
    // valid when `built` grows and reallocates.
    static std::mutex lock;
    static std::vector<std::pair<UINT, std::unique_ptr<std::vector<uint16_t>>>> built;
    std::lock_guard guard(lock);
    for (const auto& [number, table] : built)
        if (number == page.Number)
            return *table;
    // 65536 entries, one per UTF-16 unit; 0x100 can be no byte, so any value above 0xFF means the
    // unit has no byte in this page.
    auto table = std::make_unique<std::vector<uint16_t>>(0x10000, 0x100);
    for (int b = 255; b >= 0; --b) // the lowest byte wins where two share a character
        if (page.Table[b] != codepages::NoCharacter)
            (*table)[page.Table[b]] = static_cast<uint16_t>(b);
    built.emplace_back(page.Number, std::move(table));
    return *built.back().second;
}

bool IsHighSurrogate(char16_t u)
{
    // These two ranges let the encoders treat a valid high/low pair as one character and a lone
    // unit as invalid.
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// ---- decoding: bytes -> UTF-16; false when strict and the input is invalid

bool DecodeSingleByte(const TCodePage& page, const char* s, size_t n, bool strict, std::u16string& out)
{
    // One unit per byte, appended to `out`; in strict mode the first unmapped byte fails the whole
    // call.
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char16_t u = page.Table[static_cast<unsigned char>(s[i])];
        if (u == codepages::NoCharacter) {
            if (strict)
                return false;
            u = page.UnicodeDefault;
        }
        out.push_back(u);
    }
    return true;
}

void AppendCodePoint(std::u16string& out, char32_t cp)
{
    // U+1F600 becomes 0xF600 after the subtraction, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200
    // = 0xDE00.
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// How the UTF-8 sequence at the start of p[0..n) stands: whole (its code
// point in cp), cut short by the end of the input, or ill-formed. `taken` is
// its length when whole, else the length of its maximal ill-formed part.
enum class TUtf8Sequence { Whole, Short, IllFormed };

TUtf8Sequence ReadUtf8Sequence(const unsigned char* p, size_t n, char32_t& cp, size_t& taken)
{
    // `taken` starts at 1 so that an invalid lead byte, or a lone continuation byte, is skipped on
    // its own.
    const unsigned char b = p[0];
    taken = 1;
    if (b < 0x80) {
        cp = b;
        return TUtf8Sequence::Whole;
    }
    size_t length = 0;
    // Only the first continuation byte gets a narrowed range: after E0 it must be A0..BF, after ED
    // 80..9F, after F0 90..BF, after F4 80..8F; the loop then widens the range back to 80..BF.
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        // C0, C1, F5..FF and bytes 80..BF are no lead byte.
        return TUtf8Sequence::IllFormed;
    }
    while (taken < length) {
        if (taken >= n)
            return TUtf8Sequence::Short;
        const unsigned char c = p[taken];
        // For E2 82 41 the 41 fails here with taken 2, so E2 82 is the ill-formed part and the 41
        // is read again as 'A'.
        if (c < low || c > high)
            return TUtf8Sequence::IllFormed;
        low = 0x80;
        high = 0xBF;
        // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
        ++taken;
    }
    return TUtf8Sequence::Whole;
}

// Invalid input is replaced by U+FFFD once for each maximal ill-formed part.
bool DecodeUtf8(const char* s, size_t n, bool strict, std::u16string& out)
{
    // Appends to `out`. A sequence cut short by the end of the input is not Whole, so it too
    // becomes one U+FFFD and `taken` consumes the rest of the input.
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        char32_t cp = 0;
        size_t taken = 0;
        if (ReadUtf8Sequence(p + i, n - i, cp, taken) != TUtf8Sequence::Whole) {
            if (strict)
                return false;
            out.push_back(ReplacementCharacter);
        } else {
            AppendCodePoint(out, cp);
        }
        i += taken;
    }
    return true;
}

class TIconv {
public:
    // iconv_open gives (iconv_t)-1 on failure, which Valid tests; the handle is closed only if it
    // opened, and copying is deleted so it is closed once.
    TIconv(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
    ~TIconv()
    {
        if (Valid())
            iconv_close(Handle);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Valid() const { return Handle != reinterpret_cast<iconv_t>(-1); }
    // Back to the initial state, for a converter used again.
    void Reset()
    {
        // Passing null input returns the descriptor to its initial shift state, so no state from
        // an earlier call on this cached converter carries over.
        if (Valid())
            iconv(Handle, nullptr, nullptr, nullptr, nullptr);
    }

    // Converts as much as it can; returns false and leaves errno set at a
    // sequence it cannot convert.
    bool Convert(const char*& in, size_t& inLeft, std::string& out)
    {
        // Output goes through a 1024-byte buffer: E2BIG only means the buffer filled, so its bytes
        // are appended and the loop calls again.
        char buffer[1024];
        while (true) {
            char* inPtr = const_cast<char*>(in);
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t result = iconv(Handle, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
            // errno is saved at once because the append below may change it.
            int error = errno;
            in = inPtr;
            // iconv has moved inPtr past what it converted, so on a failure `in` points at the
            // sequence it could not convert; the decode and encode loops skip from there.
            out.append(buffer, outPtr);
            if (result != static_cast<size_t>(-1)) {
                if (inLeft == 0)
                    return true;
                continue;
            }
            if (error != E2BIG) {
                errno = error;
                return false;
            }
        }
    }

private:
    iconv_t Handle;
};

// The calling thread's converter between a double-byte page and UTF-16,
// opened once and kept: opening one costs more than most conversions do.
TIconv& PageConverter(const TCodePage& page, bool toUnicode)
{
    // Thread-local, so no lock is needed; one converter per page and direction. A converter that
    // failed to open is cached too, and each later call sees Valid() false.
    thread_local std::map<std::pair<UINT, bool>, std::unique_ptr<TIconv>> opened;
    std::unique_ptr<TIconv>& converter = opened[{page.Number, toUnicode}];
    if (!converter)
        converter = toUnicode ? std::make_unique<TIconv>("UTF-16LE", page.IconvName)
                              : std::make_unique<TIconv>(page.IconvName, "UTF-16LE");
    converter->Reset();
    return *converter;
}

std::u16string FromUtf16LE(const std::string& bytes)
{
    // Two bytes per unit, low byte first: 41 00 gives U+0041; an odd trailing byte is dropped.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

std::string ToUtf16LE(const char16_t* s, size_t n)
{
    // The inverse of FromUtf16LE: U+20AC is written as AC 20.
    std::string bytes(2 * n, '\0');
    for (size_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return bytes;
}

// Whether the converter reads every byte below 0x80 of a double-byte page as
// that ASCII character and writes each such character as that byte (JOHAB
// reads 0x5C as the won sign). Such a byte is never a lead byte, so a text of
// them alone is converted without opening a converter, which costs more than
// converting most names and keys does.
bool ConverterKeepsAscii(const TCodePage& page)
{
    // Round-trips all 128 ASCII bytes through freshly opened converters, not the per-thread ones,
    // and asks that both directions give back exactly what went in.
    std::string ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.push_back(static_cast<char>(b));
    const std::u16string units(ascii.begin(), ascii.end());
    TIconv decoder("UTF-16LE", page.IconvName), encoder(page.IconvName, "UTF-16LE");
    const char* in = ascii.data();
    size_t left = ascii.size();
    std::string read, written;
    const std::string wide = ToUtf16LE(units.data(), units.size());
    const char* wideIn = wide.data();
    size_t wideLeft = wide.size();
    return decoder.Valid() && decoder.Convert(in, left, read) && FromUtf16LE(read) == units &&
           encoder.Valid() && encoder.Convert(wideIn, wideLeft, written) && written == ascii;
}

// ConverterKeepsAscii, asked of each page the first time it converts, so that
// a start loads its own page's converter only.
bool AsciiReadsAsItself(const TCodePage& page)
{
    // The map is filled with every double-byte page before first use and never gets new keys, so
    // concurrent find calls are fine; only its atomic values change.
    enum : int { Unknown, Keeps, Differs };
    static std::map<UINT, std::atomic<int>> answers = [] {
        std::map<UINT, std::atomic<int>> pages;
        for (const TCodePage& candidate : CodePages())
            if (candidate.Type == Kind::DoubleByte)
                pages[candidate.Number];
        return pages;
    }();
    const auto found = answers.find(page.Number);
    // Pages that are not double-byte are not in the map and get false.
    if (found == answers.end())
        return false;
    // Two threads that ask at once both ask the converter, and get the same answer.
    int answer = found->second.load(std::memory_order_relaxed);
    if (answer == Unknown) {
        answer = ConverterKeepsAscii(page) ? Keeps : Differs;
        found->second.store(answer, std::memory_order_relaxed);
    }
    return answer == Keeps;
}

bool DecodeDoubleByte(const TCodePage& page, const char* s, size_t n, bool strict, std::u16string& out)
{
    // The shortcut widens each byte to a unit; it is taken only when the page is known to keep
    // ASCII, so no converter is opened for such text.
    if (std::all_of(s, s + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
        AsciiReadsAsItself(page)) {
        out.assign(s, s + n);
        return true;
    }
    TIconv& cd = PageConverter(page, true);
    // Fails even when not strict, which MultiByteToWideChar reports as
    // ERROR_NO_UNICODE_TRANSLATION.
    if (!cd.Valid())
        return false;
    std::string bytes;
    const char* in = s;
    size_t left = n;
    while (left > 0) {
        if (cd.Convert(in, left, bytes))
            break;
        if (strict)
            return false;
        // Skip the bad sequence: a lead byte takes its trail with it unless
        // the trail is a plain ASCII character, which then stands on its own.
        size_t skip = 1;
        // If conversion stops at 932's 81 20, the trail 0x20 is below 0x40, so only 81 is skipped
        // and the space is converted on the next pass.
        if (left >= 2 && IsLeadByte(page, static_cast<BYTE>(in[0])) && static_cast<BYTE>(in[1]) >= 0x40)
            skip = 2;
        // The default character is pushed as UTF-16LE bytes so that it joins the converter's
        // output in `bytes`.
        bytes.push_back(static_cast<char>(page.UnicodeDefault & 0xFF));
        bytes.push_back(static_cast<char>(page.UnicodeDefault >> 8));
        in += skip;
        left -= skip;
    }
    // Unlike DecodeSingleByte and DecodeUtf8, this replaces `out` instead of appending to it.
    out = FromUtf16LE(bytes);
    return true;
}

bool Decode(const TCodePage& page, const char* s, size_t n, bool strict, std::u16string& out)
{
    // UTF-7 falls through to false.
    switch (page.Type) {
    case Kind::SingleByte:
        return DecodeSingleByte(page, s, n, strict, out);
    case Kind::DoubleByte:
        return DecodeDoubleByte(page, s, n, strict, out);
    case Kind::Utf8:
        return DecodeUtf8(s, n, strict, out);
    case Kind::Utf7:
        break;
    }
    return false;
}

// How the bytes of one character, as far as they came, stand in the page.
enum class TCharacterBytes { Whole, Waiting, Broken };

TCharacterBytes TypedCharacterState(const TCodePage& page, std::string_view bytes)
{
    std::u16string units;
    switch (page.Type) {
    // For UTF-8, C3 alone is Short and waits, C3 A9 is Whole with taken 2, and C3 41 is ill-formed
    // and so Broken.
    case Kind::Utf8: {
        char32_t cp = 0;
        size_t taken = 0;
        const auto status =
            ReadUtf8Sequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), cp, taken);
        if (status == TUtf8Sequence::Short)
            return TCharacterBytes::Waiting;
        return status == TUtf8Sequence::Whole && taken == bytes.size() ? TCharacterBytes::Whole
                                                                       : TCharacterBytes::Broken;
    }
    case Kind::DoubleByte:
        // A lone lead byte waits for its trail; any other single byte is a whole character,
        // including one the page leaves unmapped.
        if (bytes.size() == 1)
            return IsLeadByte(page, static_cast<BYTE>(bytes[0])) ? TCharacterBytes::Waiting
                                                                 : TCharacterBytes::Whole;
        // Two bytes are whole only if a strict decode gives exactly one unit.
        return bytes.size() == 2 && Decode(page, bytes.data(), 2, true, units) && units.size() == 1
                   ? TCharacterBytes::Whole
                   : TCharacterBytes::Broken;
    case Kind::SingleByte:
    case Kind::Utf7:
        break;
    }
    // Single-byte pages, unknown kinds and UTF-7 treat each byte as one character.
    return bytes.size() == 1 ? TCharacterBytes::Whole : TCharacterBytes::Broken;
}

// ---- encoding: UTF-16 -> bytes; false when strict and the input is invalid

struct TEncodeResult {
    // Set once any character had to be replaced; WideCharToMultiByte reports it through
    // lpUsedDefaultChar.
    std::string Bytes;
    bool UsedDefault = false;
};

// Never fails: nothing strict is passed in, and every unit with no byte costs one copy of
// defaultChar.
void EncodeSingleByte(const TCodePage& page, const char16_t* s, size_t n, std::string_view defaultChar,
                      TEncodeResult& result)
{
    const auto& reverse = ReverseTable(page);
    result.Bytes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // On the symbol page U+F041 finds byte 0x41, but U+0041 finds no entry, since 0x41 maps
        // only to U+F041, and becomes the default.
        uint16_t b = reverse[s[i]];
        if (b <= 0xFF) {
            result.Bytes.push_back(static_cast<char>(b));
            continue;
        }
        // A surrogate pair is one character, so it gets one default character.
        if (IsHighSurrogate(s[i]) && i + 1 < n && IsLowSurrogate(s[i + 1]))
            ++i;
        result.Bytes.append(defaultChar);
        result.UsedDefault = true;
    }
}

bool EncodeUtf8(const char16_t* s, size_t n, bool strict, TEncodeResult& result)
{
    result.Bytes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (IsHighSurrogate(s[i]) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the four-byte branch
            // writes as F0 9F 98 80.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
            if (strict)
                return false;
            // A lone surrogate becomes U+FFFD, written as the three bytes EF BF BD.
            cp = ReplacementCharacter;
        }
        std::string& out = result.Bytes;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

bool EncodeDoubleByte(const TCodePage& page, const char16_t* s, size_t n, std::string_view defaultChar,
                      TEncodeResult& result)
{
    // Each unit is narrowed to its byte; the ASCII check comes first, so no converter is opened
    // for such text.
    if (std::all_of(s, s + n, [](char16_t c) { return c < 0x80; }) && AsciiReadsAsItself(page)) {
        result.Bytes.append(s, s + n);
        return true;
    }
    TIconv& cd = PageConverter(page, false);
    if (!cd.Valid())
        return false;
    std::string units = ToUtf16LE(s, n);
    const char* in = units.data();
    size_t left = units.size();
    while (left > 0) {
        if (cd.Convert(in, left, result.Bytes))
            break;
        // Not in the page, or a lone surrogate: one default character for
        // the whole character.
        size_t skip = 2;
        // `in` points into the UTF-16LE copy, so its byte offset over 2 is the index of the
        // failing unit in `s`.
        size_t at = (in - units.data()) / 2;
        if (at + 1 < n && IsHighSurrogate(s[at]) && IsLowSurrogate(s[at + 1]))
            skip = 4;
        // Capping skip at `left` keeps `in` inside the buffer when fewer bytes remain.
        skip = std::min(skip, left);
        result.Bytes.append(defaultChar);
        result.UsedDefault = true;
        in += skip;
        left -= skip;
    }
    return true;
}

// The default character as the page writes it: one byte, or two when the
// first is a lead byte of a double-byte page.
std::string DefaultCharFor(const TCodePage& page, const char* given)
{
    // With no default given, the "?" is used; an empty string gives a single NUL byte as the
    // default.
    if (!given)
        return "?";
    std::string text(given, strnlen(given, 2));
    if (text.empty())
        return std::string(1, '\0');
    // On page 932 "\x81\x48" keeps both bytes because 0x81 is a lead byte; "ab" keeps only "a",
    // and so does any text on a single-byte page.
    if (page.Type == Kind::DoubleByte && text.size() == 2 && IsLeadByte(page, static_cast<BYTE>(text[0])))
        return text;
    return text.substr(0, 1);
}

} // namespace

UINT AnsiCodePageFromSetting(const char* value)
{
    if (!value || !*value)
        return DefaultAnsiCodePage;
    // Pages the list knows but that cannot be ANSI fall back too: "cp437" finds page 437, whose
    // CanBeAnsi is false, and gives 1252.
    UINT number = ParseCodePageName(value);
    const TCodePage* page = FindPage(number);
    if (!page || !page->CanBeAnsi)
        return DefaultAnsiCodePage;
    return number;
}

UINT GetACP()
{
    // The test override, when non-zero, wins over the environment and the program's choice.
    UINT forced = AnsiOverride.load();
    return forced ? forced : ConfiguredAnsiCodePage();
}

UINT GetOEMCP()
{
    // Pages whose OEM page is the ANSI page itself return GetACP() unchanged.
    switch (GetACP()) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1257:
        return 775;
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1258:
    case CP_UTF8:
        return GetACP();
    default:
        // 1252, and 1256 whose OEM page (720) we have no table for.
        return 437;
    }
}

bool AnsiCodePageFromEnvironment()
{
    return EnvironmentAnsiCodePage() != 0;
}

const char* IgnoredCodePageSetting()
{
    // Read again on each call, while EnvironmentAnsiCodePage kept its first reading.
    const char* value = std::getenv("VARNIMO_CODEPAGE");
    return value && *value && !AnsiCodePageFromEnvironment() ? value : nullptr;
}

bool CanBeAnsiCodePage(UINT codePage)
{
    const TCodePage* page = FindPage(codePage);
    return page && page->CanBeAnsi;
}

bool ChooseAnsiCodePage(UINT codePage)
{
    if (!CanBeAnsiCodePage(codePage))
        return false;
    // Has no effect on GetACP while the environment names a page or a test override is set.
    ChosenAnsiCodePage.store(codePage);
    return true;
}

bool SetAnsiCodePageForTesting(UINT codePage)
{
    // Zero skips the check and clears the override, so GetACP returns to ConfiguredAnsiCodePage.
    if (codePage != 0) {
        const TCodePage* page = FindPage(codePage);
        if (!page || !page->CanBeAnsi)
            return false;
    }
    AnsiOverride.store(codePage);
    return true;
}

BOOL IsValidCodePage(UINT CodePage)
{
    // Looks the number up as given, so pseudo pages such as CP_ACP are not resolved here; UTF-7 is
    // known but reported as not valid.
    const TCodePage* page = FindPage(CodePage);
    return page && page->Type != Kind::Utf7;
}

BOOL GetCPInfo(UINT CodePage, CPINFO* lpCPInfo)
{
    const TCodePage* page = ResolvePage(CodePage);
    if (!lpCPInfo || !page || page->Type == Kind::Utf7) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpCPInfo = CPINFO{};
    // UTF-8 reports 4, the longest sequence EncodeUtf8 writes.
    lpCPInfo->MaxCharSize = page->Type == Kind::SingleByte ? 1 : page->Type == Kind::DoubleByte ? 2 : 4;
    // The struct was zeroed first, so DefaultChar[1] stays 0 and the default is the single byte
    // '?'.
    lpCPInfo->DefaultChar[0] = '?';
    // Both arrays hold MAX_LEADBYTES bytes, so the zero pair that ends the list is copied too.
    std::copy(page->LeadBytes.begin(), page->LeadBytes.end(), lpCPInfo->LeadByte);
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    const TCodePage* page = ResolvePage(CodePage);
    // An unknown page returns FALSE like a non-lead byte; only the last error set here tells the
    // two apart.
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return IsLeadByte(*page, TestChar);
}

BOOL IsDBCSLeadByte(BYTE TestChar)
{
    return IsDBCSLeadByteEx(CP_ACP, TestChar);
}

size_t CharacterSize(UINT CodePage, std::string_view text, size_t i)
{
    // In 932 the text "\x83\x40" at 0 gives 2; a lead byte in the last position gives 1, since it
    // has no trail. An unknown page also gives 1.
    return i + 1 < text.size() && IsDBCSLeadByteEx(CodePage, static_cast<BYTE>(text[i])) ? 2 : 1;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        WideChar* lpWideCharStr, int cchWideChar)
{
    const TCodePage* page = ResolvePage(CodePage);
    // cbMultiByte must be -1 or positive; a null output buffer is allowed only for a size query.
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr) || !page || page->Type == Kind::Utf7) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The symbol page takes no flags, UTF-8 only MB_ERR_INVALID_CHARS, and the other pages accept
    // three flags of which only MB_ERR_INVALID_CHARS changes the result.
    DWORD allowed = MB_PRECOMPOSED | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    if (page->Type == Kind::Utf8)
        allowed = MB_ERR_INVALID_CHARS;
    else if (page->Number == CP_SYMBOL)
        allowed = 0;
    if (dwFlags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With -1, "ab" gives length 3, so the NUL is decoded and counted.
    size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    std::u16string units;
    if (!Decode(*page, lpMultiByteStr, length, (dwFlags & MB_ERR_INVALID_CHARS) != 0, units)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (units.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    int needed = static_cast<int>(units.size());
    if (cchWideChar == 0)
        return needed;
    // A buffer that is too small still receives the first cchWideChar units before the call fails.
    if (needed > cchWideChar) {
        std::copy_n(units.begin(), cchWideChar, lpWideCharStr);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(units.begin(), units.end(), lpWideCharStr);
    return needed;
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, const WideChar* lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                        BOOL* lpUsedDefaultChar)
{
    const TCodePage* page = ResolvePage(CodePage);
    // CP_UTF8 has no default character, so passing either default-character argument for it is an
    // error.
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr) || !page || page->Type == Kind::Utf7 ||
        (page->Type == Kind::Utf8 && (lpDefaultChar || lpUsedDefaultChar))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD allowed = WC_NO_BEST_FIT_CHARS;
    if (page->Type == Kind::Utf8)
        allowed = WC_ERR_INVALID_CHARS;
    else if (page->Number == CP_SYMBOL)
        allowed = 0;
    if (dwFlags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    size_t length = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                      : static_cast<size_t>(cchWideChar);
    TEncodeResult result;
    bool ok = true;
    // Single-byte encoding has no strict mode and never fails; the double-byte one fails only when
    // its converter did not open.
    if (page->Type == Kind::Utf8)
        ok = EncodeUtf8(lpWideCharStr, length, (dwFlags & WC_ERR_INVALID_CHARS) != 0, result);
    else if (page->Type == Kind::SingleByte)
        EncodeSingleByte(*page, lpWideCharStr, length, DefaultCharFor(*page, lpDefaultChar), result);
    else
        ok = EncodeDoubleByte(*page, lpWideCharStr, length, DefaultCharFor(*page, lpDefaultChar), result);
    if (!ok) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    // Set before the size checks, so it is filled in even when the call then fails for a small
    // buffer.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = result.UsedDefault ? TRUE : FALSE;
    if (result.Bytes.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    int needed = static_cast<int>(result.Bytes.size());
    if (cbMultiByte == 0)
        return needed;
    // As in MultiByteToWideChar, the first cbMultiByte bytes are written before the call fails.
    if (needed > cbMultiByte) {
        std::copy_n(result.Bytes.begin(), cbMultiByte, lpMultiByteStr);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.Bytes.begin(), result.Bytes.end(), lpMultiByteStr);
    return needed;
}

std::u16string MultiByteToWide(std::string_view text, UINT codePage)
{
    const TCodePage* page = ResolvePage(codePage);
    std::u16string units;
    // Decode's result is ignored: with strict off it fails only for UTF-7 or an unopened
    // double-byte converter, and in both cases writes nothing.
    if (!text.empty() && page)
        Decode(*page, text.data(), text.size(), false, units);
    return units;
}

std::string WideToMultiByte(std::u16string_view text, UINT codePage, bool* usedDefaultChar)
{
    const TCodePage* page = ResolvePage(codePage);
    TEncodeResult result;
    // A UTF-7 page matches no branch and gives an empty string, with *usedDefaultChar false.
    if (!text.empty() && page) {
        if (page->Type == Kind::Utf8)
            EncodeUtf8(text.data(), text.size(), false, result);
        else if (page->Type == Kind::SingleByte)
            EncodeSingleByte(*page, text.data(), text.size(), "?", result);
        else if (page->Type == Kind::DoubleByte)
            EncodeDoubleByte(*page, text.data(), text.size(), "?", result);
    }
    if (usedDefaultChar)
        *usedDefaultChar = result.UsedDefault;
    return result.Bytes;
}

namespace {

struct TCharsetEntry {
    UINT Charset;
    UINT CodePage;
    // Only the first of the two fsCsb words is read or written.
    DWORD CodePageBit; // the bit of FONTSIGNATURE.fsCsb[0]
};

// Kept in bit order, so that the first match for TCI_SRCFONTSIG is the lowest bit set.
constexpr TCharsetEntry Charsets[] = {
    {ANSI_CHARSET, 1252, 1u << 0},       {EASTEUROPE_CHARSET, 1250, 1u << 1},
    {RUSSIAN_CHARSET, 1251, 1u << 2},    {GREEK_CHARSET, 1253, 1u << 3},
    {TURKISH_CHARSET, 1254, 1u << 4},    {HEBREW_CHARSET, 1255, 1u << 5},
    {ARABIC_CHARSET, 1256, 1u << 6},     {BALTIC_CHARSET, 1257, 1u << 7},
    {VIETNAMESE_CHARSET, 1258, 1u << 8}, {THAI_CHARSET, 874, 1u << 16},
    {SHIFTJIS_CHARSET, 932, 1u << 17},   {GB2312_CHARSET, 936, 1u << 18},
    {HANGUL_CHARSET, 949, 1u << 19},     {CHINESEBIG5_CHARSET, 950, 1u << 20},
    {JOHAB_CHARSET, 1361, 1u << 21},     {SYMBOL_CHARSET, CP_SYMBOL, 1u << 31},
};

} // namespace

BOOL TranslateCharsetInfo(DWORD* lpSrc, CHARSETINFO* lpCs, DWORD dwFlags)
{
    const TCharsetEntry* found = nullptr;
    // For TCI_SRCCHARSET and TCI_SRCCODEPAGE the pointer's own bits are the value and it is never
    // dereferenced.
    auto value = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpSrc));
    for (const auto& entry : Charsets) {
        bool match = false;
        if (dwFlags == TCI_SRCCHARSET)
            match = entry.Charset == value;
        else if (dwFlags == TCI_SRCCODEPAGE)
            match = entry.CodePage == value;
        else if (dwFlags == TCI_SRCFONTSIG && lpSrc)
            match = (lpSrc[0] & entry.CodePageBit) != 0;
        // The lowest bit wins, and the table is in bit order.
        if (match) {
            found = &entry;
            break;
        }
    }
    // An unknown dwFlags matches no entry and fails here as well.
    if (!found || !lpCs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpCs = CHARSETINFO{};
    // The struct was zeroed first, so fsUsb and fsCsb[1] stay 0.
    lpCs->ciCharset = found->Charset;
    lpCs->ciACP = found->CodePage;
    lpCs->fs.fsCsb[0] = found->CodePageBit;
    return TRUE;
}

std::u16string JoinTypedByte(std::string& pending, BYTE byte, UINT CodePage)
{
    const TCodePage* page = ResolvePage(CodePage);
    // The byte joins `pending` before anything is checked, so the states below judge the whole
    // character seen so far.
    pending.push_back(static_cast<char>(byte));
    if (!page || page->Type == Kind::Utf7) {
        pending.clear();
        // Unknown and UTF-7 pages pass the byte through as the unit of the same value and keep
        // nothing pending.
        return std::u16string(1, static_cast<char16_t>(byte));
    }
    switch (TypedCharacterState(*page, pending)) {
    case TCharacterBytes::Waiting:
        return {};
    case TCharacterBytes::Broken:
        if (pending.size() > 1) {
            // The character broke off: its start is dropped, the byte begins anew.
            pending.clear();
            // Recurses at most once: `pending` then holds one byte, and a one-byte Broken state
            // falls through to the decode below. UTF-8 C3 then 41 drops the C3 and returns "A".
            return JoinTypedByte(pending, byte, CodePage);
        }
        break;
    case TCharacterBytes::Whole:
        break;
    }
    std::u16string units;
    // Non-strict, so a lone byte that begins no character gives the page's default, U+FFFD for a
    // stray UTF-8 0x80.
    Decode(*page, pending.data(), pending.size(), false, units);
    pending.clear();
    return units;
}
