/*
 * Shows one watched printer as a tile that can be dragged by its title across the monitor's
 * background. All tiles share one drag state at file level, so only one tile can be on the move at
 * a time. Each move is kept inside the background by KeepTileInside and marks the monitor as
 * modified. The LED and printer buttons are refused while the monitor runs. The Show methods write
 * straight into the controls, and ShownSelected and ShownLed read those controls back, so the tile
 * keeps no copy of what it shows.
 */
#include "admin/FrameNetworkPrinter.h"

#include "admin/FormFavourites.h"
#include "admin/FormNetwork.h"
#include "admin/NetworkMonitor.h"
#include "admin/PrinterCommands.h"
#include "gauges/GaugeLevelBar.h"
#include "label/LabelFormBase.h"
#include "link/Favourites.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QPointer>

namespace {

// Title colours: sky blue (red 166, green 202, blue 240) with black text, and
// blue with white text for the selected tile.
constexpr TColor TitleColour = TColor(0xF0CAA6);
// Pure blue in 0x00BBGGRR.
constexpr TColor SelectedTitleColour = TColor(0xFF0000);

// What a reading shows before the first poll and without contact.
constexpr const char* NoReading = "-----";

// The one drag of all tiles: the tile, and where its title was pressed.
struct TDrag {
    // QPointer turns null once its tile is destroyed, so a tile that is gone never counts as being
    // dragged.
    QPointer<TFrameNetworkPrinter> Tile;
    // The point in the title where the press began. The title moves along with the tile, so this
    // same point stays under the mouse throughout the drag.
    int OriginX = 0, OriginY = 0;
    bool Dragging = false;
} Drag;

} // namespace

TFrameNetworkPrinter::TFrameNetworkPrinter(TFormNetwork* AMonitor)
    : TUniFrame(AMonitor, "FrameNetworkPrinter"), Monitor(AMonitor)
{
    Bind(_Panel1, "_Panel1");
    Bind(_Label1, "_Label1");
    Bind(_LabelPrinter, "_LabelPrinter");
    Bind(_LabelPrintCount, "_LabelPrintCount");
    Bind(_LabelLabel, "_LabelLabel");
    Bind(_GaugeLevelBar1, "_GaugeLevelBar1");
    Bind(_ToolBar1, "_ToolBar1");
    Bind(_ToolBar2, "_ToolBar2");
    Bind(_ToolButtonPrinter, "_ToolButtonPrinter");
    Bind(_ToolButtonLED, "_ToolButtonLED");
    _ToolBar2->SetImages(Monitor->_ImageListNetwork);
    _ToolBar1->SetImages(Monitor->_ImageListLEDs);
    _Panel1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        _Panel1MouseDown(s, b, shift, x, y);
    };
    _Panel1->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) {
        _Panel1MouseMove(s, shift, x, y);
    };
    _Panel1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        _Panel1MouseUp(s, b, shift, x, y);
    };
    _ToolButtonLED->OnClick = [this](TObject* s) { _ToolButtonLEDClick(s); };
    _ToolButtonPrinter->OnClick = [this](TObject* s) { _ToolButtonPrinterClick(s); };
    ShowLed(LedNoContact);
    ShowSelected(false);
}

TFrameNetworkPrinter::~TFrameNetworkPrinter()
{
    // A tile that goes away during its own drag ends that drag, and it stops being the monitor's
    // selected tile.
    if (Drag.Tile == this)
        EndDrag();
    if (Monitor && Monitor->SelectedTile == this)
        Monitor->SelectedTile = nullptr;
}

// ---------------------------------------------------------------- dragging

bool TFrameNetworkPrinter::Dragging()
{
    // Both are needed: the flag can still be set after the tile has been destroyed.
    return Drag.Dragging && Drag.Tile;
}

void TFrameNetworkPrinter::EndDrag()
{
    Drag.Dragging = false;
    Drag.Tile = nullptr;
}

void TFrameNetworkPrinter::_Panel1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Only the left button starts a drag; the tile is selected and raised above the others before
    // the drag begins.
    if (Button != mbLeft)
        return;
    Drag.OriginX = X;
    Drag.OriginY = Y;
    Monitor->SelectTile(this);
    BringToFront();
    Drag.Tile = this;
    Drag.Dragging = true;
}

void TFrameNetworkPrinter::_Panel1MouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (!Drag.Dragging || Drag.Tile != this)
        return;
    // The button came up where the title did not see it: the drag is over.
    if (!(Shift & ssLeft)) {
        EndDrag();
        return;
    }
    DragTo(X, Y);
}

void TFrameNetworkPrinter::_Panel1MouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Only the tile that began the drag, released with the left button, takes this last step.
    if (Button != mbLeft || !Drag.Dragging || Drag.Tile != this)
        return;
    DragTo(X, Y);
    EndDrag();
}

