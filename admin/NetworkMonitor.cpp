/*
 * Reads printer poll replies into values, builds the monitor's log lines and warning mail, sends
 * that mail through an SMTP client, keeps the monitor's settings in an INI file and writes its
 * logs. Settings are read key by key and written through one TProfileWriteBatch committed at the
 * end. WarningMailProblem checks a warning mail first; SendWarningMail then sets up the client and
 * runs Open, Mail and Quit in turn, pumping messages while each waits. TMonitorLogFile appends
 * lines to a file under a working name that Finish replaces with a dated one, while SaveMonitorLog
 * writes a whole text at once.
 */
#include "admin/NetworkMonitor.h"

#include "admin/PrinterReadBatches.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "net/MailHeaders.h"
#include "net/MailTexts.h"
#include "net/SmtpClient.h"
#include "net/SocketResolve.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <tuple>
#include <unistd.h>

const char* const NetworkPollBatch = NetworkPollCommands;
const char* const WarningMailSender = "no-reply@varnimo.invalid";
const char* const WarningMailCharSet = "utf-8";
const char* const NetworkIniFile = ".\\Network.ini";

namespace {

// Values of "Network.ini" are read with buffers of this many characters.
constexpr DWORD IniValueBuffer = 200;
// Switches are read back by exact comparison with "TRUE", so any other value, "true" included,
// reads as off.
constexpr const char* True = "TRUE";
constexpr const char* False = "FALSE";
constexpr const char* DefaultMailPort = "25";
// A mail request gives up after this long even if the client does not.
constexpr uint64_t MailRequestLimitMs = 180000;
// Between two looks at the request's done flag, the message pump waits at most this long.
constexpr int MailWaitSliceMs = 50;

// A whole decimal number as printers write them: an optional sign and
// digits, nothing else (no "x12" read as a hexadecimal 18, no blanks).
bool DecimalNumber(const AnsiString& text, int& value)
{
    // `digits` is where the digits start: 1 after a sign, else 0. "-12" and "+7" pass, while "+",
    // "" and " 5" fail before any conversion.
    const size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != AnsiString::npos)
        return false;
    // A leading '+' is cut before TryStrToInt, so "+7" is read as "7".
    return TryStrToInt(text[0] == '+' ? text.substr(1) : text, value);
}

// The whole number of a reply field; unknown (with the reason in `unknown`)
// when the field is missing or not a number.
std::optional<int> NumberField(const AnsiString& reply, const char* key, std::vector<WideString>& unknown)
{
    AnsiString text;
    if (!FindReplyField(reply, key, text)) {
        unknown.push_back(MessageText(TextReplyFieldMissing, {key}));
        return std::nullopt;
    }
    int value = 0;
    // A field that is present but not a plain number is quoted in the reason through ShownText,
    // since it is the printer's text.
    if (!DecimalNumber(text, value)) {
        unknown.push_back(MessageText(TextReplyFieldNotNumber, {key, ShownText(text)}));
        return std::nullopt;
    }
    return value;
}

// Bytes below 32 and DEL count; bytes from 128 up pass, so UTF-8 text is not refused here.
bool HasControlCharacter(const AnsiString& text)
{
    for (unsigned char c : text)
        if (c < 32 || c == 127)
            return true;
    return false;
}

AnsiString SectionOfSlot(int slot)
{
    return "Printer " + IntToStr(slot);
}

WideString ReadWideValue(const AnsiString& file, const AnsiString& section, const char* key)
{
    WideChar buffer[IniValueBuffer] = {};
    const DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), u"",
                                                  buffer, IniValueBuffer, AnsiToWide(file).c_str());
    // The length the call returns bounds the text; a value longer than the buffer comes back cut.
    return WideString(buffer, length);
}

// A value of the program's own words (switches, numbers).
AnsiString ReadValue(const AnsiString& file, const AnsiString& section, const char* key)
{
    return WideToAnsi(ReadWideValue(file, section, key));
}

