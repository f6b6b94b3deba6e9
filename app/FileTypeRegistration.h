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

// The desktop entry an installed program came with: "varnimo.desktop" in
// "share/applications" beside the "bin" folder of `executable`; empty when
// there is none (a program run from where it was built).
std::string InstalledDesktopEntry(const std::string& executable);

// An installed program (InstalledDesktopEntry) writes nothing for its user:
// its own entry, file type and icon serve, and a per-user entry of the same
// name would hide them. It takes away a per-user entry that names a program
// that is gone, one in a build tree (a folder holding "CMakeCache.txt") or
// itself, so that the installed one shows.
// Any other program installs the icon (as above) and the two files when the
// desktop entry is not there yet or names a program that is gone, and tells
// the desktop's databases (update-mime-database, update-desktop-database,
// xdg-mime) when they are installed. An entry that names another program
// that is there is left alone. False with a reason when a file cannot be
// written (in the current language); the program goes on without the
// association.
bool RegisterFileType(const std::string& executable, const TFileTypePaths& paths, WideString& error);
