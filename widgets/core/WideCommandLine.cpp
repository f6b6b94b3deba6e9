/*
 * Supplies the program's command line as one UTF-16 string and splits it into parameters. Unless a
 * test line has been set, the line is rebuilt from /proc/self/cmdline. Arguments are joined by
 * spaces, lose their double quotes, and are quoted when empty or holding a byte up to space; the
 * result is decoded as UTF-8. NextToken reads this form back, so the quoting chosen here is what
 * the parameter functions undo. The test line is guarded by a mutex, and while it is empty the
 * process's own line is used.
 */
#include "widgets/core/WideCommandLine.h"

#include "platform/rtl/Conversions.h"
#include "widgets/core/WideSysUtils.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace {

std::mutex TestLineLock;
WideString TestLine;

// Reads one token from position p of Line; p ends after it.
WideString NextToken(const WideString& Line, size_t& p)
{
    const size_t n = Line.size();
    auto at = [&](size_t i) -> WideChar { return i < n ? Line[i] : WideChar(0); };
    for (;;) {
        // Leading blanks (any code up to space) are skipped, and so is an empty "" pair, so an
        // empty argument never becomes a token.
        while (at(p) != 0 && at(p) <= u' ')
            ++p;
        if (at(p) == u'"' && at(p + 1) == u'"')
            p += 2;
        else
            break;
    }
    WideString token;
    // Quotes only group text and are dropped, and the token runs on past them: a "b c"d gives the
    // tokens a and b cd.
    while (at(p) > u' ') {
        if (at(p) == u'"') {
            ++p;
            while (at(p) != 0 && at(p) != u'"')
                token += Line[p++];
            if (at(p) != 0)
                ++p;
        } else {
            token += Line[p++];
        }
    }
    return token;
}

bool NeedsQuotes(const std::string& argument)
{
    if (argument.empty())
        return true;
    for (char c : argument)
        if (static_cast<unsigned char>(c) <= ' ')
            return true;
    return false;
}

WideString ProcessCommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        std::string argument = raw.substr(start, end - start);
        // The tokenizer has no escape for a quote inside a quoted part, so quotes are removed from
        // each argument.
        std::erase(argument, '"');
        if (!line.empty())
            line += ' ';
        line += NeedsQuotes(argument) ? "\"" + argument + "\"" : argument;
        start = end + 1;
    }
    return UTF8Decode(line);
}

} // namespace

WideString GetCommandLineW()
{
    {
        std::lock_guard guard(TestLineLock);
        if (!TestLine.empty())
            return TestLine;
    }
    return ProcessCommandLine();
}

void SetCommandLineForTesting(const WideString& CommandLine)
{
    std::lock_guard guard(TestLineLock);
    TestLine = CommandLine;
}

int WideParamCountOf(const WideString& CommandLine)
{
    size_t p = 0;
    // The first token is the program, and it is not counted.
    NextToken(CommandLine, p);
    int count = 0;
    while (!NextToken(CommandLine, p).empty())
        ++count;
    return count;
}

WideString WideParamStrOf(const WideString& CommandLine, int Index)
{
    if (Index < 0)
        return {};
    size_t p = 0;
    for (;;) {
        WideString token = NextToken(CommandLine, p);
        // An Index past the last parameter returns the empty token.
        if (Index == 0 || token.empty())
            return token;
        --Index;
    }
}

int WideParamCount()
{
    return WideParamCountOf(GetCommandLineW());
}

WideString WideParamStr(int Index)
{
    // Parameter 0 is the module's file name, not the first token of the line.
    if (Index == 0)
        return WideGetModuleFileName(0);
    return WideParamStrOf(GetCommandLineW(), Index);
}