bool WriteValue(const AnsiString& file, const AnsiString& section, const char* key, const WideString& value)
{
    return WritePrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), value.c_str(),
                                      AnsiToWide(file).c_str());
}

bool WriteValue(const AnsiString& file, const AnsiString& section, const char* key, const AnsiString& value)
{
    return WriteValue(file, section, key, AnsiToWide(value));
}

bool WriteValue(const AnsiString& file, const AnsiString& section, const char* key, const char* value)
{
    return WriteValue(file, section, key, AnsiToWide(value));
}

// The log file's name for `when`, with `number` (from 2) when the plain name
// is taken.
std::string LogFileName(TDateTime when, int number)
{
    WORD year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDate(when, year, month, day);
    DecodeTime(when, hour, minute, second, ms);
    char name[64];
    // The name reads day-month-year, then hour-minute-second in parentheses, then "monitor", each
    // field zero-padded.
    std::snprintf(name, sizeof name, "%02u-%02u-%04u (%02u-%02u-%02u)monitor", unsigned(day), unsigned(month),
                  unsigned(year), unsigned(hour), unsigned(minute), unsigned(second));
    // Number 1 adds nothing, so the plain name is tried first; number 2 puts " 2" before ".txt".
    return name + (number > 1 ? " " + std::to_string(number) : std::string()) + ".txt";
}

} // namespace

// Text fields are taken as they stand; each number field that is missing or not a number stays
// unset and adds its reason to Unknown.
TPollValues ReadPollReply(const AnsiString& reply)
{
    TPollValues values;
    values.PrinterType = ReplyField(reply, "READ_PRINTER_TYPE");
    values.PrintCount = ReplyField(reply, "READ_PRINT_COUNT");
    values.LabelTitle = ReplyField(reply, "READ_LABEL_TITLE");
    values.LedStatus = NumberField(reply, "READ_LED_STATUS", values.Unknown);
    values.FoilLength = NumberField(reply, "READ_FOIL_LENGTH", values.Unknown);
    values.FoilLeft = NumberField(reply, "READ_FOIL_LEFT", values.Unknown);
    values.LowFoilLength = NumberField(reply, "READ_LOW_FOIL_LENGTH", values.Unknown);
    // A length of zero or less is refused before dividing. With 1000 in all and 333 left, the
    // percentage is 33.3, cut to 33; when either number is unknown, no percentage is set.
    if (values.FoilLength && *values.FoilLength <= 0)
        values.Unknown.push_back(MessageText(TextFoilLengthUnusable, {*values.FoilLength}));
    else if (values.FoilLength && values.FoilLeft)
        values.FoilPercent = int(*values.FoilLeft * 100.0 / *values.FoilLength);
    return values;
}

int PrinterPictureOf(const AnsiString& printerType)
{
    // The first match wins: a type holding both "64e" and "28e" gets picture 0, and one holding
    // neither gets 2.
    if (printerType.find("64e") != AnsiString::npos)
        return 0;
    if (printerType.find("28e") != AnsiString::npos)
        return 1;
    return 2;
}

TTilePlace KeepTileInside(int left, int top, int width, int height, int panelWidth, int panelHeight)
{
    TTilePlace place{left, top};
    // The far edges are pulled in first and the near ones clamped to 0 after, so a tile larger
    // than the panel sits at 0. On a 500-wide panel, a 100-wide tile at 450 moves to 400; a
    // 600-wide one ends at 0, not -100.
    if (place.Top + height > panelHeight)
        place.Top = panelHeight - height;
    if (place.Left + width > panelWidth)
        place.Left = panelWidth - width;
    place.Top = std::max(place.Top, 0);
    place.Left = std::max(place.Left, 0);
    return place;
}

AnsiString MonitorTimeStamp(TDateTime when)
{
    return FormatDateTime("ddddd tt", when);
}

WideString MonitorLogLine(TDateTime when, const WideString& text)
{
    return AnsiToWide(MonitorTimeStamp(when)) + u" - " + text;
}

