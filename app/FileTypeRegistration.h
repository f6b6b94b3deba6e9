#pragma once
// Makes ".VNL" label files open in this program from a file manager: a
// per-user desktop entry and a MIME type for the files, installed the first
// time the program starts (XDG data folder, freedesktop conventions).
#include "platform/rtl/Types.h"

#include <string>

struct TFileTypePaths {
    // $XDG_DATA_HOME, or ~/.local/share.
    std::string DataHome;
    std::string DesktopFile() const { return DataHome + "/applications/varnimo.desktop"; }
    std::string MimeFile() const { return DataHome + "/mime/packages/varnimo-vnl.xml"; }
    // The program's icon in the user's icon theme folder, named by the entry's "Icon=varnimo".
    std::string IconFile() const { return DataHome + "/icons/hicolor/scalable/apps/varnimo.svg"; }
};
TFileTypePaths UserFileTypePaths();

// The desktop entry for the program at `executable` (quoted as the desktop
// entry format asks, the file passed as one argument).
std::string DesktopEntryText(const std::string& executable);
std::string MimeTypeText();

// Puts the program's icon where the desktop entry's "Icon=varnimo" finds it,
// when it is not there yet. False when it cannot be written.
bool InstallDesktopIcon(const TFileTypePaths& paths);

// Installs the icon (as above) and the two files when the desktop entry is
// not there yet, and tells
// the desktop's databases (update-mime-database, update-desktop-database,
// xdg-mime) when they are installed. An entry that exists is left alone,
// whatever program it names. False with a reason when a file cannot be
// written (in the current language); the program goes on without the
// association.
bool RegisterFileType(const std::string& executable, const TFileTypePaths& paths, WideString& error);
