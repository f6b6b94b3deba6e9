#pragma once
// The user's preferences: the values of the preferences window, which the
// settings file keeps between runs and the label code reads where it works.
#include "platform/rtl/Types.h"

#include <array>

struct TPreferences {
    // Folders keep every letter, whatever the code page.
    WideString DefaultLabelDirectory;
    WideString DefaultGraphicsDirectory;
    WideString DefaultUsbDirectory;
    WideString DefaultFontDirectory;
    bool LoginOnStartup = false;
    bool CreateBackupLabels = false;
    // "Automatically select cursor after drawing an object".
    bool AutomaticCursor = true;
    // Items of the ruler colour, ruler font colour and grid size choices.
    int RulerColour = 0;
    int RulerFontColour = 0;
    bool BoxLabel = false;
    bool FieldBorders = false;
    bool ClearPostview = true;
    int GridSize = 1;
};

// The item texts of the three choices, as the settings file stores them.
inline const std::array<const char*, 4> RulerColourItems = {"Cream", "Yellow", "Green", "Blue"};
inline const std::array<const char*, 3> RulerFontColourItems = {"Gray", "Black", "Blue"};
inline const std::array<const char*, 3> GridSizeItems = {"1mm", "2mm", "5mm"};

extern TPreferences Preferences;