WideString PrinterLogLine(TDateTime when, const WideString& printer, const WideString& text)
{
    // The printer's name is outside text, so it passes through ShownText like the favourite's name
    // in ProblemLine.
    return AnsiToWide(MonitorTimeStamp(when)) + u" [" + ShownText(printer) + u"] - " + text;
}

WideString PollReplyLogLine(TDateTime when, const WideString& printer, const AnsiString& reply)
{
    return PrinterLogLine(when, printer, u"(" + ShownText(reply, TShownLines::Kept) + u")");
}

WideString MaximumPrintersText(int count)
{
    // " = " and a number read alike in every language.
    return MessageTexts[TextMaximumPrinters] + u" = " + AnsiToWide(std::to_string(count));
}

// For "535 Authentication failed" only "Authentication failed" is shown.
WideString MailFailureText(const AnsiString& error)
{
    // "535 " or "535-" before the server's words.
    if (error.size() > 4 && std::isdigit(static_cast<unsigned char>(error[0])) &&
        std::isdigit(static_cast<unsigned char>(error[1])) &&
        std::isdigit(static_cast<unsigned char>(error[2])) && (error[3] == ' ' || error[3] == '-'))
        return ShownText(MailTextToWide(error.substr(4)));
    // A bare code such as "535 " is not longer than four characters and is shown whole, as is any
    // error without a leading code.
    return ShownText(MailTextToWide(error));
}

WideString ProblemLine(const WideString& printer, TPrinterProblem problem, const WideString& why)
{
    // The favourite's name is outside text: no control character of it
    // reaches the mail.
    const bool otherReason = problem == TPrinterProblem::Offline && !why.empty();
    // Only Offline takes `why`, and only when it is not empty; every other problem shows
    // MessageTexts at the problem's own number, so TPrinterProblem values are message numbers too.
    return ShownText(printer) + u" - " + (otherReason ? why : MessageTexts[size_t(problem)]);
}

WideString WarningMailBody(TDateTime checked, const WideString& problemLines,
                           const std::vector<TMailPrinter>& printers)
{
    WideString body = MessageText(TextMailCheckTime, {AnsiToWide(MonitorTimeStamp(checked))}) + u"\r\n\r\n";
    body += problemLines;
    // The body is never empty here, as it begins with the check time; this only makes sure the
    // problem lines end their last line before the blank one.
    if (!body.empty() && body.back() != u'\n')
        body += u"\r\n";
    body += u"\r\n";
    std::vector<WideString> named;
    for (const TMailPrinter& printer : printers) {
        // Printers are listed once per name: of two with the same name, only the first's
        // connection is shown.
        if (std::find(named.begin(), named.end(), printer.Name) != named.end())
            continue;
        named.push_back(printer.Name);
        body +=
            MessageText(TextMailPrinterAddress, {ShownText(printer.Name), ShownText(printer.Connection)}) +
            u"\r\n";
    }
    return body;
}

bool ParseMailHost(const AnsiString& text, AnsiString& host, AnsiString& port)
{
    host = text;
    port = DefaultMailPort;
    // The last colon splits host from port, so "smtp:2525" gives host "smtp" and port "2525";
    // without a colon the port is 25. A port PortNumber refuses, an empty host, or a host holding
    // a blank or tab gives false.
    const size_t colon = text.rfind(':');
    if (colon != AnsiString::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        uint16_t number = 0;
        if (!PortNumber(port, number))
            return false;
    }
    return !host.empty() && host.find_first_of(" \t") == AnsiString::npos;
}

