#pragma once
// TFormAbout: "About Varnimo Software". The program's version and language,
// the maker's contact links, and facts about this computer: user, computer,
// operating system, configuration folder, memory and screen.
#include "widgets/controls/UniForms.h"

#include <cstdint>

class TImage;
class TUniLabel;
class TUniButton;
class TUniGroupBox;

// The program's version string.
inline constexpr const char* ProgramVersion = "0.1";

class TFormAbout : public TUniForm {
    Q_OBJECT
public:
    explicit TFormAbout(TComponent* AOwner);

    TImage* _Image1 = nullptr;
    TUniLabel* LabelCompanyEmail = nullptr;
    TUniLabel* LabelCompanyWebsite = nullptr;
    TUniLabel* _LabelVersionNumber = nullptr;
    TUniLabel* LanguageVersion = nullptr;
    TUniButton* ButtonAboutOK = nullptr;
    TUniGroupBox* GroupBoxMemory = nullptr;
    TUniGroupBox* GroupBoxSystem = nullptr;
    TUniGroupBox* GroupBoxScreen = nullptr;
    TUniLabel *_LabelPFree = nullptr, *_LabelPTotal = nullptr, *_LabelVFree = nullptr,
              *_LabelVTotal = nullptr;
    TUniLabel *_LabelUser = nullptr, *_LabelComputer = nullptr, *_LabelOS = nullptr,
              *_LabelOSVersion = nullptr, *_LabelPatches = nullptr, *_LabelWinDir = nullptr;
    TUniLabel *_LabelScreenWidth = nullptr, *_LabelScreenHeight = nullptr, *_LabelScreenColours = nullptr;

    void FormShow(TObject* Sender);
    void LabelCompanyEmailClick(TObject* Sender);
    void LabelCompanyWebsiteClick(TObject* Sender);
};

// A size in kilobytes as the window shows it: "512 Bytes", "512 KB", "20.00 MB", "20.00 GB".
WideString FormatSize(double kilobytes);

// Memory of this computer in kilobytes, from /proc/meminfo: physical (total,
// available) and virtual (physical and swap together).
struct TMemoryStatus {
    uint64_t TotalPhysical = 0, AvailablePhysical = 0, TotalVirtual = 0, AvailableVirtual = 0;
};
TMemoryStatus ReadMemoryStatus(const char* meminfoPath = "/proc/meminfo");

extern TFormAbout* FormAbout;
