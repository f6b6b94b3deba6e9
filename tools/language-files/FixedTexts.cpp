#include "tools/language-files/FixedTexts.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The calls that put a text before the user.
const QRegularExpression& ShowingCall()
{
    static const QRegularExpression pattern(
        "\\b(LabelShowMessage|LabelAskYesNo|LabelAskYesNoCancel|WideShowMessage|ShowMessage|MessageDlg|"
        "WideMessageDlg|CommsError|SetCaption|SetHint|SetStatusText|SetSimpleText|AddLogLine|"
        "AddMonitorLogLine|MonitorLogLine|PrinterLogLine|Say|WidePasswordQuery|WideInputQuery|AskOnce)\\s*"
        "\\(");
    return pattern;
}

// A wide text kept in a named constant for later showing
// ("const char16_t* const StoreText = u\"...\"") or handed back by a function
// that makes a message ("return u\"...\" + name"): found when the literal reads
// as words, so that file extensions, section names and measuring samples pass.
const QRegularExpression& TextConstant()
{
    static const QRegularExpression pattern(
        "\\b(?:char16_t\\s*\\*\\s*(?:const\\s+)?(\\w+)\\s*=|(return))\\s*(?=u\")");
    return pattern;
}

bool ReadsAsWords(const std::string& literal)
{
    static const QRegularExpression phrase("[A-Za-z]{2,} [A-Za-z]{2,}");
    return phrase.match(QString::fromStdString(literal)).hasMatch();
}

// Literals that are no words for a user: printer keywords and reply fields
// ("READ_PRINTER_TYPE", "BAND"), file names, unit symbols after a number.
bool IsNoWording(const std::string& literal)
{
    static const QRegularExpression formats("%(?:\\d+:)?-?\\d*(?:\\.\\d+)?[dsuxXfgemnp]|%%");
    static const QRegularExpression words("[A-Za-z]{2,}");
    static const QRegularExpression keyword("^[A-Z][A-Z0-9_]*$");
    static const QRegularExpression fileName("^[\\w. -]+\\.(?:ini|INI|txt|vnl|bmp|log)$");
    static const QRegularExpression unit("^[\\s-]*(?:mm|ms|bar|MB|%)\\s*$");
    const QString text = QString::fromStdString(literal).remove(formats);
    return !words.match(text).hasMatch() || keyword.match(text).hasMatch() ||
           fileName.match(text).hasMatch() || unit.match(text).hasMatch();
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

} // namespace

std::vector<TFixedText> FindFixedTexts(const std::string& name, const std::string& source)
{
    std::vector<TFixedText> found;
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
    const QString plain = QString::fromLatin1(code.data(), qsizetype(code.size()));
    QRegularExpressionMatchIterator constant = TextConstant().globalMatch(plain);
    while (constant.hasNext()) {
        const QRegularExpressionMatch match = constant.next();
        // Every literal of the statement: a message may be glued from several.
        for (size_t i = size_t(match.capturedEnd()); i < code.size() && code[i] != ';'; ++i) {
            if (code[i] != '"')
                continue;
            size_t end = 0;
            const std::string literal = JoinedLiteral(source, code, i, end);
            if (!IsNoWording(literal) && ReadsAsWords(literal))
                found.push_back(
                    {name, int(std::count(code.begin(), code.begin() + match.capturedStart(), '\n')) + 1,
                     (match.captured(1) + match.captured(2)).toStdString(), literal});
            i = end;
        }
    }
    // A literal inside two showing calls (a log line handed to the log) is
    // one finding.
    std::vector<size_t> seen;
    QRegularExpressionMatchIterator call = ShowingCall().globalMatch(plain);
    while (call.hasNext()) {
        const QRegularExpressionMatch match = call.next();
        // With comments and literals blanked the code is plain ASCII: the
        // match's offsets are byte offsets into the source.
        const size_t begin = size_t(match.capturedEnd());
        // The password question's first argument is the account's key.
        const int firstShown = match.captured(1) == "AskOnce" ? 1 : 0;
        int depth = 1;
        int argument = 0;
        size_t i = begin;
        for (; i < code.size() && depth > 0; ++i) {
            if (code[i] == '(' || code[i] == '{')
                ++depth;
            else if (code[i] == ')' || code[i] == '}')
                --depth;
            else if (code[i] == ',' && depth == 1)
                ++argument;
            else if (code[i] == '"') {
                size_t end = 0;
                const std::string literal = JoinedLiteral(source, code, i, end);
                const bool again = std::find(seen.begin(), seen.end(), i) != seen.end();
                seen.push_back(i);
                if (!again && argument >= firstShown && !IsNoWording(literal))
                    found.push_back(
                        {name, int(std::count(code.begin(), code.begin() + match.capturedStart(), '\n')) + 1,
                         match.captured(1).toStdString(), literal});
                i = end;
            }
        }
    }
    return found;
}

std::vector<TFixedText> FindProgramFixedTexts(const std::string& root,
                                              const std::vector<TFixedTextAllowance>& allowances,
                                              std::vector<TFixedTextAllowance>* stale)
{
    std::vector<TFixedText> found;
    std::vector<bool> used(allowances.size(), false);
    for (const char* folder : {"admin", "app", "diagnostics", "label", "link", "localisation"}) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(root) / folder))
            if (entry.path().extension() == ".cpp" && entry.path().filename() != "FormDeveloper.cpp" &&
                entry.path().filename() != "FormChangeLanguage.cpp")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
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
    }
    if (stale)
        for (size_t a = 0; a < allowances.size(); ++a)
            if (!used[a])
                stale->push_back(allowances[a]);
    return found;
}

const std::vector<TFixedTextAllowance>& FixedTextAllowances()
{
    // Texts whose rework into the tables is under way; each goes from this
    // list as that change comes in.
    static const std::vector<TFixedTextAllowance> allowances = {};
    return allowances;
}
