/*
 * Reads and writes the program's settings file key by key, and reports what the start-up
 * conversion of the program's own files did. ConvertOwnFiles runs first. It records the page in
 * OwnFilesPage and the outcome in OwnFilesConversion, which OwnFileProblemTexts later turns into
 * message lines. ReadSettingsFile first checks that the file can be opened, then reads each value
 * through the ReadIni helpers. A value the file lacks, or holds in a form that cannot be taken,
 * stays as the caller set it. WriteSettingsFile puts every key through TWriter inside one profile
 * write batch, so the file is replaced once.
 */
#include "app/SettingsFile.h"

#include "admin/NetworkMonitor.h"
#include "admin/UserList.h"
#include "label/MainWindowServices.h"
#include "link/Favourites.h"
#include "localisation/LanguageNames.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size handed to the profile read. At most 498 characters plus the terminator fit, and a
// longer value comes back cut to 498 characters. ReadIniPath starts from this size and doubles it.
constexpr DWORD IniValueBuffer = 499;

// These are the only two texts a switch is written as; takeSwitch compares against the same words
// when reading.
const char* Bool(bool value)
{
    return value ? "TRUE" : "FALSE";
}

// Gives the index of the first entry equal to `text`, or `keep` when none is equal. An unknown
// value therefore leaves the preference as it was.
template <size_t N> int ItemOf(const std::array<const char*, N>& items, const AnsiString& text, int keep)
{
    for (size_t i = 0; i < N; ++i)
        if (text == items[i])
            return int(i);
    return keep;
}

// The inverse of ItemOf for writing. An index below zero, or at or past N, writes the first entry,
// so the file always gets a text from the list: index -1 and index N both give items[0].
template <size_t N> const char* ItemText(const std::array<const char*, N>& items, int index)
{
    return index >= 0 && size_t(index) < N ? items[size_t(index)] : items[0];
}

// Collects the results of many profile writes to one file. Each Put converts the section and key
// to wide text. A failed write clears Ok for the rest of the writer's life but stops nothing, so
// the remaining keys are still written.
class TWriter {
public:
    explicit TWriter(const char* fileName) : FileName(AnsiToWide(fileName)) {}
    void Put(const char* section, const AnsiString& key, const WideString& value)
    {
        if (!WritePrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), value.c_str(),
                                        FileName.c_str()))
            Ok = false;
    }
    void Put(const char* section, const AnsiString& key, const AnsiString& value)
    {
        Put(section, key, AnsiToWide(value));
    }
    void Put(const char* section, const AnsiString& key, const char* value)
    {
        Put(section, key, AnsiToWide(value));
    }
    WideString FileName;
    bool Ok = true;
};

// A settings file that exists but cannot be read (no rights, a folder of
// that name, beyond the profile size limit) is reported, not read.
bool Unreadable(const char* fileName, WideString& why)
{
    const std::string path = WindowsDir() + "/" + fileName;
    struct stat info {};
    // A file that does not exist is not a problem: the caller then keeps its own values, and Found
    // stays false.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        why = MessageText(TextNotAFile);
        return true;
    }
    // Checked before opening, so the message names the size rather than a later read failure.
    if (size_t(info.st_size) > ProfileFileSizeLimit) {
        why = MessageText(TextSettingsFileTooLarge);
        return true;
    }
    // Opening read-only and closing at once only tests the access rights; when the open fails, the
    // text for errno becomes the reason.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = AnsiToWide(std::strerror(errno));
        return true;
    }
    ::close(fd);
    return false;
}

} // namespace

TOwnFilesConversion OwnFilesConversion;
TOlderFilesPage OwnFilesPage;

// The page is stored before converting, so that OwnFileProblemTexts can later tell whether this
// page was used. The favourites, users, network and settings files go through in one call, and
// only the users file carries an option of its own.
void ConvertOwnFiles(const TOlderFilesPage& page)
{
    OwnFilesPage = page;
    OwnFilesConversion = ConvertOwnProfileFiles({{FavouriteList.FileName.c_str(), {}},
                                                 {UsersFileName, KeepUsersCodePage},
                                                 {NetworkIniFile, {}},
                                                 {SettingsFileName, {}}},
                                                page.CodePage);
}