WideString WarningMailProblem(const TWarningMail& mail)
{
    // The checks run in order and the first failing one gives the message: settings fields, body
    // lines, a recipient at all, exactly one address, its shape, then the server.
    for (const AnsiString* field :
         {&mail.Recipient, &mail.Host, &mail.Username, &mail.Password, &mail.Subject})
        if (HasLineBreak(*field, WarningMailCharSet) || HasControlCharacter(*field))
            return MessageText(TextMailSettingBroken);
    for (const AnsiString& line : mail.Body)
        if (HasLineBreak(line))
            return MessageText(TextMailLineBroken);
    if (mail.Recipient.empty())
        return MessageText(TextNoMailAddress);
    TStringList items;
    SplitAddressList(mail.Recipient, items);
    if (items.Count() != 1)
        return MessageText(TextOneMailAddress, {AnsiToWide(mail.Recipient), items.Count()});
    AnsiString name, address;
    ParseEmail(items.Strings(0), name, address);
    const size_t at = address.find('@');
    // The address needs one '@', neither first nor last, and none of blank, tab, angle brackets,
    // comma, semicolon or quote: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
    if (at == 0 || at == AnsiString::npos || at + 1 >= address.size() ||
        address.find('@', at + 1) != AnsiString::npos ||
        address.find_first_of(" \t<>,;\"") != AnsiString::npos)
        return MessageText(TextNotMailAddress, {AnsiToWide(mail.Recipient)});
    AnsiString host, port;
    if (!ParseMailHost(mail.Host, host, port))
        return MessageText(TextNotMailServer, {AnsiToWide(mail.Host)});
    return {};
}

AnsiString SendWarningMail(TCustomSmtpClient& client, const TWarningMail& mail)
{
    const WideString problem = WarningMailProblem(mail);
    // A problem goes back as the error text, in mail encoding, before the client is touched.
    if (!problem.empty())
        return WideToMailText(problem);
    AnsiString host, port;
    // Its result is not tested, since WarningMailProblem has already accepted the host.
    ParseMailHost(mail.Host, host, port);
    client.SetFromName(WarningMailSender);
    client.SetHdrFrom(WarningMailSender);
    client.SetHost(host);
    client.SetPort(port);
    // Port 465 speaks TLS from the first byte; elsewhere STARTTLS whenever
    // the server offers it.
    client.SetTlsMode(port == "465" ? smtpTlsImplicit : smtpTlsWhenOffered);
    client.SetAllowCleartextAuth(mail.AllowCleartextLogin);
    client.SetUsername(mail.Username);
    client.SetPassword(mail.Password);
    client.SetAuthType(mail.Username.empty() ? smtpAuthNone : smtpAuthLogin);
    client.SetCharSet(WarningMailCharSet);
    client.GetMailMessage()->Clear();
    for (const AnsiString& line : mail.Body)
        client.GetMailMessage()->Add(line);
    client.GetRcptName()->Clear();
    client.GetRcptName()->Add(mail.Recipient);
    client.SetHdrTo(mail.Recipient);
    client.SetHdrSubject(mail.Subject);

    // Each request ends with its code; the client's own reply time-out bounds it.
    int code = 0;
    bool done = false;
    // The handler catches locals by reference; TUnbind clears it on every way out, exceptions
    // included, and wipes the password from the client too.
    client.OnRequestDone = [&](TObject*, TSmtpRequest, WORD error) {
        code = error;
        done = true;
    };
    struct TUnbind {
        TCustomSmtpClient& Client;
        ~TUnbind()
        {
            Client.OnRequestDone = nullptr;
            Client.SetPassword("");
        }
    } unbind{client};
    // Each request resets the flags, starts, and is waited for by pumping messages for up to
    // MailRequestLimitMs. A code of 0 is success and gives an empty text; otherwise the result is
    // the client's error message, or the bare code when it has none.
    auto run = [&](void (TCustomSmtpClient::*request)()) {
        done = false;
        code = 0;
        (client.*request)();
        const uint64_t until = GetTickCount64() + MailRequestLimitMs;
        while (!done && GetTickCount64() < until)
            PumpMessages(MailWaitSliceMs);
        if (!done) {
            client.Abort();
            // The "426 " prefix makes the text look like a server reply, so MailFailureText strips
            // it like any other code.
            return "426 " + WideToMailText(MessageText(TextMailServerTooSlow));
        }
        if (code == 0)
            return AnsiString();
        AnsiString why = client.GetErrorMessage();
        return why.empty() ? IntToStr(code) : why;
    };
    try {
        AnsiString error = run(&TCustomSmtpClient::Open);
        if (error.empty())
            error = run(&TCustomSmtpClient::Mail);
        // Quit runs whenever the connection is up, even after a failure, and its outcome is
        // dropped so the first error stands.
        if (client.GetConnected()) {
            const AnsiString quit = run(&TCustomSmtpClient::Quit);
            (void)quit;
        }
        return error;
    } catch (const std::exception& error) {
        // An exception drops the connection at once, and its message becomes the error text.
        if (client.GetConnected())
            client.Abort();
        return error.what();
    }
}

