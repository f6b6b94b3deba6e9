#include "tools/language-files/FixedTexts.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The calls that put a text before the user: a box, a caption, a hint, a
// status, a log line, a line of a list or memo on the screen, the password
// question.
const QRegularExpression& ShowingCall()
{
    static const QRegularExpression pattern(
        "\\b(LabelShowMessage|LabelAskYesNo|LabelAskYesNoCancel|WideShowMessage|ShowMessage|MessageDlg|"
        "WideMessageDlg|MessageBoxW|MessageBoxA|MessageBox|CommsError|SetCaption|SetHint|SetStatusText|"
        "SetSimpleText|AddLogLine|AddMonitorLogLine|MonitorLogLine|PrinterLogLine|Say|WidePasswordQuery|"
        "WideInputQuery|AskOnce|(?:GetItems\\(\\)|Items|GetLines\\(\\)|Lines)\\s*->\\s*Add)\\s*\\(");
    return pattern;
}

// Statements that keep or hand on a text for later showing: a wide text kept
// in a named constant ("const char16_t* const StoreText = u\"...\""), a text
// handed back by a function that makes a message or a read-out
// ("return u\"...\" + name", "return reply + \" minutes\""), and a line
// added to a list of problems or lines ("Problems.push_back(...)").
const QRegularExpression& TextStatement()
{
    static const QRegularExpression pattern(
        "\\b(?:char16_t\\s*\\*\\s*(?:const\\s+)?(\\w+)\\s*=|(return)\\b|(push_back|emplace_back)\\s*\\()");
    return pattern;
}

bool ReadsAsWords(const std::string& literal)
{
    static const QRegularExpression phrase("[A-Za-z]{2,} [A-Za-z]{2,}");
    return phrase.match(QString::fromStdString(literal)).hasMatch();
}

// A word or unit put after a value ("12" + " minutes", " mm"): its place in
// the sentence and its script are the language's.
bool FollowsAValue(const std::string& literal)
{
    static const QRegularExpression after("^ +[A-Za-z]{2,}");
    return after.match(QString::fromStdString(literal)).hasMatch();
}

// Literals that are no words for a user: printer keywords and reply fields
// ("READ_PRINTER_TYPE", "BAND"), file names.
bool IsNoWording(const std::string& literal)
{
    static const QRegularExpression formats("%(?:\\d+:)?-?\\d*(?:\\.\\d+)?[dsuxXfgemnp]|%%");
    static const QRegularExpression words("[A-Za-z]{2,}");
    // Printer keywords and the label language's words are written in
    // capitals ("READ_PRINTER_TYPE", "NOT YET"); a unit ("KB") is no keyword.
    static const QRegularExpression keyword("^[^a-z]*(?:[A-Z]{3}|_)[^a-z]*$");
    static const QRegularExpression fileName("^[\\w. -]+\\.(?:ini|INI|txt|vnl|bmp|log)$");
    const QString text = QString::fromStdString(literal).remove(formats);
    return !words.match(text).hasMatch() || keyword.match(text).hasMatch() || fileName.match(text).hasMatch();
}

// Whether the literal at `quote` is the picture of a date or number
// ("ddddd tt", "0.00"), the first argument of the calls that take one.
bool IsPicture(const std::string& code, size_t quote)
{
    size_t i = quote;
    if (i > 0 && code[i - 1] == 'u')
        --i;
    const size_t paren = code.find_last_not_of(" \t\r\n", i == 0 ? std::string::npos : i - 1);
    if (paren == std::string::npos || code[paren] != '(')
        return false;
    for (const char* call : {"FormatDateTime", "FormatFloat"}) {
        const size_t n = std::strlen(call);
        const size_t end = code.find_last_not_of(" \t", paren - 1);
        if (end != std::string::npos && end + 1 >= n && code.compare(end + 1 - n, n, call) == 0)
            return true;
    }
    return false;
}