std::vector<WideString> OwnFileProblemTexts()
{
    using TKind = TOwnFileProblem::TKind;
    const TOwnFilesConversion& conversion = OwnFilesConversion;
    std::vector<WideString> texts;
    // One text for the files converted from each page (a file an earlier
    // start left may be in another): the files, and where their old
    // contents are.
    std::vector<UINT> pages;
    // Pages are collected without duplicates, in the order first met. With two files converted
    // from 1250 and one from 1251, the lines are: the 1250 heading, its two files, the 1251
    // heading, its one file.
    for (const TOwnFileConverted& file : conversion.Converted)
        if (std::find(pages.begin(), pages.end(), file.CodePage) == pages.end())
            pages.push_back(file.CodePage);
    for (UINT page : pages) {
        texts.push_back(MessageText(TextOwnFilesConverted, {int(page)}));
        for (const TOwnFileConverted& file : conversion.Converted)
            if (file.CodePage == page)
                texts.push_back(
                    MessageText(TextOwnFileConvertedCopy, {UTF8Decode(file.Path), UTF8Decode(file.Copy)}));
    }
    // A page the settings did not name: which was taken is said.
    const bool pageTaken =
        std::find(pages.begin(), pages.end(), OwnFilesPage.CodePage) != pages.end() ||
        std::any_of(conversion.Problems.begin(), conversion.Problems.end(),
                    [](const TOwnFileProblem& p) { return p.CodePage == OwnFilesPage.CodePage; });
    // The desktop's page is named only when some file was converted from it or had a problem in
    // it. If nothing needed converting, the choice is not mentioned.
    if (OwnFilesPage.Source == TOlderFilesPage::TSource::Desktop && pageTaken)
        texts.push_back(
            MessageText(TextOwnFilesDesktopPage,
                        {int(OwnFilesPage.CodePage), WideString(LanguageOf(OwnFilesPage.Language).Name)}));
    for (const TOwnFileProblem& problem : conversion.Problems) {
        const WideString file = UTF8Decode(problem.Path);
        if (problem.Kind == TKind::NotText) {
            texts.push_back(MessageText(TextOwnFileNotText, {file, int(problem.Line)}));
        } else if (problem.Kind == TKind::ReadOnly) {
            texts.push_back(MessageText(TextOwnFileNotConverted,
                                        {file, int(problem.CodePage), MessageText(TextFileReadOnly)}));
        } else if (problem.Kind == TKind::NotConverted) {
            // A later start goes on with it, in the same page.
            texts.push_back(
                MessageText(TextOwnFileConversionUnfinished,
                            {file, int(problem.CodePage), AnsiToWide(SysErrorMessage(problem.Error))}));
        } else if (problem.FileName != SettingsFileName) {
            // The remaining kinds are reading failures. The settings file's own are skipped
            // because ReadSettingsFile reports its file's reading problems itself, so naming them
            // here would say them twice.
            const WideString why = problem.Kind == TKind::NotAFile ? MessageText(TextNotAFile)
                                   : problem.Kind == TKind::TooLarge
                                       ? MessageText(TextSettingsFileTooLarge)
                                       : AnsiToWide(SysErrorMessage(problem.Error));
            texts.push_back(MessageText(TextSettingsFileUnreadable, {file, why}));
        }
    }
    return texts;
}

// Reads into a zeroed buffer one larger than the size passed, and builds the result from the
// returned length, so no terminator is searched for. A missing key gives the empty default.
WideString ReadIniWideString(const char* section, const char* key, const char* fileName)
{
    WideChar buffer[IniValueBuffer + 1] = {};
    const DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), u"",
                                                  buffer, IniValueBuffer, AnsiToWide(fileName).c_str());
    return WideString(buffer, length);
}

