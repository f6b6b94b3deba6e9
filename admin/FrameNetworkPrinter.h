#pragma once
// TFrameNetworkPrinter: one watched printer on the network monitor's
// background: a title bar with the favourite's name (drag the tile by it), the
// tile's number, a picture of the printer kind (it opens the printer's
// parameters), an LED button (it picks the printer) and the type, print
// count, label and foil level of the last poll.
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <optional>

class TUniPanel;
class TUniLabel;
class TUniToolBar;
class TUniToolButton;
class TGaugeLevelBar;
class TFormNetwork;

class TFrameNetworkPrinter : public TUniFrame {
    Q_OBJECT
public:
    // The monitor that owns the tile; the tile is placed on its background.
    explicit TFrameNetworkPrinter(TFormNetwork* AMonitor);
    ~TFrameNetworkPrinter() override;

    // The pictures of the LED button, in the monitor's LED picture list.
    enum TLed { LedGood = 0, LedError = 1, LedNoContact = 2, LedUnknown = 3 };

    TUniPanel* _Panel1 = nullptr;
    TUniLabel* _Label1 = nullptr;
    TUniLabel* _LabelPrinter = nullptr;
    TUniLabel* _LabelPrintCount = nullptr;
    TUniLabel* _LabelLabel = nullptr;
    TGaugeLevelBar* _GaugeLevelBar1 = nullptr;
    TUniToolBar* _ToolBar1 = nullptr;
    TUniToolBar* _ToolBar2 = nullptr;
    TUniToolButton* _ToolButtonPrinter = nullptr;
    TUniToolButton* _ToolButtonLED = nullptr;

    // The favourite printer the tile watches; empty until one is chosen.
    WideString FavouriteName;
    TFormNetwork* Monitor;

    void _Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void _Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void _Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void _ToolButtonLEDClick(TObject* Sender);
    void _ToolButtonPrinterClick(TObject* Sender);
    // The printer picture of the favourite's printer type.
    void UpdatePrinterPicture();

    // The favourite's name on the title and the picture of its kind.
    void SetFavourite(const WideString& name);
    // The title's colours: blue with white text when selected, else sky blue
    // with black text.
    void ShowSelected(bool selected);
    bool ShownSelected() const;
    void ShowLed(TLed led);
    TLed ShownLed() const;
    // Foil left in percent; an unknown share hides the bar.
    void ShowFoil(std::optional<int> percent);
    void ShowReadings(const AnsiString& printerType, const AnsiString& printCount,
                      const AnsiString& labelTitle);
    // The tile's number (slot + 1).
    void ShowNumber(int slot);
    // No contact: the LED says so, and the readings of an earlier poll give
    // way to the tile's blanks.
    void ShowNoContact();

    // Whether a tile is being dragged by its title now, and ending that drag
    // where it stands (the mouse was let go elsewhere, the window went).
    static bool Dragging();
    static void EndDrag();

private:
    // Moves the tile by the mouse's offset from where its title was pressed,
    // kept inside the monitor's background.
    void DragTo(int X, int Y);
};