// Whether the brace at `brace` opens a table's rows: it stands after "=" or
// inside the braces of one.
bool InTable(const std::string& code, size_t brace)
{
    for (size_t i = brace; i != std::string::npos && code[i] == '{';) {
        const size_t before = code.find_last_not_of(" \t\r\n", i == 0 ? std::string::npos : i - 1);
        if (before == std::string::npos)
            return false;
        if (code[before] == '=')
            return true;
        if (code[before] != ',' && code[before] != '{')
            return false;
        // The brace of the row before, or the table's own.
        int depth = 0;
        size_t j = before + 1;
        while (j-- > 0) {
            if (code[j] == '}')
                ++depth;
            else if (code[j] == '{' && depth-- == 0)
                break;
            else if (code[j] == ';')
                return false;
        }
        i = j > code.size() ? std::string::npos : j;
    }
    return false;
}

// The end of the string or character literal that begins at `at`.
size_t LiteralEnd(const std::string& source, size_t at)
{
    const char quote = source[at];
    size_t i = at + 1;
    while (i < source.size() && source[i] != quote)
        i += source[i] == '\\' ? 2 : 1;
    return std::min(i, source.size() - 1);
}

// Where the line or block comment that begins at `at` ends; npos for none.
size_t CommentEnd(const std::string& source, size_t at)
{
    if (source.compare(at, 2, "//") == 0)
        return std::min(source.find('\n', at), source.size());
    if (source.compare(at, 2, "/*") == 0) {
        const size_t end = source.find("*/", at + 2);
        return end == std::string::npos ? source.size() : end + 1;
    }
    return std::string::npos;
}

// The opening quote of a string literal that follows `from` with nothing
// but blanks and a prefix (u, u8, L) between; npos for none.
size_t NextLiteral(const std::string& code, size_t from)
{
    size_t i = code.find_first_not_of(" \t\r\n", from);
    if (i == std::string::npos)
        return i;
    for (const char* prefix : {"u8", "u", "L"})
        if (code.compare(i, std::strlen(prefix), prefix) == 0 &&
            code.compare(i + std::strlen(prefix), 1, "\"") == 0)
            return i + std::strlen(prefix);
    return code.compare(i, 1, "\"") == 0 ? i : std::string::npos;
}

// The string literal whose quote is at `quote`, with the literals side by side
// after it, which are one text to the compiler; `end` gets the last quote.
std::string JoinedLiteral(const std::string& source, const std::string& code, size_t quote, size_t& end)
{
    end = LiteralEnd(source, quote);
    std::string literal = source.substr(quote + 1, end - quote - 1);
    for (size_t next = NextLiteral(code, end + 1); next != std::string::npos;
         next = NextLiteral(code, end + 1)) {
        end = LiteralEnd(source, next);
        literal += source.substr(next + 1, end - next - 1);
    }
    return literal;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Folders beside the program's own that hold no code a user meets: its tests
// and benchmarks, the developers' tools, the build's helpers.
bool IsProgramFolder(const fs::path& folder)
{
    static const char* const others[] = {"tests", "bench", "tools", "cmake", "scripts", "resources"};
    const std::string name = folder.filename().string();
    if (name.empty() || name[0] == '.' || fs::exists(folder / "CMakeCache.txt"))
        return false;
    return std::none_of(std::begin(others), std::end(others),
                        [&](const char* other) { return name == other; });
}

} // namespace

