#pragma once
// What a simulated printer knows and how it answers one request body: its
// settings, clock, labels and multi-labels, fonts, users and security, and
// the picture of its current label.
#include "tools/printer-sim/Label.h"
#include "tools/printer-sim/Service.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace printersim {

struct TUser {
    uint32_t NameCrc = 0;
    uint32_t PasswordCrc = 0;
    int Access = 1; // 1 operator, 2 manager
};

struct TFont {
    std::string Name;
    size_t Size = 0;
};

struct TPrinterConfig {
    int ModelClass = 1;
    std::string PrinterType;   // READ_PRINTER_TYPE; empty: the model class's own name
    std::string PrintheadType; // READ_PRINTHEAD_TYPE, "0" foil or "1" ink; empty: "0"
    std::string Password;      // READ_PASSWORD; empty: "zelt"
    double DotsPerMm = 12;
    // The code page its internal fonts read label text in (932, 1251 ...);
    // 0 reads each byte as the character of the same number.
    unsigned CodePage = 0;
    std::vector<TUser> Users;
    std::function<int64_t()> Now; // seconds since the epoch; the system clock when empty
};

// The name a model class's printer reports when none is given.
std::string DefaultPrinterType(int modelClass);

class TPrinter {
public:
    explicit TPrinter(TPrinterConfig config);

    struct TAnswer {
        std::string Body;  // the reply body; empty: the acknowledgement
        bool Reply = true; // false: the printer stays silent
    };

    // Carries out one request body and gives what the printer answers.
    TAnswer Execute(std::string_view body);

    // The reply to a request that has nothing to say: ESC "ZOK" for classes
    // 0, 2 and 3, an empty body for class 1.
    std::string Acknowledgement() const;

    // What READ_<name> answers (without the "READ_<name>=" in front), or
    // nothing for a name the printer does not know.
    std::optional<std::string> Value(std::string_view name) const;

    // Control from outside the protocol: sets any value READ_ answers, even
    // those the printer works out itself (LED_STATUS, FOIL_LEFT, ...), which
    // then stay fixed until Unset. False for a name the printer does not know.
    bool Set(std::string_view name, std::string_view value);
    void Unset(std::string_view name);

    // key=value pairs describing everything the printer holds.
    std::vector<std::pair<std::string, std::string>> State() const;

    int ModelClass() const { return Config.ModelClass; }
    int AccessLevel() const { return Access; }
    const TLabel* CurrentLabel() const;
    const std::vector<TLabel>& Labels() const { return StoredLabels; }
    const std::vector<TFont>& Fonts() const { return FontList; }
    const std::vector<TUser>& Users() const { return Config.Users; }

private:
    struct TRun;
    // The service commands act on labels and settings.
    friend class TService;

    void Command(std::string_view word, TScriptCursor& cursor, TRun& run);
    void ReadCommand(std::string_view word, TScriptCursor& cursor, TRun& run);
    void SetCommand(std::string_view word, TScriptCursor& cursor, TRun& run);
    void SetClock(std::string_view word, TScriptCursor& cursor, TRun& run);
    void Login(TScriptCursor& cursor, TRun& run);
    void SetUser(TScriptCursor& cursor, TRun& run);
    void RequestPrint(TRun& run);
    TAnswer FontDownload(TScriptCursor& cursor);
    void StoreLabels(TRun& run);
    int NeededAccess(std::string_view word) const;

    int64_t PrinterTime() const;
    long Number(const std::string& name) const;
    std::string Derived(const std::string& name) const;

    TPrinterConfig Config;
    std::map<std::string, std::string, std::less<>> Values;
    std::map<std::string, std::string, std::less<>> Overrides;
    int64_t ClockOffset = 0;
    double FoilUsedMm = 0;
    int Access = 0;
    std::vector<TLabel> StoredLabels;
    int Current = -1;                    // index into StoredLabels
    std::vector<std::string> MultiLabel; // titles of the multi-label in use, in order
    size_t MultiPosition = 0;
    std::vector<TFont> FontList;
    TService Service;
};

} // namespace printersim
