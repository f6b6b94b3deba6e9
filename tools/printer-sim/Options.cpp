/*
 * Reads the command-line arguments into TOptions. Flags that take no value are set directly, and
 * every other "--" option takes the next argument through TakeValue. After that, the password and
 * user texts come from their files or from environment variables and go through TakeSecrets. Last,
 * the TCP port and the discovery address get their defaults.
 */
#include "tools/printer-sim/Options.h"

#include "link/KeywordCrc.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>

namespace printersim {

namespace {

bool Number(const std::string& text, long minimum, long maximum, long& value)
{
    // At most nine digits with no sign, so atol cannot overflow; the value must also lie in
    // [minimum, maximum].
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atol(text.c_str());
    return value >= minimum && value <= maximum;
}

// A user of the user list from "NAME:PASSWORD:LEVEL"; the password may
// itself hold ":".
bool AddUser(const std::string& v, TPrinterConfig& printer)
{
    // The name runs to the first colon and the level follows the last one. "ann:a:b:2" gives name
    // "ann", password "a:b", level 2. An empty name, a single colon or a level other than 1 or 2
    // is refused, while "ann::1" passes with an empty password.
    size_t first = v.find(':'), last = v.rfind(':');
    long level = 0;
    if (first == std::string::npos || first == last || first == 0 || !Number(v.substr(last + 1), 1, 2, level))
        return false;
    // Kept as the program's user list sends a user: the check values of the
    // lower-case name and password.
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    };
    // Only the KeywordCrc values of the lower-cased name and password are stored, never the plain
    // text.
    printer.Users.push_back(TUser{KeywordCrc(lower(v.substr(0, first))),
                                  KeywordCrc(lower(v.substr(first + 1, last - first - 1))), int(level)});
    return true;
}

// The lines of a text, without their line ends; empty lines left out.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // CRLF files split like LF files. A line holding only "\r" ends up empty and is dropped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes untranslated. Reaching end of file is not a failure; only a bad
    // stream is.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The password and the users, from their files or the environment.
bool TakeSecrets(const std::string& passwordText, const std::string& usersText, TOptions& options,
                 std::string& error)
{
    const std::vector<std::string> password = Lines(passwordText);
    // Only the first non-empty line is the password. With no such line, the password already in
    // the options stays.
    if (!password.empty())
        options.Printer.Password = password.front();
    // A single bad user line fails the whole parse, even when users before it were added.
    for (const std::string& user : Lines(usersText))
        if (!AddUser(user, options.Printer)) {
            error = "a user is not NAME:PASSWORD:LEVEL (LEVEL 1 or 2)";
            return false;
        }
    return true;
}

} // namespace

std::string Usage()
{
    return R"(varnimo-printer-sim: a simulated Zelt printer for tests and for trying Varnimo without a printer.

  --class N              model class 0, 1, 2 or 3 (default 1)
  --tcp PORT             listen for TCP connections (0: a free port; the default when no --pty is given)
  --bind ADDRESS         address to listen on (default 127.0.0.1)
  --pty                  open a pseudo-terminal and serve its line
  --pty-link PATH        also make PATH a symbolic link to the pseudo-terminal (implies --pty)
  --discovery            answer discovery datagrams on UDP port 59000
  --discovery-port PORT  answer them on this port instead (0: a free port)
  --discovery-address A  address the discovery socket is bound to (default 127.0.0.1)
  --mac, --ip, --subnet, --type-number, --machine, --line, --customer, --os
                         what the discovery reply says about the printer
  --control FILE         read control lines appended to FILE while running
  --log FILE             write every request received (and every reply) to FILE
  --state FILE           keep a key=value picture of the printer's state in FILE
  --misbehave RULE       a misbehaviour rule (see README.md); may be repeated
  --cts-off              start with the line stalled (nothing is read)
  --slow MS              read one small piece of input every MS milliseconds
  --idle-ms MS           classes 2 and 3: a request ends after MS ms without a byte (default 100)
  --frame-timeout-ms MS  classes 0 and 1: drop an unfinished frame after MS ms (default 5000)
  --printer-type TEXT    what READ_PRINTER_TYPE answers
  --printhead foil|ink   the printhead fitted (default foil)
  --password-file FILE   the printer's password: the first line of FILE (default zelt)
  --users-file FILE      the user list: one NAME:PASSWORD:LEVEL a line (LEVEL 1 operator, 2 manager),
                         without regard to case, as the program sends users
  --set NAME=VALUE       the value READ_NAME answers; may be repeated
  --dots-per-mm X        printer resolution (default 12)
  --code-page N          the code page its internal fonts read label text in (932, 1251 ...; default
                         none: each byte is the character of the same number)

Passwords are never taken on the command line, where every user of the computer can read them in the
list of processes: besides the files, the environment variables VARNIMO_SIM_PASSWORD (the password) and
VARNIMO_SIM_USERS (NAME:PASSWORD:LEVEL lines) give them.

It prints "tcp ADDRESS PORT", "pty PATH" and "discovery ADDRESS PORT" for what it serves, then "ready".
)";
}