std::vector<fs::path> ProgramSources(const std::string& root)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory() || !IsProgramFolder(folder.path()))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path()))
            if ((entry.path().extension() == ".cpp" || entry.path().extension() == ".h") &&
                entry.path().filename() != "FormDeveloper.cpp" &&
                entry.path().filename() != "FormChangeLanguage.cpp")
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<TFixedText> FindFixedTexts(const std::string& name, const std::string& source)
{
    // Comments and literals are blanked first, so that a call named in a
    // comment or a string is no call.
    std::string code = source;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"' || (code[i] == '\'' && !(i > 0 && std::isxdigit(uint8_t(code[i - 1]))))) {
            const size_t end = LiteralEnd(code, i);
            std::fill(code.begin() + long(i) + 1, code.begin() + long(end), ' ');
            i = end;
        } else if (const size_t end = CommentEnd(code, i); end != std::string::npos) {
            std::fill(code.begin() + long(i), code.begin() + long(end), ' ');
            i = end;
        }
    }
    // With comments and literals blanked the code is plain ASCII: offsets
    // into it are byte offsets into the source.
    const QString plain = QString::fromLatin1(code.data(), qsizetype(code.size()));
    struct TFound {
        size_t Quote;
        TFixedText Text;
    };
    std::vector<TFound> found;
    // A literal that two kinds find (a log line handed to the log, a text
    // returned to a caption) is one finding.
    auto add = [&](size_t quote, size_t at, const std::string& call, const std::string& literal) {
        for (const TFound& f : found)
            if (f.Quote == quote)
                return;
        found.push_back(
            {quote, {name, int(std::count(code.begin(), code.begin() + long(at), '\n')) + 1, call, literal}});
    };
    // The literals from `from` to the end of the statement (or of the call
    // when `call` is set), each with the number of the argument it is in.
    auto literals = [&](size_t from, bool call,
                        const std::function<void(size_t, int, const std::string&)>& take) {
        int depth = 1;
        int argument = 0;
        for (size_t i = from; i < code.size() && (call ? depth > 0 : code[i] != ';'); ++i) {
            if (code[i] == '(' || code[i] == '{')
                ++depth;
            else if (code[i] == ')' || code[i] == '}')
                --depth;
            else if (code[i] == ',' && depth == 1)
                ++argument;
            else if (code[i] == '"') {
                size_t end = 0;
                const std::string literal = JoinedLiteral(source, code, i, end);
                if (!IsPicture(code, i))
                    take(i, argument, literal);
                i = end;
            }
        }
    };

    QRegularExpressionMatchIterator call = ShowingCall().globalMatch(plain);
    while (call.hasNext()) {
        const QRegularExpressionMatch match = call.next();
        QString callName = match.captured(1);
        if (callName.endsWith("Add"))
            callName = "Add";
        // The password question's first argument is the account's key.
        const int firstShown = callName == "AskOnce" ? 1 : 0;
        literals(size_t(match.capturedEnd()), true,
                 [&](size_t quote, int argument, const std::string& literal) {
                     if (argument >= firstShown && !IsNoWording(literal))
                         add(quote, size_t(match.capturedStart()), callName.toStdString(), literal);
                 });
    }
    QRegularExpressionMatchIterator statement = TextStatement().globalMatch(plain);
    while (statement.hasNext()) {
        const QRegularExpressionMatch match = statement.next();
        const QString kind = match.captured(1) + match.captured(2) + match.captured(3);
        // A constant keeps wide texts; a return may end in a unit.
        const bool constant = !match.captured(1).isEmpty();
        const bool returned = !match.captured(2).isEmpty();
        literals(size_t(match.capturedEnd()), !match.captured(3).isEmpty(),
                 [&](size_t quote, int, const std::string& literal) {
                     if (constant && source.compare(quote - 1, 1, "u") != 0)
                         return;
                     if (!IsNoWording(literal) &&
                         (ReadsAsWords(literal) || (returned && FollowsAValue(literal))))
                         add(quote, size_t(match.capturedStart()), kind.toStdString(), literal);
                 });
    }
    // A wide text that reads as words is a user's, wherever it stands: so are
    // the other wide words of its statement ("Save As" : "Open").
    for (size_t i = code.find("u\""); i != std::string::npos; i = code.find("u\"", i + 2)) {
        if (i > 0 && (std::isalnum(uint8_t(code[i - 1])) || code[i - 1] == '_'))
            continue;
        size_t end = 0;
        if (!ReadsAsWords(JoinedLiteral(source, code, i + 1, end)) ||
            IsNoWording(JoinedLiteral(source, code, i + 1, end)))
            continue;
        const size_t begin = code.find_last_of(";{}", i);
        // A table's rows ("= {{key, u\"Caps Lock\"}, ...}") are data that their
        // users look up, not a statement that shows them.
        if (begin != std::string::npos && code[begin] == '{' && InTable(code, begin))
            continue;
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        literals(from, false, [&](size_t quote, int, const std::string& literal) {
            if (quote > 0 && source[quote - 1] == 'u' && !IsNoWording(literal))
                add(quote, i, "wide text", literal);
        });
    }
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Quote < b.Quote; });
    std::vector<TFixedText> texts;
    for (TFound& f : found)
        texts.push_back(std::move(f.Text));
    return texts;
}