void TFrameNetworkPrinter::DragTo(int X, int Y)
{
    // Pressed at x=10 with the tile at left 100: when the mouse moves 5 to the right, X is 15 and
    // left becomes 105, which puts the mouse back at x=10 in the title.
    const int left = GetLeft() + X - Drag.OriginX, top = GetTop() + Y - Drag.OriginY;
    const TTilePlace place =
        KeepTileInside(left, top, GetWidth(), GetHeight(), Monitor->_Panel1->GetClientWidth(),
                       Monitor->_Panel1->GetClientHeight());
    // An unchanged place neither moves the tile nor marks the monitor, so a click without a move
    // counts as no change.
    if (place.Left == GetLeft() && place.Top == GetTop())
        return;
    SetBounds(place.Left, place.Top, GetWidth(), GetHeight());
    Monitor->MarkModified();
}

// ---------------------------------------------------------------- buttons

void TFrameNetworkPrinter::_ToolButtonLEDClick(TObject*)
{
    // While the monitor runs, choosing a printer is refused.
    if (Monitor->MonitorRunning()) {
        LabelShowMessage(MessageTexts[TextCannotUseWhileActive]);
        return;
    }
    TFormFavourites* favourites = FavouritesWindow();
    // The dialog opens on the current favourite; cancelling it or choosing nothing leaves the tile
    // as it was.
    if (favourites->ShowModalFor(FavouriteName) != mrOk)
        return;
    const WideString chosen = favourites->SelectedName();
    if (chosen.empty())
        return;
    SetFavourite(chosen);
    Monitor->MarkModified();
}

void TFrameNetworkPrinter::_ToolButtonPrinterClick(TObject*)
{
    if (Monitor->MonitorRunning()) {
        LabelShowMessage(MessageTexts[TextCannotUseWhileActive]);
        return;
    }
    OpenPrinterParameters(FavouriteName);
}

void TFrameNetworkPrinter::UpdatePrinterPicture()
{
    AnsiString printer, timeout, settings, address;
    // A favourite that names no printer type gets the plain hint; otherwise the hint names the
    // type.
    FindFavourite(FavouriteName, printer, timeout, settings, address);
    _ToolButtonPrinter->SetImageIndex(PrinterPictureOf(printer));
    _ToolButtonPrinter->SetHint(printer.empty()
                                    ? MessageText(TextPrinterParametersHint)
                                    : MessageText(TextPrinterParametersOfHint, {ShownText(printer)}));
}

// ---------------------------------------------------------------- showing

void TFrameNetworkPrinter::SetFavourite(const WideString& name)
{
    FavouriteName = name;
    // With no favourite chosen, the title shows "-".
    _Panel1->SetCaption(name.empty() ? WideString(u"-") : ShownText(name));
    UpdatePrinterPicture();
}

void TFrameNetworkPrinter::ShowSelected(bool selected)
{
    _Panel1->SetColor(selected ? SelectedTitleColour : TitleColour);
    _Panel1->GetFont()->SetColor(selected ? clWhite : clBlack);
}

bool TFrameNetworkPrinter::ShownSelected() const
{
    // The selection is read back from the title's colour, which ShowSelected alone sets.
    return _Panel1->GetColor() == SelectedTitleColour;
}

void TFrameNetworkPrinter::ShowLed(TLed led)
{
    // The LED's value is the index of its picture in the LED picture list.
    _ToolButtonLED->SetImageIndex(led);
}

TFrameNetworkPrinter::TLed TFrameNetworkPrinter::ShownLed() const
{
    return TLed(_ToolButtonLED->GetImageIndex());
}

void TFrameNetworkPrinter::ShowFoil(std::optional<int> percent)
{
    if (!percent) {
        _GaugeLevelBar1->SetVisible(false);
        return;
    }
    // The bar takes a new level unseen, so it is drawn with the tile as the
    // window next paints instead of at once on its own.
    if (*percent != _GaugeLevelBar1->GetPosition())
        _GaugeLevelBar1->SetVisible(false);
    _GaugeLevelBar1->SetPosition(*percent);
    // The hint gives the same percentage the bar shows.
    UniControl_SetHint(_GaugeLevelBar1, MessageText(TextFoilLeftHint, {*percent}));
    _GaugeLevelBar1->SetVisible(true);
}

void TFrameNetworkPrinter::ShowReadings(const AnsiString& printerType, const AnsiString& printCount,
                                        const AnsiString& labelTitle)
{
    _LabelPrinter->SetCaption(ShownText(printerType));
    _LabelPrintCount->SetCaption(ShownText(printCount));
    _LabelLabel->SetCaption(ShownText(labelTitle));
}

void TFrameNetworkPrinter::ShowNoContact()
{
    ShowLed(LedNoContact);
    ShowFoil(std::nullopt);
    ShowReadings(NoReading, NoReading, NoReading);
}

void TFrameNetworkPrinter::ShowNumber(int slot)
{
    // Slot 0 shows "1".
    _Label1->SetCaption(AnsiToWide(IntToStr(slot + 1)));
}
