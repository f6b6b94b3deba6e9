#pragma once
// The pictures of the tool bars and the program's own icon. Every tool
// button shows a picture: a standard action (new, open, copy, zoom...) takes
// the desktop icon theme's picture of its freedesktop name, with ours as the
// fallback; the label tools and printer tools have ours. Ours are SVG files
// in the resources (":/icons/<name>.svg"), drawn at whatever size and scale
// they are shown, and kept drawn in the user's cache (PictureCache.h).
#include "platform/rtl/Types.h"

#include <QIcon>

class TComponent;
class TImageList;
class TToolBar;

// Our picture of a name (":/icons/<name>.svg"); null when there is none.
QIcon OwnIcon(const AnsiString& name);
// The icon theme's picture of a freedesktop name, else ours of `fallback`.
QIcon ThemeIcon(const AnsiString& freedesktopName, const AnsiString& fallback);

struct TToolButtonIcon {
    AnsiString ThemeName; // a freedesktop name, or empty for ours alone
    AnsiString OwnName;   // the name of our picture
};
// The picture of a tool button by its name (ToolButtonPrint,
// ToolButtonFillCircle, ...). A button the table does not know is matched
// by the role its name holds (Parameters, Network, Font...), else it gets
// the generic tool picture.
TToolButtonIcon ToolButtonIconOf(const AnsiString& buttonName);

// Gives the bar an image list of its buttons' pictures (owned by the bar) and
// shows pictures instead of captions; the captions stay as the buttons'
// names for hints and the language files.
void ShowToolbarIcons(TToolBar* bar);

// The main window's small image list as the language menus use it: at each
// language's image index our globe with the language's two letters, nothing
// at the others. Owned by `owner`.
TImageList* LanguageMenuImages(TComponent* owner);

// The program's own icon (":/icons/varnimo.svg").
QIcon ProgramIcon();
// Makes it the icon of every window of the program, label windows included.
void InstallProgramIcon();