bool SameSetup(const TNetworkSetup& a, const TNetworkSetup& b)
{
    // Width, Height, Left, Top, Password and Problems are left out, so two setups that differ only
    // there count as the same.
    auto kept = [](const TNetworkSetup& setup) {
        return std::tie(setup.BackgroundImage, setup.UpdateTime, setup.Email, setup.Host, setup.Username,
                        setup.Send, setup.Error, setup.LowFoil, setup.Offline);
    };
    return kept(a) == kept(b) && a.Tiles == b.Tiles;
}

bool NetworkSetupExists(const AnsiString& file)
{
    return std::filesystem::exists(NativePathFromAnsi(file));
}

TNetworkSetup ReadNetworkSetup(const AnsiString& file)
{
    TNetworkSetup setup;
    for (int slot = 0; slot < MaxPrinterTiles; ++slot) {
        const AnsiString section = SectionOfSlot(slot);
        // Only slots marked "TRUE" are read, and their tiles are appended in slot order, so Tiles
        // has no gaps and does not keep the slot numbers.
        if (ReadValue(file, section, "Allocated") != True)
            continue;
        TNetworkTileSetup tile;
        for (auto [key, value] : {std::pair{"X", &tile.X}, std::pair{"Y", &tile.Y}}) {
            const WideString text = ReadWideValue(file, section, key);
            // A coordinate that is not a number adds a problem naming its text, key and section,
            // but the tile is still kept.
            if (!TryStrToInt(WideToAnsi(text), *value))
                setup.Problems.push_back(MessageText(TextNetworkSetupNotNumber, {text, key, section}));
        }
        tile.Favourite = ReadWideValue(file, section, "Favourite");
        setup.Tiles.push_back(tile);
    }
    setup.BackgroundImage = ReadWideValue(file, "Background", "Image");
    setup.UpdateTime = ReadValue(file, "Network", "Timeout");
    setup.Width = ReadValue(file, "Screen", "Width");
    setup.Height = ReadValue(file, "Screen", "Height");
    setup.Left = ReadValue(file, "Screen", "Left");
    setup.Top = ReadValue(file, "Screen", "Top");
    setup.Email = ReadWideValue(file, "Warning", "Email");
    setup.Host = ReadWideValue(file, "Warning", "Host");
    setup.Username = ReadWideValue(file, "Warning", "Username");
    setup.Password = ReadValue(file, "Warning", "Password");
    setup.Send = ReadValue(file, "Warning", "Send") == True;
    setup.Error = ReadValue(file, "Warning", "Error") == True;
    setup.LowFoil = ReadValue(file, "Warning", "Low foil") == True;
    setup.Offline = ReadValue(file, "Warning", "Printer offline") == True;
    return setup;
}