std::vector<TFixedText> FindProgramFixedTexts(const std::string& root,
                                              const std::vector<TFixedTextAllowance>& allowances,
                                              std::vector<TFixedTextAllowance>* stale)
{
    std::vector<TFixedText> found;
    std::vector<bool> used(allowances.size(), false);
    for (const fs::path& path : ProgramSources(root)) {
        const std::string name = fs::relative(path, root).generic_string();
        for (TFixedText& text : FindFixedTexts(name, ReadFile(path))) {
            bool allowed = false;
            for (size_t a = 0; a < allowances.size(); ++a)
                if (allowances[a].File == name && text.Text.rfind(allowances[a].Begins, 0) == 0)
                    allowed = used[a] = true;
            if (!allowed)
                found.push_back(std::move(text));
        }
    }
    if (stale)
        for (size_t a = 0; a < allowances.size(); ++a)
            if (!used[a])
                stale->push_back(allowances[a]);
    return found;
}

const std::vector<TFixedTextAllowance>& FixedTextAllowances()
{
    static const std::vector<TFixedTextAllowance> allowances = {
        // What no user reads in his language: names and keys that stay the
        // same in every language, words of a file format or of the printer.
        {"admin/MailPasswordStore.cpp", "Network monitor mail ",
         "the secret store's name of the mail password, by which it is found again in every language"},
        {"app/FileTypeRegistration.cpp", "[Desktop Entry]",
         "the keys of the desktop's entry of the program; its comment comes from the message table in every "
         "language"},
        {"app/ProgramStart.cpp", "Varnimo label designer", "the program file's version information"},
        {"gauges/GaugeAngularMeter.cpp", "|GaugeAngularMeter|",
         "a sample caption while a window is designed"},
        {"label/ScriptScanner.cpp", " MB: ", "a reply of the printer's label language"},
        {"localisation/LanguageTexts.cpp", " Extra Text", "a section name of the language files"},
        {"localisation/LanguageTools.cpp", "Prefix name with",
         "a line of the developer window's report; that window is never translated"},
        {"net/HtmlSmtpClient.cpp", "This is a multipart MIME",
         "a mail's preamble, which mail programs do not show"},
        {"serial/terminal/SioTerminal.cpp", "DejaVu Sans Mono", "a font's name"},
        // English names kept for callers without a window: the windows show
        // their own translated texts in their place.
        {"admin/PrinterParameters.cpp", "IP Address",
         "the parameters window names its edits by their captions"},
        {"admin/PrinterParameters.cpp", "Subnet Mask",
         "the parameters window names its edits by their captions"},
        {"admin/PrinterParameters.cpp", "Old Password",
         "the parameters window names its edits by their captions"},
        {"admin/PrinterParameters.cpp", "New Password",
         "the parameters window names its edits by their captions"},
        {"admin/PrinterParameters.cpp", "Confirm Password",
         "the parameters window names its edits by their captions"},
        {"platform/barcode/BarcodeErrors.cpp", "",
         "the barcode library's own texts; the program shows the message table's (label/ObjectImages.cpp)"},
        {"platform/gui/graphics/Picture.cpp", "JPEG Image File",
         "the picture dialogs' default filter; every window replaces it with its own"},
        // Parts of the class library and the shell that no window of the
        // program uses.
        {"platform/gui/dialogs/FindDialog.cpp", "", "the find and replace dialogs"},
        {"platform/gui/forms/StdActns.cpp", "", "the standard actions' own captions, hints and messages"},
        {"widgets/core/UniApiShell.cpp", "", "the questions of the shell's file operations"},
        // Error texts of the system and of the libraries, whose tables are
        // English as a whole, as the system's own words are; not yet in the
        // message table.
        {"platform/os/Icmp.cpp", "the program", "stands for the program's path in a system error"},
        {"platform/rtl/Exceptions.cpp", "", "a system error text"},
        {"platform/rtl/Streams.cpp", "The process cannot access", "a system error text"},
        {"serial/SioExceptions.cpp", "Serial port library error ", "the serial library's error texts"},
        {"net/SocketResolve.cpp", "Not a WinSock error", "the socket library's error texts"},
    };
    return allowances;
}