WideString ReadIniPath(const char* section, const char* key, const char* fileName)
{
    // A value that fills the buffer may be longer: read again with more room.
    for (DWORD size = IniValueBuffer;; size *= 2) {
        std::vector<WideChar> buffer(size);
        const DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(),
                                                      u"", buffer.data(), size, AnsiToWide(fileName).c_str());
        // The profile call returns size - 1 when it cut the value, so only a shorter length proves
        // the value is whole. Example: a 600-character path read with size 499 returns 498; 499 is
        // not below 499, so the loop retries with 998 and returns all 600 characters. The size
        // limit ends the loop.
        if (length + 1 < size || size >= ProfileFileSizeLimit)
            return WideString(buffer.data(), length);
    }
}

AnsiString ReadIniString(const char* section, const char* key, const char* fileName)
{
    // The wide read narrowed to the code page, keeping the 498-character cap.
    return WideToAnsi(ReadIniWideString(section, key, fileName));
}

TSettingsReadResult ReadSettingsFile(TSettingsValues& values, const char* fileName)
{
    TTraceScope trace("Read Settings File");
    TSettingsReadResult result;
    WideString why;
    // An unreadable file stops the read with one problem and Found false, and every value stays as
    // the caller set it.
    if (Unreadable(fileName, why)) {
        result.Problems.push_back(MessageText(TextSettingsFileUnreadable, {fileName, why}));
        return result;
    }
    auto read = [&](const char* section, const AnsiString& key) {
        return ReadIniString(section, key.c_str(), fileName);
    };
    // Names and folders: whole, whatever the code page; paths as long as
    // the system takes them.
    auto readWide = [&](const char* section, const AnsiString& key) {
        return ReadIniWideString(section, key.c_str(), fileName);
    };
    auto readPath = [&](const char* section, const AnsiString& key) {
        return ReadIniPath(section, key.c_str(), fileName);
    };
    // A file without "Crosshairs" was made by a script or a tool, not by the
    // program, which writes every key: the values it holds are read, and
    // those it lacks keep what the caller put in (the window's own), so that
    // the end of the run writes no default over a value of the file.
    const AnsiString crosshairs = read("General", "Crosshairs");
    // A file this program wrote always holds Crosshairs, because WriteSettingsFile writes it as
    // TRUE or FALSE. Its presence lets every has() answer true without parsing the file into a
    // document.
    const bool whole = !crosshairs.empty();
    // Only a file without Crosshairs is parsed, once, to ask which keys it holds.
    const std::shared_ptr<const TIniDocument> document = whole ? nullptr : ReadProfileDocument(fileName);
    auto has = [&](const char* section, const AnsiString& key) {
        const bool held =
            whole || (document && document->Read<char16_t>(AnsiToWide(section), AnsiToWide(key)).has_value());
        // Any key found marks the file as found; for a whole file, the first has() call already
        // does this.
        result.Found = result.Found || held;
        return held;
    };
    // A switch the file holds: "TRUE" sets it, or, `unlessFalse`, anything
    // but "FALSE"; a folder it holds, as long as it is.
    auto takeSwitch = [&](const char* section, const AnsiString& key, bool& value, bool unlessFalse = false) {
        // With unlessFalse, a value such as "yes" turns the switch on; without it, only "TRUE"
        // does, and "yes" turns the switch off.
        if (has(section, key))
            value = unlessFalse ? read(section, key) != "FALSE" : read(section, key) == "TRUE";
    };
    auto takePath = [&](const char* section, const AnsiString& key, WideString& value) {
        if (has(section, key))
            value = readPath(section, key);
    };
    // A file without Crosshairs has no value for it, so the caller's value stays.
    if (whole)
        values.Crosshairs = crosshairs == "TRUE";
    if (has("Communications", "Favourite"))
        values.Favourite = readWide("Communications", "Favourite");
    for (int i = 0; i < 8; ++i)
        takePath("Recent Files", IntToStr(i + 1), values.RecentFiles[size_t(i)]);
    takeSwitch("General", "Grid", values.Grid);
    takeSwitch("General", "Properties", values.Properties);

    TPreferences& p = values.Preferences;
    // Read without has(): an empty or missing value keeps the caller's folder, so the label folder
    // is never set empty from the file.
    const WideString labelDirectory = readPath("Preferences", "Default Label Directory");
    if (!labelDirectory.empty())
        p.DefaultLabelDirectory = labelDirectory;
    takePath("Preferences", "Default Font Directory", p.DefaultFontDirectory);
    takePath("Preferences", "Default Graphics Directory", p.DefaultGraphicsDirectory);
    takePath("Preferences", "Default USB Directory", p.DefaultUsbDirectory);
    takeSwitch("Preferences", "Login On Startup", p.LoginOnStartup);
    takeSwitch("Preferences", "Create Backup Labels", p.CreateBackupLabels);
    takeSwitch("Preferences", "Cursor After Draw", p.AutomaticCursor, true);
    // These three are read without has(): a text that matches no item keeps the current choice
    // through ItemOf's keep.
    p.RulerColour = ItemOf(RulerColourItems, read("Preferences", "Ruler Colour"), p.RulerColour);
    p.GridSize = ItemOf(GridSizeItems, read("Preferences", "Grid Size"), p.GridSize);
    p.RulerFontColour =
        ItemOf(RulerFontColourItems, read("Preferences", "Ruler Font Colour"), p.RulerFontColour);
    takeSwitch("Preferences", "Box Label", p.BoxLabel);
    takeSwitch("Preferences", "Field Borders", p.FieldBorders);
    takeSwitch("Preferences", "Clear Postview", p.ClearPostview, true);

    if (has("General", "Language"))
        values.Language = read("General", "Language");

    // Each bar is read into a copy, so a damaged entry changes nothing. With Height "abc", the bar
    // keeps its place, a problem is listed and ToolbarPlaced stays false. The other numbers are
    // still parsed, but only into the copy.
    for (int bar = 0; bar < ToolbarCount; ++bar) {
        const AnsiString name = ToolbarNames[size_t(bar)];
        TToolbarSettings place = values.Toolbars[size_t(bar)];
        // A bar the file says nothing about stays where the window puts it.
        bool said = !read("ToolBar", name + " Parent").empty();
        for (const char* key : {" Height", " Width", " Left", " Top"})
            said = said || !read("ToolBar", name + key).empty();
        if (!said)
            continue;
        bool valid = true;
        for (auto [key, field] : {std::pair{" Height", &place.Height}, std::pair{" Width", &place.Width},
                                  std::pair{" Left", &place.Left}, std::pair{" Top", &place.Top}}) {
            int number = 0;
            if (TryStrToInt(read("ToolBar", name + key), number))
                *field = number;
            else
                valid = false;
        }
        const AnsiString parent = read("ToolBar", name + " Parent");
        // Parent must be one of the four places; anything else, an empty value included, makes the
        // whole entry invalid.
        if (parent != "TOP" && parent != "LEFT" && parent != "RIGHT" && parent != "FLOATING")
            valid = false;
        if (valid) {
            place.Parent = parent;
            values.Toolbars[size_t(bar)] = place;
            result.ToolbarPlaced[size_t(bar)] = true;
        } else {
            result.Problems.push_back(MessageText(TextToolbarPlaceDamaged, {name}));
        }
    }
    for (int bar = 0; bar < ToolbarCount; ++bar) {
        // A missing value keeps the bar as the window shows it.
        const AnsiString visible = read("ToolBar", AnsiString(ToolbarNames[size_t(bar)]) + " Visible");
        // Any non-empty text other than TRUE hides the bar.
        if (!visible.empty())
            values.Toolbars[size_t(bar)].Visible = visible == "TRUE";
    }
    // Scope traces use unlessFalse. In a file this program wrote, a missing key reads as empty and
    // leaves the trace on.
    for (int i = 0; i < ScopeTraceCount; ++i)
        takeSwitch("Scope", ScopeTraceKeys[size_t(i)], values.ScopeTraces[size_t(i)], true);
    Trace("Read settings file", false);
    return result;
}