bool WriteNetworkSetup(const std::array<std::optional<TNetworkTileSetup>, MaxPrinterTiles>& tiles,
                       const TNetworkSetup& settings, const AnsiString& file)
{
    // The whole setup replaces the file at once, in UTF-8: a failed save
    // leaves the old one whole.
    TProfileWriteBatch batch(TProfileFileForm::Unicode);
    bool written = true;
    for (int slot = 0; slot < MaxPrinterTiles; ++slot) {
        const AnsiString section = SectionOfSlot(slot);
        const std::optional<TNetworkTileSetup>& tile = tiles[size_t(slot)];
        // Each write comes before `&& written`, so every value is still written after one fails; a
        // slot with no tile is written "FALSE".
        written = WriteValue(file, section, "Allocated", tile ? True : False) && written;
        if (!tile)
            continue;
        written = WriteValue(file, section, "X", IntToStr(tile->X)) && written;
        written = WriteValue(file, section, "Y", IntToStr(tile->Y)) && written;
        written = WriteValue(file, section, "Favourite", tile->Favourite) && written;
    }
    const std::pair<const char*, const AnsiString*> screen[] = {{"Width", &settings.Width},
                                                                {"Height", &settings.Height}};
    written = WriteValue(file, "Background", "Image", settings.BackgroundImage) && written;
    written = WriteValue(file, "Network", "Timeout", settings.UpdateTime) && written;
    for (auto [key, value] : screen)
        written = WriteValue(file, "Screen", key, *value) && written;
    written = WriteValue(file, "Warning", "Email", settings.Email) && written;
    written = WriteValue(file, "Warning", "Host", settings.Host) && written;
    written = WriteValue(file, "Warning", "Username", settings.Username) && written;
    // The password lives in the desktop's secret store, never here.
    written = WriteValue(file, "Warning", "Password", "") && written;
    const std::pair<const char*, bool> boxes[] = {{"Send", settings.Send},
                                                  {"Error", settings.Error},
                                                  {"Low foil", settings.LowFoil},
                                                  {"Printer offline", settings.Offline}};
    for (auto [key, ticked] : boxes)
        written = WriteValue(file, "Warning", key, ticked ? True : False) && written;
    // Commit runs first, so the batch is committed even when a write failed; the result is true
    // only when both succeed.
    return batch.Commit() && written;
}

bool ClearNetworkSetupPassword(const AnsiString& file)
{
    if (!NetworkSetupExists(file))
        return true;
    WriteValue(file, "Warning", "Password", "");
    // The write's own result is not taken; success is judged by reading the value back.
    return ReadValue(file, "Warning", "Password").empty();
}

namespace {

// The data folder's "log" folder, made when missing; empty with `problem` set
// when it cannot be.
std::string LogFolder(WideString& problem)
{
    const std::string folder = NativePath("log");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem = MessageText(TextLogFolderNotMade, {UTF8Decode(folder), UTF8Decode(error.message())});
        return {};
    }
    return folder;
}

// Line ends as the log memo keeps them, CR LF, whatever the text holds.
AnsiString LogBytes(const WideString& text)
{
    WideString lines;
    lines.reserve(text.size() + 2);
    // Every CR is dropped and each LF becomes CR LF, so "a\r\nb" and "a\nb" both give "a\r\nb",
    // and a lone CR vanishes.
    for (const WideChar c : text)
        if (c != u'\r')
            lines += c == u'\n' ? WideString(u"\r\n") : WideString(1, c);
    return UTF8Encode(lines);
}

