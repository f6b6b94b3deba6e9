#pragma once
// "Varnimo.INI": the working state the program keeps between runs (the
// selected favourite printer, recent files, view switches, preferences,
// language, the places of the tool bars and the diagnostics window's scope
// traces). The main window moves the values between its controls and this
// record; reading and writing the file is done here, key by key. The file is
// written in UTF-8, so that names and folders read back with their letters
// whatever the code page of a later run; a file written before in 8-bit text
// is made UTF-8 at the start (ConvertOwnFiles), from the page of the run that
// wrote it.
#include "label/Preferences.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/Types.h"

#include <array>
#include <vector>

inline constexpr int ToolbarCount = 5;
inline constexpr int ScopeTraceCount = 11;
// The tool bars' names in the file, in their order.
inline const std::array<const char*, ToolbarCount> ToolbarNames = {"Main", "Arrange", "Shapes", "Properties",
                                                                   "ToPrinter"};
// The keys of the scope traces, in their order.
inline const std::array<const char*, ScopeTraceCount> ScopeTraceKeys = {
    "Carriage Encoder", "Foil Encoder",    "Foil Clutch", "Head Down", "Out Solenoid", "In Solenoid",
    "Printing",         "Speed Direction", "Trigger",     "Door",      "Legend"};

struct TToolbarSettings {
    AnsiString Parent = "TOP";
    bool Visible = true;
    int Height = 34, Width = 300, Left = 0, Top = 0;
};

struct TSettingsValues {
    WideString Favourite;
    AnsiString SerialTimeout = "10";
    AnsiString NetworkTimeout = "10";
    std::array<WideString, 8> RecentFiles;
    AnsiString Language = "ENGLISH";
    bool Crosshairs = false;
    bool Grid = true;
    bool Properties = true;
    TPreferences Preferences;
    std::array<TToolbarSettings, ToolbarCount> Toolbars;
    // As the diagnostics window's boxes come: all but the speed direction.
    std::array<bool, ScopeTraceCount> ScopeTraces{true, true,  true, true, true, true,
                                                  true, false, true, true, true};
};

// What ReadSettingsFile found.
struct TSettingsReadResult {
    // False when there is no settings file yet (or one without a value this
    // file keeps): every value keeps what the caller put in. A file without
    // "Crosshairs" (made by a script or a tool) has the values it holds
    // read; those it lacks keep what the caller put in.
    bool Found = false;
    // Values that could not be taken, each with what was used instead. A
    // file that cannot be read at all gives one entry and no values.
    std::vector<WideString> Problems;
    // Which tool bars had their place in the file.
    std::array<bool, ToolbarCount> ToolbarPlaced{};
};

// The settings file's name as the profile calls take it (in the configuration folder).
inline constexpr const char* SettingsFileName = "Varnimo.INI";

// The page an earlier version ran in, in which it wrote the program's own
// files, and how the start knows it.
struct TOlderFilesPage {
    enum class TSource {
        Settings,    // the language the settings file names
        Environment, // VARNIMO_CODEPAGE, which the earlier version ran in too
        Desktop,     // no settings name one: the desktop's language
    };
    UINT CodePage = 1252;
    TSource Source = TSource::Settings;
    // The language whose page it is (for the desktop's, to say which).
    AnsiString Language = "ENGLISH";
};

// What the first reading of the program's own files (the settings, the
// favourites, the users and the network monitor's set-up) converted and
// found it could not take, for the main window to say once it shows.
extern TOwnFilesConversion OwnFilesConversion;
extern TOlderFilesPage OwnFilesPage;
// Brings the program's own files an earlier version wrote (8-bit text in
// `page`, or in the page of a conversion an earlier start began) to UTF-8,
// all together, before anything reads them; each keeps its old bytes in a
// copy beside it. A file without the byte-order mark is such a file,
// whatever its bytes; what cannot be taken is listed.
void ConvertOwnFiles(const TOlderFilesPage& page);
// The texts that say what ConvertOwnFiles did, in the current language, a
// line each, for one message: the page the files were converted from, then
// each file and the copy of its old contents; which page was taken where
// the settings named none; each file it could not take (the settings
// file's own reading problems left to ReadSettingsFile, which says them).
std::vector<WideString> OwnFileProblemTexts();

TSettingsReadResult ReadSettingsFile(TSettingsValues& values, const char* fileName = SettingsFileName);
// False when a value could not be written.
bool WriteSettingsFile(const TSettingsValues& values, const char* fileName = SettingsFileName);
// A path as ReadSettings reads it: whole, however long; "" when missing.
WideString ReadIniPath(const char* section, const char* key, const char* fileName);
// A value as ReadSettings reads it: at most 498 characters, "" when missing.
WideString ReadIniWideString(const char* section, const char* key, const char* fileName);
// The same in the code page, for values of the program's own words (the
// language, switches, numbers).
AnsiString ReadIniString(const char* section, const char* key, const char* fileName);