bool WriteSettingsFile(const TSettingsValues& values, const char* fileName)
{
    Trace("Write settings", true);
    // Every key in memory first, then the file replaced once, in UTF-8.
    TProfileWriteBatch batch(TProfileFileForm::Unicode);
    // The batch above must exist before the first Put, so that the writes are gathered and the
    // file is replaced once, at Commit.
    TWriter w(fileName);
    w.Put("Communications", "Favourite", values.Favourite);
    w.Put("Communications", "Serial Timeout", values.SerialTimeout);
    w.Put("Communications", "Network Timeout", values.NetworkTimeout);
    for (int i = 0; i < 8; ++i)
        w.Put("Recent Files", IntToStr(i + 1), values.RecentFiles[size_t(i)]);
    w.Put("General", "Language", values.Language);
    // Crosshairs is always written, and that is what makes ReadSettingsFile treat the next read as
    // a whole file.
    w.Put("General", "Crosshairs", Bool(values.Crosshairs));
    w.Put("General", "Grid", Bool(values.Grid));
    w.Put("General", "Properties", Bool(values.Properties));
    const TPreferences& p = values.Preferences;
    w.Put("Preferences", "Default Label Directory", p.DefaultLabelDirectory);
    w.Put("Preferences", "Default Graphics Directory", p.DefaultGraphicsDirectory);
    w.Put("Preferences", "Default USB Directory", p.DefaultUsbDirectory);
    w.Put("Preferences", "Default Font Directory", p.DefaultFontDirectory);
    w.Put("Preferences", "Login On Startup", Bool(p.LoginOnStartup));
    w.Put("Preferences", "Create Backup Labels", Bool(p.CreateBackupLabels));
    w.Put("Preferences", "Cursor After Draw", Bool(p.AutomaticCursor));
    w.Put("Preferences", "Ruler Colour", ItemText(RulerColourItems, p.RulerColour));
    w.Put("Preferences", "Ruler Font Colour", ItemText(RulerFontColourItems, p.RulerFontColour));
    w.Put("Preferences", "Box Label", Bool(p.BoxLabel));
    w.Put("Preferences", "Field Borders", Bool(p.FieldBorders));
    w.Put("Preferences", "Clear Postview", Bool(p.ClearPostview));
    w.Put("Preferences", "Grid Size", ItemText(GridSizeItems, p.GridSize));
    auto name = [](int bar) { return AnsiString(ToolbarNames[size_t(bar)]); };
    for (int bar = 0; bar < ToolbarCount; ++bar)
        w.Put("ToolBar", name(bar) + " Parent", values.Toolbars[size_t(bar)].Parent);
    for (int bar = 0; bar < ToolbarCount; ++bar)
        w.Put("ToolBar", name(bar) + " Visible", Bool(values.Toolbars[size_t(bar)].Visible));
    for (int bar = 0; bar < ToolbarCount; ++bar)
        w.Put("ToolBar", name(bar) + " Height", IntToStr(values.Toolbars[size_t(bar)].Height));
    for (int bar = 0; bar < ToolbarCount; ++bar)
        w.Put("ToolBar", name(bar) + " Width", IntToStr(values.Toolbars[size_t(bar)].Width));
    for (int bar = 0; bar < ToolbarCount; ++bar) {
        w.Put("ToolBar", name(bar) + " Left", IntToStr(values.Toolbars[size_t(bar)].Left));
        w.Put("ToolBar", name(bar) + " Top", IntToStr(values.Toolbars[size_t(bar)].Top));
    }
    for (int i = 0; i < ScopeTraceCount; ++i)
        w.Put("Scope", ScopeTraceKeys[size_t(i)], Bool(values.ScopeTraces[size_t(i)]));
    // Commit is called first, so it runs even when a Put failed. The result is false if either the
    // batch or any single write failed.
    return batch.Commit() && w.Ok;
}