bool WriteAll(int fd, const AnsiString& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the rest is written in a loop; an
        // interrupted call is retried, and any other failure gives false.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

TWindowPlace PlaceWithinScreen(const TNetworkSetup& setup, const TWindowPlace& current, int screenWidth,
                               int screenHeight, int minimumWidth, int minimumHeight)
{
    TWindowPlace place = current;
    // A saved value replaces the current one only when it is a plain decimal number.
    auto take = [](const AnsiString& text, int& value) {
        int read = 0;
        if (DecimalNumber(text, read))
            value = read;
    };
    take(setup.Width, place.Width);
    take(setup.Height, place.Height);
    take(setup.Left, place.Left);
    take(setup.Top, place.Top);
    // Screen sizes of at least 1, and minimums no larger than the screen, keep each clamp's low
    // bound at or below its high bound.
    screenWidth = std::max(screenWidth, 1);
    screenHeight = std::max(screenHeight, 1);
    place.Width = std::clamp(place.Width, std::min(minimumWidth, screenWidth), screenWidth);
    place.Height = std::clamp(place.Height, std::min(minimumHeight, screenHeight), screenHeight);
    // Size is settled before place: on a 1024-wide screen, a saved width of 1200 becomes 1024 and
    // the left edge 0; a width of 800 at left 500 moves left to 224.
    place.Left = std::clamp(place.Left, 0, screenWidth - place.Width);
    place.Top = std::clamp(place.Top, 0, screenHeight - place.Height);
    return place;
}

TMonitorLogFile::~TMonitorLogFile()
{
    // A log not finished stays under its working name, whole so far.
    if (Descriptor >= 0)
        ::close(Descriptor);
}

bool TMonitorLogFile::Append(const WideString& line, WideString& problem)
{
    // After a failure, every call returns false at once, without a new message, until Finish
    // clears the flag.
    if (Failed)
        return false;
    if (Descriptor < 0) {
        const std::string folder = LogFolder(problem);
        if (folder.empty()) {
            Failed = true;
            return false;
        }
        // The working name is the dated one with " (open)" put before ".txt". O_EXCL skips any
        // name already taken, up to 999 numbers, and any error other than an existing file stops
        // the search.
        for (int number = 1; number < 1000 && Descriptor < 0; ++number) {
            Path = folder + "/" + LogFileName(Now(), number);
            Path.insert(Path.size() - 4, " (open)");
            Descriptor = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
            if (Descriptor < 0 && errno != EEXIST)
                break;
        }
        if (Descriptor < 0) {
            problem = MessageText(TextLogNotMade, {UTF8Decode(Path), UTF8Decode(std::strerror(errno))});
            Failed = true;
            return false;
        }
    }
    // On a failed write, the file stays open under its working name.
    if (!WriteAll(Descriptor, LogBytes(line + u"\n"))) {
        problem = MessageText(TextLogNotWritten, {UTF8Decode(Path), UTF8Decode(std::strerror(errno))});
        Failed = true;
        return false;
    }
    return true;
}

std::string TMonitorLogFile::Finish(TDateTime when, WideString& problem)
{
    // Clearing Failed lets the next Append start a new log, even after one that failed.
    Failed = false;
    if (Descriptor < 0)
        return {};
    const bool closed = ::close(Descriptor) == 0;
    Descriptor = -1;
    if (!closed) {
        problem = MessageText(TextLogNotWritten, {UTF8Decode(Path), UTF8Decode(std::strerror(errno))});
        return {};
    }
    // Each dated name is tried with link, which fails with EEXIST on a name already taken, and
    // then the working name is removed; the name follows `when`, not the time the log was opened.
    const std::string folder = std::filesystem::path(Path).parent_path().string();
    for (int number = 1; number < 1000; ++number) {
        const std::string named = folder + "/" + LogFileName(when, number);
        // A name taken is never written over.
        if (::link(Path.c_str(), named.c_str()) == 0) {
            ::unlink(Path.c_str());
            return named;
        }
        if (errno != EEXIST)
            break;
    }
    // When no dated name can be had, the log keeps its working name, which is returned together
    // with the problem.
    problem = MessageText(TextLogKeepsName, {UTF8Decode(Path), UTF8Decode(std::strerror(errno))});
    return Path;
}

std::string SaveMonitorLog(const WideString& text, TDateTime when, WideString& problem)
{
    // Unlike TMonitorLogFile, the whole text is written to a new dated name at once.
    const std::string folder = LogFolder(problem);
    if (folder.empty())
        return {};
    const AnsiString body = LogBytes(text);
    for (int number = 1; number < 1000; ++number) {
        const std::string path = folder + "/" + LogFileName(when, number);
        // Made new, never opened over another log.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            problem = MessageText(TextLogNotMade, {UTF8Decode(path), UTF8Decode(std::strerror(errno))});
            return {};
        }
        const bool whole = WriteAll(fd, body);
        // The write's errno is saved before close can change it.
        const int writeError = whole ? 0 : errno;
        if (::close(fd) != 0 || !whole) {
            ::unlink(path.c_str());
            problem =
                MessageText(TextLogNotWritten,
                            {UTF8Decode(path), UTF8Decode(std::strerror(writeError ? writeError : errno))});
            return {};
        }
        return path;
    }
    problem = MessageText(TextLogFolderFull, {UTF8Decode(folder)});
    return {};
}