namespace {

// Reads one option that takes a value into the options; false when the value
// does not fit (with the reason in `error` when there is more to say).
bool TakeValue(const std::string& name, const std::string& v, TOptions& options, std::string& error)
{
    TDiscoveryIdentity& identity = options.Identity;
    long n = 0;
    // Each branch either returns at once or falls through to the final test, which refuses an
    // empty value.
    if (name == "--class") {
        if (!Number(v, 0, 3, n))
            return false;
        options.Printer.ModelClass = int(n);
    } else if (name == "--tcp" || name == "--discovery-port") {
        if (!Number(v, 0, 65535, n))
            return false;
        (name == "--tcp" ? options.TcpPort : options.DiscoveryPort) = int(n);
    } else if (name == "--bind" || name == "--discovery-address") {
        if (!ParseDotted(v))
            return false;
        (name == "--bind" ? options.BindAddress : options.DiscoveryAddress) = v;
    } else if (name == "--pty-link") {
        options.PtyLink = v;
        options.Pty = true;
    } else if (name == "--mac") {
        auto mac = ParseMac(v);
        if (!mac)
            return false;
        identity.Mac = *mac;
    } else if (name == "--ip" || name == "--subnet") {
        auto address = ParseDotted(v);
        if (!address)
            return false;
        (name == "--ip" ? identity.Address : identity.Subnet) = *address;
        // Only --ip marks the discovery address as given; --subnet does not. This keeps the
        // default taken from --bind later.
        options.IdentityAddressGiven |= name == "--ip";
    } else if (name == "--type-number" || name == "--machine" || name == "--line" || name == "--customer") {
        if (!Number(v, 0, 255, n))
            return false;
        // The nested conditionals pick one identity field by reference, so a single assignment
        // serves all four options.
        uint8_t& target = name == "--type-number" ? identity.TypeNumber
                          : name == "--machine"   ? identity.Machine
                          : name == "--line"      ? identity.Line
                                                  : identity.Customer;
        target = uint8_t(n);
    } else if (name == "--os") {
        if (v.size() > 8)
            return false;
        identity.Os.assign(v);
    } else if (name == "--control") {
        options.ControlFile = v;
    } else if (name == "--log") {
        options.LogFile = v;
    } else if (name == "--state") {
        options.StateFile = v;
    } else if (name == "--misbehave") {
        std::string reason;
        auto rule = ParseRule(v, reason);
        if (!rule) {
            error = "--misbehave: " + reason;
            return false;
        }
        options.Rules.push_back(*rule);
    } else if (name == "--slow") {
        // These return the range check directly: --slow allows 0, and the two timeouts need at
        // least 1.
        return Number(v, 0, 60000, options.SlowMs);
    } else if (name == "--idle-ms") {
        return Number(v, 1, 60000, options.IdleMs);
    } else if (name == "--frame-timeout-ms") {
        return Number(v, 1, 600000, options.FrameTimeoutMs);
    } else if (name == "--printer-type") {
        options.Printer.PrinterType = v;
    } else if (name == "--printhead") {
        if (v != "foil" && v != "ink")
            return false;
        // The printhead type is stored as one character: '1' for ink and '0' for foil.
        options.Printer.PrintheadType.assign(1, v == "ink" ? '1' : '0');
    } else if (name == "--password-file" || name == "--users-file") {
        (name == "--password-file" ? options.PasswordFile : options.UsersFile) = v;
    } else if (name == "--password" || name == "--user") {
        // These options are refused outright and point to the file or environment variable that
        // gives the same thing.
        error = name + " is not taken: the process list would show the password to every user; give it in " +
                (name == "--password" ? "--password-file or VARNIMO_SIM_PASSWORD"
                                      : "--users-file or VARNIMO_SIM_USERS");
        return false;
    } else if (name == "--set") {
        size_t equals = v.find('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        options.Values.emplace_back(v.substr(0, equals), v.substr(equals + 1));
    } else if (name == "--dots-per-mm") {
        char* end = nullptr;
        double dots = std::strtod(v.c_str(), &end);
        // strtod must consume the whole text. "12.5" passes and "12mm" fails. An empty text leaves
        // end at its start and gives 0, which is below 1.
        if (*end != '\0' || dots < 1 || dots > 100)
            return false;
        options.Printer.DotsPerMm = dots;
    } else if (name == "--code-page") {
        if (!Number(v, 1, 65535, n))
            return false;
        options.Printer.CodePage = unsigned(n);
    } else {
        error = "unknown option \"" + name + "\"";
        return false;
    }
    // Fall-through branches such as --control, --log or --printer-type refuse an empty value here,
    // but what they stored before this point stays in the options.
    return !v.empty();
}

} // namespace

std::optional<TOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error)
{
    TOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
        } else if (name == "--pty") {
            options.Pty = true;
        } else if (name == "--discovery") {
            // --discovery sets the standard port only when no port was set yet. A --discovery-port
            // given earlier wins, and one given later overwrites the port anyway.
            if (!options.DiscoveryPort)
                options.DiscoveryPort = DiscoveryPort;
        } else if (name == "--cts-off") {
            options.CtsOff = true;
        } else if (!name.starts_with("--") || i + 1 >= arguments.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unknown argument \"" + name + "\"";
            return std::nullopt;
        } else if (const std::string& value = arguments[++i]; !TakeValue(name, value, options, error)) {
            if (error.empty())
                error = "bad value for " + name + ": \"" + value + "\"";
            return std::nullopt;
        }
    }
    std::string passwordText, usersText;
    // For each secret, a named file wins. The environment variable is read only when no file was
    // given, and a file that cannot be read fails the parse.
    for (auto [file, variable, text] :
         {std::tuple{&options.PasswordFile, "VARNIMO_SIM_PASSWORD", &passwordText},
          std::tuple{&options.UsersFile, "VARNIMO_SIM_USERS", &usersText}}) {
        if (!file->empty()) {
            if (!ReadWholeFile(*file, *text)) {
                error = "cannot read \"" + *file + "\"";
                return std::nullopt;
            }
        } else if (const char* value = std::getenv(variable)) {
            *text = value;
        }
    }
    if (!TakeSecrets(passwordText, usersText, options, error))
        return std::nullopt;
    // With neither a TCP port nor a pty asked for, TCP is served on port 0, a free port.
    if (!options.TcpPort && !options.Pty)
        options.TcpPort = 0;
    // Without --ip, the discovery reply gives the listening address. A --bind value has already
    // passed ParseDotted before it was stored.
    if (!options.IdentityAddressGiven)
        options.Identity.Address = *ParseDotted(options.BindAddress);
    return options;
}

} // namespace printersim
