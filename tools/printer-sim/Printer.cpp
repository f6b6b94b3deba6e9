/*
 * Simulates a label printer's command language on top of a table of named settings, stored labels,
 * downloaded fonts and a user list. Execute walks a request body word by word through a
 * TScriptCursor, checks each word against the access level, and sends it through Command to a
 * handler. Handlers append to the request's TRun reply and label list, and StoreLabels files the
 * finished labels at the end. Reads resolve a name through Overrides, then Derived values, then
 * the Values table, then Service, and Set writes back along the same route. State flattens all of
 * this into key/value pairs.
 */
#include "tools/printer-sim/Printer.h"

#include "link/KeywordCrc.h"
#include "tools/printer-sim/Postview.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace printersim {

namespace {

// Decides how SetCommand checks the text of a SET_ command; Status names can only be read.
enum class TKind {
    Int,     // SET_ takes a whole number in [Min, Max]
    Address, // SET_ takes a dotted IPv4 address
    Line,    // SET_ takes the rest of the line, not empty
    Status,  // read only: the printer reports it
};

// Min and Max are only used for Int settings. Default seeds Values in the constructor.
struct TSetting {
    const char* Name;
    TKind Kind;
    long Min, Max;
    const char* Default;
};

// Every value the program reads, with the printer's range for those it may
// write. Values worked out from the printer's state are not listed here (see
// Derived).
const std::array<TSetting, 66> Settings = {{
    {"PRINTER_VERSION", TKind::Status, 0, 0, "4.21"},
    {"PIC_VERSION", TKind::Status, 0, 0, "1.07"},
    {"PRINTER_FPGA", TKind::Status, 0, 0, "2.03"},
    {"PRINTHEAD_SIZE", TKind::Status, 0, 0, "53"},
    {"PRINTHEAD_MILEAGE", TKind::Status, 0, 0, "18234"},
    {"ENCODER1_DPM", TKind::Status, 0, 0, "12"},
    {"ENCODER2_DPM", TKind::Status, 0, 0, "5"},
    {"MACHINE_ID", TKind::Line, 0, 0, "Line a"},
    {"CUSTOMER_ID", TKind::Line, 0, 0, "Varnimo"},
    {"LINE_ID", TKind::Line, 0, 0, "1"},
    {"PREHEATER", TKind::Int, 0, 1, "0"},
    {"INHIBIT_DELAY", TKind::Int, 0, 9999, "0"},
    {"CHARACTER_SPACING", TKind::Int, 0, 99, "0"},
    {"PRINTER_TYPE", TKind::Status, 0, 0, ""},
    {"PRINTHEAD_TYPE", TKind::Status, 0, 0, "0"},
    {"ON_TIME", TKind::Status, 0, 0, "1024"},
    {"MOTION", TKind::Status, 0, 0, "1"},
    {"POROUS", TKind::Status, 0, 0, "0"},
    {"PRINTAREA_WIDTH", TKind::Status, 0, 0, "53.3"},
    {"PRINTAREA_HEIGHT", TKind::Status, 0, 0, "90.0"},
    {"FONT_SIZE", TKind::Status, 0, 0, "4194304"},
    {"ERROR_SLOT_0", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_1", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_2", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_3", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_4", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_5", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_6", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_7", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_8", TKind::Status, 0, 0, "-"},
    {"ERROR_SLOT_9", TKind::Status, 0, 0, "-"},
    {"PRINT_QUANTITY", TKind::Int, 0, 99999, "0"},
    {"PRINT_COUNT", TKind::Int, 0, 99999, "0"},
    {"LABEL_ORIENTATION", TKind::Int, 0, 3, "0"},
    {"DATE_LANGUAGE", TKind::Int, 1, 6, "1"},
    {"PRINTHEAD_SERIAL", TKind::Int, 0, 99999, "1234"},
    {"PRINT_DELAY", TKind::Int, 0, 3000, "0"},
    {"PRINT_LEVEL", TKind::Int, 0, 1, "0"},
    {"RELAY_LEVEL", TKind::Int, 0, 1, "0"},
    {"INHIBIT_LEVEL", TKind::Int, 0, 1, "0"},
    {"PRINT_BUFFER", TKind::Int, 0, 1, "0"},
    {"PRINT_DEBOUNCE", TKind::Int, 0, 99999, "10"},
    {"X_OFFSET", TKind::Int, -9999, 9999, "0"},
    {"Y_OFFSET", TKind::Int, -9999, 9999, "0"},
    {"LOW_INK_LEVEL", TKind::Int, 0, 1, "0"},
    {"INK_OUT_LEVEL", TKind::Int, 0, 1, "0"},
    {"SPEED", TKind::Int, 100, 600, "300"},
    {"PRINTHEAD_CLOSING", TKind::Int, 0, 99999, "500"},
    {"SPIT_DELAY", TKind::Int, 0, 99999, "1000"},
    {"SPIT_INTERVAL", TKind::Int, 0, 99999, "2000"},
    {"PRINT_STRETCH", TKind::Int, 1, 10, "1"},
    {"INK_LOW_PRINTS", TKind::Int, 0, 9999, "500"},
    {"ENCODER", TKind::Int, 0, 1, "0"},
    {"CONTINUOUSLY_PRINT", TKind::Int, 0, 1, "0"},
    {"REWIND", TKind::Int, 0, 1, "0"},
    {"TRAVERSE_FOIL", TKind::Int, 0, 1, "0"},
    {"FOILSAVE", TKind::Int, 0, 99, "0"},
    {"PRINTHEAD_RESISTANCE", TKind::Int, 1000, 1500, "1200"},
    {"DENSITY", TKind::Int, 0, 100, "50"},
    {"FOIL_LENGTH", TKind::Int, 0, 9999, "600"},
    {"LOW_FOIL_LENGTH", TKind::Int, 0, 99, "50"},
    {"FOIL_INDEX", TKind::Int, 0, 999, "0"},
    {"SECURITY_LEVEL", TKind::Int, 0, 1, "0"},
    {"IP_ADDRESS", TKind::Address, 0, 0, "192.168.001.100"},
    {"SUBNET_MASK", TKind::Address, 0, 0, "255.255.255.000"},
    {"GATEWAY", TKind::Address, 0, 0, "192.168.001.001"},
}};

// Values the printer works out from its state; Set can fix them.
const std::array<const char*, 8> DerivedNames = {"LED_STATUS", "LABEL_TITLE", "LABEL_AUTHOR", "FOIL_LEFT",
                                                 "FONT_USED",  "USER_COUNT",  "DATE",         "TIME"};

// A linear search by exact name; unlisted names give nullptr, which SetCommand reports as an
// unknown command.
const TSetting* FindSetting(std::string_view name)
{
    for (const TSetting& setting : Settings)
        if (name == setting.Name)
            return &setting;
    return nullptr;
}

bool IsDerived(std::string_view name)
{
    return std::find(DerivedNames.begin(), DerivedNames.end(), name) != DerivedNames.end();
}

// Three more values of the label language, known to printers only by the
// check values of their words: the set word, the read word and the range.
struct TCheckedValue {
    // Name is the Values key under which the number is kept; it never appears on the wire.
    const char* Name;
    uint32_t SetCrc, ReadCrc;
    long Min, Max;
};

// The constructor starts each value at its Min.
const std::array<TCheckedValue, 3> CheckedValues = {{
    {"VALUE_A", 0x4A92, 0xBC43, 100, 450},
    {"VALUE_B", 0x6DD8, 0xF282, 5, 50},
    {"VALUE_C", 0x6F09, 0xF053, 0, 4},
}};

// Only the check value of the word is compared, so any word whose check value matches a listed one
// selects that value.
const TCheckedValue* FindChecked(std::string_view word, bool set)
{
    uint32_t crc = KeywordCrc(word);
    for (const TCheckedValue& value : CheckedValues)
        if (crc == (set ? value.SetCrc : value.ReadCrc))
            return &value;
    return nullptr;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Every `key=value` reply line ends in CR LF.
std::string Line(std::string_view key, std::string_view value)
{
    return std::string(key) + "=" + std::string(value) + "\r\n";
}

// A dotted IPv4 address, parts padded with zeros or not.
bool IsAddress(std::string_view text)
{
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('.', start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts == 4;
}

// Empty text gives one empty part, and "1,,2" gives three parts, the middle one empty.
std::vector<std::string_view> SplitCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(',', start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

const std::string AccessDenied = "ERROR:ACCESS DENIED: ";
const std::string NoLabel = "ERROR:NO LABEL LOADED";
// These limits are enforced by SetUser, ReadCommand/FontDownload, StoreLabels and the
// LABEL_WIDTH/LABEL_HEIGHT parser.
constexpr size_t MaxUsers = 10;
constexpr size_t MaxFonts = 8;
constexpr size_t MaxLabels = 100;
constexpr long MaxLabelWidth = 20000;
constexpr long MaxLabelHeight = 10000;

} // namespace

// Used only when the configuration names no printer type. Class 1 and any unlisted class fall to
// the default.
std::string DefaultPrinterType(int modelClass)
{
    switch (modelClass) {
    case 0:
        return "Brellam 28e";
    case 2:
        return "Brellam TT53";
    case 3:
        return "Brellam TT107";
    default:
        return "Zelt 64e";
    }
}

// What one request builds up while it runs.
struct TPrinter::TRun {
    // Errors and answers of the whole request collect here in order, each line ending in CR LF.
    std::string Reply;
    std::vector<TLabel> Labels;
    // Set by MULTIPLE_LABELS. StoreLabels then records the titles of this request as the
    // multi-label sequence.
    bool Multi = false;
    // A silent request answers nothing at all, not even an empty reply.
    bool Silent = false;
    size_t Start = 0; // where the current label's text began

    void Error(const std::string& line) { Reply += line + "\r\n"; }
    // Label words that come before any LABEL_TITLE still have a label to fill: one without a title
    // is created on demand.
    TLabel& Building()
    {
        if (Labels.empty())
            Labels.emplace_back();
        return Labels.back();
    }
};

// Checked values are seeded too, so ReadCommand's Values.at always finds them.
TPrinter::TPrinter(TPrinterConfig config) : Config(std::move(config))
{
    for (const TSetting& setting : Settings)
        Values[setting.Name] = setting.Default;
    for (const TCheckedValue& value : CheckedValues)
        Values[value.Name] = std::to_string(value.Min);
    Values["PRINTER_TYPE"] =
        Config.PrinterType.empty() ? DefaultPrinterType(Config.ModelClass) : Config.PrinterType;
    if (!Config.PrintheadType.empty())
        Values["PRINTHEAD_TYPE"] = Config.PrintheadType;
    if (Config.ModelClass == 3)
        Values["PRINTAREA_WIDTH"] = "106.7";
    // A built-in password is used when the configuration gives none.
    Values["PASSWORD"] = Config.Password.empty() ? "zelt" : Config.Password;
    // These preloaded fonts count against FONT_SIZE in FontDownload and appear in FONT_USED.
    FontList = {{"Liberation Sans", 410328}, {"Liberation Serif", 393092}};
}

std::string TPrinter::Acknowledgement() const
{
    // Class 1 printers acknowledge with nothing; every other class gets ESC followed by "ZOK".
    return Config.ModelClass == 1 ? std::string() : std::string("\x1bZOK");
}

const TLabel* TPrinter::CurrentLabel() const
{
    return Current >= 0 ? &StoredLabels[size_t(Current)] : nullptr;
}

// Config.Now replaces the system clock when set. ClockOffset is what SET_TIME and SET_DATE have
// moved the clock by.
int64_t TPrinter::PrinterTime() const
{
    int64_t now = Config.Now ? Config.Now()
                             : std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    return now + ClockOffset;
}

long TPrinter::Number(const std::string& name) const
{
    auto value = Value(name);
    try {
        // A missing or non-numeric value reads as 0, and stol stops at the first non-digit, so
        // "53.3" reads as 53.
        return value ? std::stol(*value) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string TPrinter::Derived(const std::string& name) const
{
    if (name == "LABEL_TITLE")
        return CurrentLabel() ? CurrentLabel()->Title : std::string();
    if (name == "LABEL_AUTHOR")
        return CurrentLabel() ? CurrentLabel()->Author : std::string();
    if (name == "USER_COUNT")
        return std::to_string(Config.Users.size());
    if (name == "FOIL_LEFT")
        return std::to_string(std::max(0L, Number("FOIL_LENGTH") - long(FoilUsedMm / 1000)));
    if (name == "FONT_USED") {
        size_t used = 0;
        for (const TFont& font : FontList)
            used += font.Size;
        return std::to_string(used);
    }
    if (name == "LED_STATUS") {
        // 1 a label is loaded, 4 the foil is below its warning length.
        long status = CurrentLabel() ? 1 : 0;
        // Only a printhead type of "0" wears foil, matching RequestPrint. FOIL_LEFT goes back
        // through Value, so an override of it also drives this bit.
        if (Values.at("PRINTHEAD_TYPE") == "0" && Number("FOIL_LEFT") < Number("LOW_FOIL_LENGTH"))
            status |= 4;
        if (Service.DiagnosticsMode())
            status |= 8;
        return std::to_string(status);
    }
    // Only DATE and TIME reach this point from the derived list; every name except DATE gets the
    // time format.
    time_t time = time_t(PrinterTime());
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[32];
    if (name == "DATE")
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", parts.tm_mday, parts.tm_mon + 1,
                      parts.tm_year + 1900);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// The first source that knows the name wins: an override set through Set, then a derived value,
// then the settings table, then Service. Only a name that none of them knows returns nothing.
std::optional<std::string> TPrinter::Value(std::string_view name) const
{
    if (auto fixed = Overrides.find(name); fixed != Overrides.end())
        return fixed->second;
    if (IsDerived(name))
        return Derived(std::string(name));
    if (auto value = Values.find(name); value != Values.end())
        return value->second;
    return Service.Value(name);
}

// Known names are written as given, with no range check; only SetCommand validates. Names that are
// neither derived nor in Values go to Service, whose result is returned.
bool TPrinter::Set(std::string_view name, std::string_view value)
{
    if (IsDerived(name)) {
        Overrides[std::string(name)] = std::string(value);
        return true;
    }
    auto stored = Values.find(name);
    if (stored == Values.end())
        return Service.Set(name, value);
    stored->second = std::string(value);
    return true;
}

// Values entries are left as they are; only overrides and Service's own values are removed.
void TPrinter::Unset(std::string_view name)
{
    if (auto fixed = Overrides.find(name); fixed != Overrides.end())
        Overrides.erase(fixed);
    Service.Unset(name);
}

// Checks apply only while SECURITY_LEVEL is non-zero and at least one user exists. Reads other
// than READ_PASSWORD, LOGIN and LOGOUT are always allowed. Label and print words need level 1, and
// everything else needs level 2.
int TPrinter::NeededAccess(std::string_view word) const
{
    if (Number("SECURITY_LEVEL") == 0 || Config.Users.empty())
        return 0;
    if (word == "LOGIN" || word == "LOGOUT" || (StartsWith(word, "READ_") && word != "READ_PASSWORD"))
        return 0;
    if (StartsWith(word, "LABEL_") || word == "MULTIPLE_LABELS" || word == "FIELD" || IsDrawWord(word) ||
        word == "REQUEST_PRINT" || word == "\x1bX12")
        return 1;
    return 2;
}

TPrinter::TAnswer TPrinter::Execute(std::string_view body)
{
    TScriptCursor cursor(body);
    TRun run;
    // A font download takes the whole body. Its data runs to the end of the message, so it is
    // never split into commands.
    if (StartsWith(body, "FONT_DOWNLOAD"))
        return FontDownload(cursor);
    // A label or multi-label is let in or refused as a whole.
    const bool label = StartsWith(body, "LABEL_TITLE") || StartsWith(body, "MULTIPLE_LABELS");
    // A label message is checked once, against the level for LABEL_TITLE. The words inside it are
    // then carried out without their own checks.
    if (label && Access < NeededAccess("LABEL_TITLE"))
        return {AccessDenied + std::string(cursor.Word()) + "\r\n"};
    while (!cursor.AtEnd()) {
        // The byte offset of this word in the body is used for label sources.
        size_t start = body.size() - cursor.Left();
        std::string_view word = cursor.Word();
        if (word.empty()) {
            cursor.RestOfLine(); // an empty line says nothing
            continue;
        }
        if (word == "LABEL_TITLE")
            run.Start = start;
        // A refused command skips only itself; the commands after it still run.
        if (!label && Access < NeededAccess(word)) {
            run.Error(AccessDenied + std::string(word));
            cursor.SkipCommand();
            continue;
        }
        Command(word, cursor, run);
        if (!run.Labels.empty()) {
            if (word == "LABEL_TITLE")
                run.Labels.back().SourceStart = start;
            // The label's byte count is updated after each word, so it ends just after the last
            // command carried out, measured from the last LABEL_TITLE.
            run.Labels.back().Bytes = body.size() - cursor.Left() - run.Start;
        }
    }
    // SourceStart is clamped to the body size, so a label with no LABEL_TITLE, whose SourceStart
    // is presumably 0, still slices safely.
    for (TLabel& each : run.Labels)
        each.Source = std::string(body.substr(std::min(each.SourceStart, body.size()), each.Bytes));
    // Labels are stored before the reply is returned, so a "LABEL MEMORY FULL" error lands at the
    // end of the reply.
    StoreLabels(run);
    if (run.Silent)
        return {std::string(), false};
    return {run.Reply};
}

void TPrinter::Command(std::string_view word, TScriptCursor& cursor, TRun& run)
{
    // The three values known only by the check values of their words come
    // first: their words may look like anything.
    if (FindChecked(word, true)) {
        SetCommand(word, cursor, run);
    } else if (FindChecked(word, false)) {
        ReadCommand(word, cursor, run);
    } else if (Service.Command(word, cursor, *this, run.Reply)) {
        // A service command, carried out.
    } else if (word == "MULTIPLE_LABELS") {
        cursor.RestOfLine();
        run.Multi = true;
    } else if (word == "LABEL_TITLE") {
        // Each LABEL_TITLE starts a new label, so a multi-label message yields one label per
        // title.
        run.Labels.emplace_back().Title = std::string(cursor.RestOfLine());
    } else if (word == "LABEL_FILENAME") {
        run.Building().FileName = std::string(cursor.RestOfLine());
    } else if (word == "LABEL_AUTHOR") {
        run.Building().Author = std::string(cursor.RestOfLine());
    } else if (word == "LABEL_DESCRIPTION") {
        run.Building().Description = std::string(cursor.RestOfLine());
    } else if (word == "LABEL_WIDTH" || word == "LABEL_HEIGHT") {
        // Tenths of a millimetre; the width up to the widest label the
        // program lets a user make (2000 mm), as the program reads it.
        TLabel& label = run.Building();
        // A reference to the field being set, so ParseInt writes straight into the label.
        long& size = word == "LABEL_WIDTH" ? label.Width : label.Height;
        if (auto error = ParseInt(cursor.RestOfLine(), 0,
                                  word == "LABEL_WIDTH" ? MaxLabelWidth : MaxLabelHeight, word, size))
            run.Error(*error);
    } else if (word == "LABEL_SOFTWARE_VERSION" || word == "LABEL_FAVOURITE" || word == "LABEL_PRINTER" ||
               word == "LABEL_ADDRESS" || word == "LABEL_SETTINGS" || word == "LABEL_TIMEOUT") {
        // These words are accepted and ignored, but they still make sure a label exists.
        run.Building();
        cursor.RestOfLine();
    } else if (word == "FIELD") {
        // The field number is only range-checked and then discarded.
        long slot = 0;
        if (auto error = ParseInt(cursor.RestOfLine(), 0, 9999, word, slot))
            run.Error(*error);
    } else if (IsDrawWord(word)) {
        if (auto error = ReadDrawBlock(word, cursor, run.Building()))
            run.Error(*error);
    } else if (StartsWith(word, "READ_")) {
        ReadCommand(word, cursor, run);
    } else if (word == "SET_TIME" || word == "SET_DATE") {
        SetClock(word, cursor, run);
    } else if (word == "SET_USER") {
        SetUser(cursor, run);
    } else if (StartsWith(word, "SET_")) {
        SetCommand(word, cursor, run);
    } else if (word == "LOGIN") {
        Login(cursor, run);
    } else if (word == "LOGOUT") {
        cursor.RestOfLine();
        Access = 0;
    } else if (word == "CLEAR_USER_LIST") {
        cursor.RestOfLine();
        // Users are removed only in memory, in Config; with none left, NeededAccess lets
        // everything through.
        Config.Users.clear();
    } else if (word == "REQUEST_PRINT" || word == "\x1bX12") {
        cursor.RestOfLine();
        RequestPrint(run);
    } else if (word == "FONT_DELETE") {
        // The printer is busy clearing its font memory and does not answer.
        cursor.RestOfLine();
        FontList.clear();
        run.Silent = true;
    } else {
        // Only its line: what follows is read as commands.
        cursor.RestOfLine();
        run.Error(UnknownCommand(word));
    }
}

// The command's line is consumed first, so every early return below still leaves the cursor at the
// next command.
void TPrinter::ReadCommand(std::string_view word, TScriptCursor& cursor, TRun& run)
{
    cursor.RestOfLine();
    if (const TCheckedValue* checked = FindChecked(word, false)) {
        run.Reply += Line(word, Values.at(checked->Name));
        return;
    }
    // Drops the 5-character "READ_" prefix: READ_SPEED looks up SPEED.
    std::string name(word.substr(5));
    if (StartsWith(name, "POSTVIEW_")) {
        static const std::map<std::string, int, std::less<>> factors = {
            {"POSTVIEW_1TO1", 1}, {"POSTVIEW_2TO1", 2}, {"POSTVIEW_4TO1", 4}, {"POSTVIEW_8TO1", 8}};
        auto factor = factors.find(name);
        if (factor == factors.end())
            return run.Error(UnknownCommand(word));
        if (!CurrentLabel())
            return run.Error(NoLabel);
        // The largest body depends on the model class: class 0 gets 999999 bytes and the others
        // 9999999.
        run.Reply +=
            PostviewReply(*CurrentLabel(), factor->second, Config.DotsPerMm, int(Number("LABEL_ORIENTATION")),
                          Config.ModelClass == 0 ? 999999 : 9999999, Config.CodePage);
        return;
    }
    if (name == "FONT_LIST") {
        // Every slot, the empty ones as "-" and "0", so that a reader that
        // walks from "=" to "=" never runs past the end.
        run.Reply += Line(word, std::to_string(FontList.size()));
        for (size_t i = 0; i < MaxFonts; ++i) {
            const bool held = i < FontList.size();
            run.Reply += Line("FONT_NAME_" + std::to_string(i), held ? FontList[i].Name : "-");
            run.Reply +=
                Line("FONT_SIZE_" + std::to_string(i), held ? std::to_string(FontList[i].Size) : "0");
        }
        return;
    }
    if (name == "LABEL_SOURCE") {
        // The label text as it came, byte for byte, for saving as a file.
        if (!CurrentLabel())
            return run.Error(NoLabel);
        run.Reply += CurrentLabel()->Source;
        return;
    }
    if (name == "PASSWORD") {
        // The one read answered with the bare value: the program takes the
        // whole reply, trimmed, as the password.
        run.Reply += *Value(name) + "\r\n";
        return;
    }
    // Unknown names, including the read-only status names that no source knows, come back as an
    // unknown command.
    auto value = Value(name);
    if (!value)
        return run.Error(UnknownCommand(word));
    run.Reply += Line(word, *value);
}

void TPrinter::SetCommand(std::string_view word, TScriptCursor& cursor, TRun& run)
{
    std::string_view text = cursor.RestOfLine();
    // Checked values accept only a whole number in their own range.
    if (const TCheckedValue* checked = FindChecked(word, true)) {
        long number = 0;
        if (auto error = ParseInt(text, checked->Min, checked->Max, word, number))
            return run.Error(*error);
        Values[checked->Name] = std::to_string(number);
        return;
    }
    // Drops the 4-character "SET_" prefix.
    std::string name(word.substr(4));
    if (name == "PASSWORD") {
        // "SET_PASSWORD " with nothing after the blank leaves the printer without a password.
        Values["PASSWORD"] = std::string(text);
        return;
    }
    if (name == "FOIL_LEFT") {
        // Metres left on the roll in place: what was used is the rest.
        long left = 0;
        // With FOIL_LENGTH 600, SET_FOIL_LEFT 450 records 150000 mm used, so FOIL_LEFT then reads
        // 450. Values outside 0 to FOIL_LENGTH are refused.
        if (auto error = ParseInt(text, 0, Number("FOIL_LENGTH"), word, left))
            return run.Error(*error);
        FoilUsedMm = double(Number("FOIL_LENGTH") - left) * 1000;
        return;
    }
    const TSetting* setting = FindSetting(name);
    // Status settings and names missing from the table both answer as unknown commands.
    if (!setting || setting->Kind == TKind::Status)
        return run.Error(UnknownCommand(word));
    if (setting->Kind == TKind::Line) {
        if (text.empty())
            return run.Error(MissingValue(word));
        Values[name] = std::string(text);
        return;
    }
    if (setting->Kind == TKind::Address) {
        if (text.empty())
            return run.Error(MissingValue(word));
        if (!IsAddress(text))
            return run.Error("ERROR:BAD ADDRESS: " + std::string(word));
        Values[name] = std::string(text);
        return;
    }
    long number = 0;
    if (auto error = ParseInt(text, setting->Min, setting->Max, word, number))
        return run.Error(*error);
    // The parsed number is stored, not the text as sent.
    Values[name] = std::to_string(number);
    if (name == "FOIL_LENGTH")
        FoilUsedMm = 0; // a new roll
}

void TPrinter::SetClock(std::string_view word, TScriptCursor& cursor, TRun& run)
{
    // "SET_TIME h,m,s" on one line, or the word alone with HOUR=, MINUTE=
    // and SECOND= lines below it (DAY=, MONTH=, YEAR= for the date).
    const bool time = word == "SET_TIME";
    static const std::array<const char*, 3> timeKeys = {"HOUR", "MINUTE", "SECOND"};
    static const std::array<const char*, 3> dateKeys = {"DAY", "MONTH", "YEAR"};
    static const std::array<std::pair<long, long>, 3> timeRanges = {{{0, 23}, {0, 59}, {0, 59}}};
    static const std::array<std::pair<long, long>, 3> dateRanges = {{{1, 31}, {1, 12}, {1970, 2040}}};
    const auto& keys = time ? timeKeys : dateKeys;
    const auto& ranges = time ? timeRanges : dateRanges;

    std::array<std::string, 3> texts;
    // Values given on the command line fill the fields in order; extra parts are ignored.
    std::string_view line = cursor.RestOfLine();
    if (!line.empty()) {
        auto parts = SplitCommas(line);
        for (size_t i = 0; i < texts.size() && i < parts.size(); ++i)
            texts[i] = std::string(parts[i]);
    }
    // Key lines override the comma-separated values field by field. Unknown keys are read and
    // ignored.
    while (cursor.AtKeyLine()) {
        std::string_view key = cursor.Key();
        std::string_view value = cursor.RestOfLine();
        for (size_t i = 0; i < keys.size(); ++i)
            if (key == keys[i])
                texts[i] = std::string(value);
    }
    // All three fields must parse within their ranges; the first one that fails ends the command
    // without changing the clock.
    std::array<long, 3> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        if (auto error = ParseInt(texts[i], ranges[i].first, ranges[i].second, word, numbers[i]))
            return run.Error(*error);

    // The current printer time is broken into local fields, and only the three given fields are
    // replaced, so the other half of the date and time is kept.
    time_t now = time_t(PrinterTime());
    std::tm parts{};
    localtime_r(&now, &parts);
    if (time) {
        parts.tm_hour = int(numbers[0]);
        parts.tm_min = int(numbers[1]);
        parts.tm_sec = int(numbers[2]);
    } else {
        // A day the month does not have (31 February) is its last day.
        std::tm first{};
        first.tm_mday = 1;
        first.tm_mon = int(numbers[1]);
        first.tm_year = int(numbers[2]) - 1900;
        first.tm_isdst = -1;
        // tm_mon is zero-based, so month number M here means the first of the following month, and
        // one day earlier is the last day of month M. For example, February 2024 gives 1 March
        // minus a day, which is 29 February, so day 31 becomes 29.
        time_t nextMonth = std::mktime(&first) - 86400;
        std::tm last{};
        localtime_r(&nextMonth, &last);
        parts.tm_mday = std::min(int(numbers[0]), last.tm_mday);
        parts.tm_mon = int(numbers[1]) - 1;
        parts.tm_year = int(numbers[2]) - 1900;
    }
    parts.tm_isdst = -1;
    // The offset grows by the jump between the old and new printer time. At 10:00:00, SET_TIME
    // 12,30,0 adds 9000 s, and PrinterTime keeps running from the new time.
    ClockOffset += int64_t(std::mktime(&parts)) - int64_t(now);
}

void TPrinter::Login(TScriptCursor& cursor, TRun& run)
{
    cursor.RestOfLine();
    // -1 marks a field not given. Values outside 0 to 65535 are skipped as if absent.
    long name = -1, password = -1;
    while (cursor.AtKeyLine()) {
        std::string_view key = cursor.Key();
        std::string_view value = cursor.RestOfLine();
        long number = 0;
        if (ParseInt(value, 0, 65535, "LOGIN", number))
            continue;
        if (key == "NAME_CRC")
            name = number;
        else if (key == "PASSWORD_CRC")
            password = number;
    }
    if (name < 0 || password < 0)
        return run.Error(MissingValue("LOGIN"));
    // The first user whose name and password check values both match sets the access level. On
    // failure the level stays as it was.
    for (const TUser& user : Config.Users)
        if (user.NameCrc == uint32_t(name) && user.PasswordCrc == uint32_t(password)) {
            Access = user.Access;
            run.Reply += Line("ACCESS_LEVEL", std::to_string(Access));
            return;
        }
    run.Error("ERROR:LOGIN FAILED");
}

void TPrinter::SetUser(TScriptCursor& cursor, TRun& run)
{
    cursor.RestOfLine();
    long name = -1, password = -1, access = -1;
    while (cursor.AtKeyLine()) {
        std::string_view key = cursor.Key();
        std::string_view value = cursor.RestOfLine();
        long* target = key == "NAME_CRC"       ? &name
                       : key == "PASSWORD_CRC" ? &password
                       : key == "ACCESS_LEVEL" ? &access
                                               : nullptr;
        // An unknown key ends the command at once, without adding a user.
        if (!target)
            return run.Error(WrongName());
        // The access level must be 1 or 2; the check values must be in 0 to 65535.
        if (auto error = ParseInt(value, target == &access ? 1 : 0, target == &access ? 2 : 65535, "SET_USER",
                                  *target))
            return run.Error(*error);
    }
    if (name < 0 || password < 0 || access < 0)
        return run.Error(MissingValue("SET_USER"));
    TUser user{uint32_t(name), uint32_t(password), int(access)};
    // A user with the same name check value is replaced in place, even when the list is full. Only
    // a new name is refused once MaxUsers users exist.
    auto same = std::find_if(Config.Users.begin(), Config.Users.end(),
                             [&](const TUser& other) { return other.NameCrc == user.NameCrc; });
    if (same != Config.Users.end())
        *same = user;
    else if (Config.Users.size() >= MaxUsers)
        run.Error("ERROR:USER LIST FULL");
    else
        Config.Users.push_back(user);
}

void TPrinter::RequestPrint(TRun& run)
{
    const TLabel* label = CurrentLabel();
    if (!label)
        return run.Error(NoLabel);
    long quantity = Number("PRINT_QUANTITY"), count = Number("PRINT_COUNT");
    // A quantity of 0 means no limit. Otherwise printing stops once PRINT_COUNT reaches
    // PRINT_QUANTITY.
    if (quantity > 0 && count >= quantity)
        return run.Error("ERROR:PRINT QUANTITY REACHED");
    Values["PRINT_COUNT"] = std::to_string(count + 1);
    // Width is in tenths of a millimetre, so a 1000-tenths label uses 100 mm of foil a print.
    if (Values["PRINTHEAD_TYPE"] == "0")
        FoilUsedMm += double(label->Width) / 10;
    // A multi-label prints its labels in turn.
    if (!MultiLabel.empty()) {
        // The label just printed was the current one. Moving to the next title prepares the
        // following print, so three titles print 0, 1, 2, 0, and so on. If no stored label has the
        // title, Current stays as it is.
        MultiPosition = (MultiPosition + 1) % MultiLabel.size();
        for (size_t i = 0; i < StoredLabels.size(); ++i)
            if (StoredLabels[i].Title == MultiLabel[MultiPosition])
                Current = int(i);
    }
}

TPrinter::TAnswer TPrinter::FontDownload(TScriptCursor& cursor)
{
    auto error = [](const std::string& text) { return TAnswer{text + "\r\n"}; };
    if (Access < NeededAccess("FONT_DOWNLOAD"))
        return error(AccessDenied + "FONT_DOWNLOAD");
    cursor.RestOfLine();
    std::string name;
    size_t size = 0;
    bool data = false;
    // Only NAME and DATA keys are allowed. DATA takes every remaining byte, so any key after it is
    // part of the font.
    while (cursor.AtKeyLine()) {
        std::string_view key = cursor.Key();
        if (key == "NAME") {
            name = std::string(cursor.RestOfLine());
        } else if (key == "DATA") {
            size = cursor.Bytes(cursor.Left()).size(); // the font file, to the end of the message
            data = true;
        } else {
            return error(WrongName());
        }
    }
    // Only the size of the font data is kept; its bytes are not stored.
    if (name.empty() || !data || size == 0)
        return error(MissingValue("FONT_DOWNLOAD"));
    size_t used = 0;
    // A font being replaced does not count its old size. With the two preloaded fonts (803420
    // bytes), a new font fits if it is at most FONT_SIZE minus 803420 bytes.
    for (const TFont& font : FontList)
        used += font.Name == name ? 0 : font.Size;
    if (used + size > size_t(Number("FONT_SIZE")))
        return error("ERROR:FONT MEMORY FULL");
    auto same =
        std::find_if(FontList.begin(), FontList.end(), [&](const TFont& font) { return font.Name == name; });
    // Replacing a font by name keeps its slot, so a full list can still take an update.
    if (same != FontList.end())
        same->Size = size;
    else if (FontList.size() >= MaxFonts)
        return error("ERROR:NO FREE FONT SLOT");
    else
        FontList.push_back({name, size});
    // A successful download answers with an empty reply.
    return {};
}

// Labels with the title of a stored label replace it in its slot. New titles are appended until
// MaxLabels is reached, and any beyond that are refused with an error. The first label stored
// becomes the current one.
void TPrinter::StoreLabels(TRun& run)
{
    if (run.Labels.empty())
        return;
    // Every title of the request is collected, including those of refused labels.
    std::vector<std::string> titles;
    int first = -1;
    for (TLabel& label : run.Labels) {
        titles.push_back(label.Title);
        auto same = std::find_if(StoredLabels.begin(), StoredLabels.end(),
                                 [&](const TLabel& other) { return other.Title == label.Title; });
        int index;
        if (same != StoredLabels.end()) {
            *same = std::move(label);
            index = int(same - StoredLabels.begin());
        } else if (StoredLabels.size() >= MaxLabels) {
            run.Error("ERROR:LABEL MEMORY FULL");
            continue;
        } else {
            StoredLabels.push_back(std::move(label));
            index = int(StoredLabels.size() - 1);
        }
        if (first < 0)
            first = index;
    }
    if (first >= 0)
        Current = first;
    // Any label request resets the multi-label sequence; one without MULTIPLE_LABELS clears it.
    MultiLabel = run.Multi ? titles : std::vector<std::string>();
    MultiPosition = 0;
}

// Returns the whole state as ordered key/value pairs. Labels, objects, fonts and users are
// numbered from 0 under dotted keys such as "label.0.object.1.kind".
std::vector<std::pair<std::string, std::string>> TPrinter::State() const
{
    std::vector<std::pair<std::string, std::string>> state;
    auto add = [&](std::string key, std::string value) {
        state.emplace_back(std::move(key), std::move(value));
    };
    add("class", std::to_string(Config.ModelClass));
    add("access_level", std::to_string(Access));
    add("current_label", CurrentLabel() ? CurrentLabel()->Title : std::string());
    add("labels", std::to_string(StoredLabels.size()));
    for (size_t i = 0; i < StoredLabels.size(); ++i) {
        const TLabel& label = StoredLabels[i];
        std::string key = "label." + std::to_string(i) + ".";
        add(key + "title", label.Title);
        add(key + "objects", std::to_string(label.Objects.size()));
        add(key + "bytes", std::to_string(label.Bytes));
        for (size_t j = 0; j < label.Objects.size(); ++j) {
            const TLabelObject& object = label.Objects[j];
            const std::string objectKey = key + "object." + std::to_string(j) + ".";
            add(objectKey + "kind", object.Kind);
            add(objectKey + "picture", object.Picture.Empty() ? std::string()
                                                              : std::to_string(object.Picture.Width) + "x" +
                                                                    std::to_string(object.Picture.Height));
            add(objectKey + "text", object.Text);
        }
    }
    std::string multi;
    for (const std::string& title : MultiLabel)
        multi += (multi.empty() ? "" : "|") + title;
    add("multilabel", multi);
    add("fonts", std::to_string(FontList.size()));
    for (size_t i = 0; i < FontList.size(); ++i) {
        add("font." + std::to_string(i) + ".name", FontList[i].Name);
        add("font." + std::to_string(i) + ".size", std::to_string(FontList[i].Size));
    }
    add("users", std::to_string(Config.Users.size()));
    for (size_t i = 0; i < Config.Users.size(); ++i) {
        const TUser& user = Config.Users[i];
        // A user is written as name check value, password check value and access level, separated
        // by commas.
        add("user." + std::to_string(i), std::to_string(user.NameCrc) + "," +
                                             std::to_string(user.PasswordCrc) + "," +
                                             std::to_string(user.Access));
    }
    for (const auto& [name, value] : Values)
        add("value." + name, *Value(name));
    // Derived values are not in Values, so they are added on their own.
    for (const char* name : DerivedNames)
        add(std::string("value.") + name, *Value(name));
    // Service's own state comes last, after all of the printer's keys.
    for (auto& entry : Service.State())
        state.push_back(std::move(entry));
    return state;
}

} // namespace printersim
