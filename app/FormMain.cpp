/*
 * Runs the main window: the menus, the tool bars, the status bar, and the label windows it holds
 * as MDI children. The constructor binds layout components by name and wires every menu item and
 * tool button, often several names to one handler. It also registers the window as label host,
 * object-dialog provider and printer-link display; the destructor withdraws each registration only
 * while it is still this window's. FormCreate sets up the process-wide hooks, and the first
 * FormShow runs the startup steps, whose failures are gathered in StartupProblems and shown
 * together in one box. New, Open, Save and Save As keep Documents (open names and recent files)
 * and ActiveLabel in step. Settings are read at the first showing and written on exit, once every
 * label has agreed to close.
 */
#include "app/FormMain.h"

#include "admin/FormCommunications.h"
#include "admin/FormNetwork.h"
#include "admin/PictureFiles.h"
#include "admin/PrinterTools.h"
#include "app/ArrangeCommands.h"
#include "app/DialogBridge.h"
#include "app/EditCommands.h"
#include "app/FileTypeRegistration.h"
#include "app/FormAbout.h"
#include "app/LabelTextCalls.h"
#include "app/ToolbarIcons.h"
#include "app/ToolbarPlacement.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/ObjectDialogs.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/FormLEDHelp.h"
#include "gauges/GaugeNum.h"
#include "label/Autocodes.h"
#include "label/FormDither.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/LabelScriptReader.h"
#include "label/MainWindowServices.h"
#include "label/ObjectDialogs.h"
#include "label/Preferences.h"
#include "label/PrinterDotsPerMm.h"
#include "link/Favourites.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LabelDateNames.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/comctrls/CoolBar.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/gui/graphics/JpegImage.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/DropFiles.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/SystemTexts.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/core/WideSysUtils.h"
#include "widgets/dialogs/UniOpenDialog.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>

TFormMain* FormMain = nullptr;
// -1 until a tool button is pressed; ToolButtonCircleClick then stores the button's tag here.
int32_t CurrentTool = -1;
// The width given to new objects and dropped pictures. The line-width items change it, and
// FormCreate sets it again at start.
float DefaultLineWidth = 0.5f;
// 1 while an exit is under way. A cancelled question, a failed save or ClearClosingFlag sets it
// back to 0, and FormCloseQuery lets the window close only at 1.
uint8_t ClosingFlag = 0;

namespace {

// Hints stay up this long.
constexpr int HintHideMs = 5000;
// The status bar's panels: the printer's name, its connection, the pointer's
// place, the progress of an exchange and the last message; and the room a
// panel keeps around its text.
constexpr int StatusPanelPrinter = 0, StatusPanelConnection = 1, StatusPanelPointer = 2,
              StatusPanelProgress = 3, StatusPanelMessage = 4;
// Added to a panel's measured text width, so the text does not touch the panel's edges.
constexpr int StatusPanelPadding = 10;
// The longest pointer read-out: the widest label at the smallest zoom.
// Where dropped pictures land, and how far each next one moves.
constexpr float DropStartMm = 2.0f;
// For example, three dropped pictures land at (2, 2), (5, 5) and (8, 8) mm.
constexpr float DropStepMm = 3.0f;

bool IsPictureFile(const WideString& fileName)
{
    // The extension is compared in lower case, so ".JPG" and ".Bmp" are taken too. Other kinds,
    // such as PNG, are skipped without a message.
    const WideString extension = LowerExtension(fileName);
    return extension == u".jpg" || extension == u".bmp" || extension == u".jpeg";
}

// A name chosen in a file dialog is taken as it is, in any letters; only a
// control character (a line break) is refused: it would break the lines of
// the label text and of the settings file that name the file.
bool LabelFileNameOf(const WideString& chosen, WideString& fileName)
{
    // Every code below 0x20 is refused, including a tab, as is DEL (0x7F).
    if (std::none_of(chosen.begin(), chosen.end(), [](WideChar c) { return c < 0x20 || c == 0x7F; })) {
        fileName = chosen;
        return true;
    }
    LabelShowWarning(MessageText(TextBadLabelFileName, {ShownText(chosen)}));
    return false;
}

// The owner, once the classes the main window's layout names are known.
TComponent* WithProgramClasses(TComponent* owner)
{
    // This runs in the base class's argument list, so the dialog classes are registered before
    // TMainFormBase builds the layout that names them; a statement in the constructor body would
    // come too late.
    RegisterUniDialogs();
    return owner;
}

} // namespace

TFormMain::TFormMain(TComponent* AOwner) : TMainFormBase(WithProgramClasses(AOwner), "FormMain")
{
    // Each name must be in the "FormMain" layout, and these pointers are used without null checks
    // later on.
    Bind(_CoolBarTop, "_CoolBarTop");
    Bind(_CoolBarLeft, "_CoolBarLeft");
    Bind(_CoolBarRight, "_CoolBarRight");
    Bind(_ToolBarMain, "_ToolBarMain");
    Bind(_ToolBarToPrinter, "_ToolBarToPrinter");
    Bind(_ToolBarArrange, "_ToolBarArrange");
    Bind(_ToolBarShapes, "_ToolBarShapes");
    Bind(_ToolBarObjectProperties, "_ToolBarObjectProperties");
    Bind(_StatusBarMainPageStatus, "_StatusBarMainPageStatus");
    Bind(_MemoDebug, "_MemoDebug");
    Bind(_PanelDebug, "_PanelDebug");
    Bind(_OpenDialog1, "_OpenDialog1");
    Bind(_SaveDialog1, "_SaveDialog1");
    Bind(_OpenPictureDialog1, "_OpenPictureDialog1");
    Bind(_Timer1, "_Timer1");
    Bind(_PopupMenu2, "_PopupMenu2");
    Bind(Grid1, "Grid1");
    Bind(Crosshairs1, "Crosshairs1");
    Bind(ObjectProperties1, "ObjectProperties1");
    Bind(ShapesToolbar2, "ShapesToolbar2");
    Bind(ArrangeToolbar1, "ArrangeToolbar1");
    Bind(Printertoolbar1, "Printertoolbar1");
    Bind(ToolButtonCursor, "ToolButtonCursor");
    Bind(_GaugeNum1, "_GaugeNum1");

    // OnCreate runs before the first OnShow, and FormShow depends on the progress bar and the stop
    // button that FormCreate makes.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnResize = [this](TObject* s) { FormResize(s); };
    _Timer1->OnTimer = [this](TObject* s) { _Timer1Timer(s); };

    // Documents.
    for (const char* name : {"New1", "ToolButtonNew"})
        OnClick(name, [this](TObject* s) { ToolButtonNewClick(s); });
    // The recent-file items share Open's handler; OpenLabelFile recognises them by the sender's
    // name and then opens the listed file instead of showing the dialog.
    for (const char* name : {"Open1", "ToolButtonOpen", "_Recent1", "_Recent2", "_Recent3", "_Recent4",
                             "_Recent5", "_Recent6", "_Recent7", "_Recent8"})
        OnClick(name, [this](TObject* s) { ToolButtonOpenClick(s); });
    for (const char* name : {"Save1", "ToolButtonSave"})
        OnClick(name, [this](TObject* s) { ToolButtonSaveClick(s); });
    for (const char* name : {"SaveAs1", "ToolButtonSaveAs"})
        OnClick(name, [this](TObject* s) { ToolButtonSaveAsClick(s); });
    OnClick("CloseLabel1", [this](TObject* s) { Close1Click(s); });
    for (const char* name : {"NextLabel1", "NextLabel2"})
        OnClick(name, [this](TObject* s) { NextLabel1Click(s); });
    OnClick("Exit1", [this](TObject* s) { Exit1Click(s); });
    for (const char* name : {"Cascade1", "Cascade2"})
        OnClick(name, [this](TObject*) { Cascade(); });
    for (const char* name : {"TileHorizontally1", "TileHorizontally2"})
        OnClick(name, [this](TObject*) {
            // The tile direction must be set before Tile, which arranges the label windows by it.
            SetTileMode(tbHorizontal);
            Tile();
        });
    for (const char* name : {"TileVertically1", "TileVertically2"})
        OnClick(name, [this](TObject*) {
            SetTileMode(tbVertical);
            Tile();
        });

    // Drawing tools: the buttons carry the object type in their tag; the
    // menu items click their button.
    for (const char* name :
         {"ToolButtonCursor", "ToolButtonText", "ToolButtonBarcode", "ToolButtonGraphic", "ToolButtonCircle",
          "ToolButtonRectangle", "ToolButtonRounded", "ToolButtonFillCircle", "ToolButtonFillRectangle",
          "ToolButtonFillRounded", "ToolButtonHVLine"})
        OnClick(name, [this](TObject* s) { ToolButtonCircleClick(s); });
    // Each menu item is paired with its tool button, so a menu choice presses the same button and
    // sets the same tool.
    const std::pair<const char*, const char*> toolItems[] = {
        {"Cursor1", "ToolButtonCursor"},
        {"Text1", "ToolButtonText"},
        {"Barcodes1", "ToolButtonBarcode"},
        {"Graphics1", "ToolButtonGraphic"},
        {"Circle1", "ToolButtonCircle"},
        {"Rectangle1", "ToolButtonRectangle"},
        {"RoundedRectangle1", "ToolButtonRounded"},
        {"FilledCircle1", "ToolButtonFillCircle"},
        {"FilledRectangle1", "ToolButtonFillRectangle"},
        {"FilledRoundedRectangle1", "ToolButtonFillRounded"},
        {"HorizontalVerticalLine1", "ToolButtonHVLine"}};
    for (auto [item, button] : toolItems) {
        // The button is looked up once, here. If it is missing, the handler receives null, and
        // ToolButtonCircleClick then does nothing.
        TToolButton* target = Button(button);
        OnClick(item, [this, target](TObject*) { ToolButtonCircleClick(target); });
    }

    // Editing.
    for (const char* name : {"Delete1", "ToolButtonDelete", "Delete2"})
        OnClick(name, [this](TObject* s) { ToolButtonDeleteClick(s); });
    for (const char* name : {"Copy2", "ToolButtonCopy", "Copy1"})
        OnClick(name, [this](TObject* s) { ToolButtonCopyClick(s); });
    for (const char* name : {"Cut1", "ToolButtonCut", "CutObject2"})
        OnClick(name, [this](TObject* s) { ToolButtonCutClick(s); });
    for (const char* name : {"Paste1", "ToolButtonPaste"})
        OnClick(name, [this](TObject* s) { ToolButtonPasteClick(s); });
    for (const char* name : {"Lockobject1", "ToolButtonLock", "Lock1"})
        OnClick(name, [](TObject*) {
            // Like the other editing lambdas, this does nothing while no label window is active.
            if (ActiveLabel)
                LockObjects(ActiveLabel, true);
        });
    for (const char* name : {"UnLockobject1", "ToolButtonUnlock", "Unlockobject2"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                LockObjects(ActiveLabel, false);
        });
    OnClick("LockAll1", [](TObject*) {
        if (ActiveLabel)
            LockAllObjects(ActiveLabel, true);
    });
    OnClick("UnLockAll1", [](TObject*) {
        if (ActiveLabel)
            LockAllObjects(ActiveLabel, false);
    });
    for (const char* name : {"SelectAll1", "ToolButtonSelectAll"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                SelectAllObjects(ActiveLabel);
        });
    for (const char* name : {"Group1", "ToolButtonGroup"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                GroupObjects(ActiveLabel);
        });
    for (const char* name : {"Ungroup1", "ToolButtonUnGroup"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                UngroupObjects(ActiveLabel);
        });
    OnClick("Text2", [this](TObject* s) { Text2Click(s); });
    OnClick("Barcode1", [this](TObject* s) { Barcode1Click(s); });
    for (const char* name : {"Size1", "SizePosition1", "ToolButtonSize"})
        OnClick(name, [this](TObject* s) { Size1Click(s); });
    OnClick("Graphic", [](TObject*) {
        if (ActiveLabel)
            GraphicToPictureSize(ActiveLabel);
    });
    for (const char* name : {"Labeldata1", "ToolButtonLabelData"})
        OnClick(name, [this](TObject* s) { Nonvisualdata1Click(s); });

    // Arrangement.
    for (const char* name : {"AlignLeft1", "AlignRight1", "AlignTop1", "AlignBottom1", "AlignCentreVertical1",
                             "AlignCentreHorizontal1", "Alignleft2", "Alignright2", "Aligntop2",
                             "Alignbottom2", "Centrevertically2", "Centrehorizontally2"})
        OnClick(name, [this](TObject* s) { ToolButtonAlignLeftClick(s); });
    for (const char* name : {"SpaceHorizontally1", "SpaceHorizontally2"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                SpaceEqually(ActiveLabel, false);
        });
    for (const char* name : {"SpaceVertically1", "SpaceVertically2"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                SpaceEqually(ActiveLabel, true);
        });
    // The second value is the number of quarter turns: 1, 2 and 3 for the 90, 180 and 270 items.
    const std::pair<const char*, int> rotations[] = {{"Rotate901", 1},  {"Rotate902", 1},  {"Rotate1801", 2},
                                                     {"Rotate1802", 2}, {"Rotate2701", 3}, {"Rotate2702", 3}};
    for (auto [name, turns] : rotations)
        OnClick(name, [turns = turns](TObject*) {
            if (ActiveLabel)
                RotateObjects(ActiveLabel, turns);
        });
    for (const char* name :
         {"LeftofLabel1", "RightofLabel1", "TopofLabel1", "BottomofLabel1", "CenterHorizontallyonLabel1",
          "CenterVerticallyonLabel1", "Aligntoleftoflabel1", "Aligntorightoflabel1", "Aligntotopoflabel1",
          "Aligntobottomoflabel1", "Horizontallyaligninlabel1", "Verticallyaligninlabel1"})
        OnClick(name, [this](TObject* s) { LeftofLabel1Click(s); });
    for (const char* name : {"BringtoFront1", "BringtoFront2"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                BringCurrentToFront(ActiveLabel);
        });
    for (const char* name : {"SendtoBack1", "SendtoBack2", "MovetoBack1"})
        OnClick(name, [](TObject*) {
            if (ActiveLabel)
                SendCurrentToBack(ActiveLabel);
        });
    for (const char* name : {"ZoomIn1", "ToolButtonZoomIn"})
        OnClick(name, [this](TObject* s) { ToolButtonZoomInClick(s); });
    for (const char* name : {"ZoomOut1", "ToolButtonZoomOut"})
        OnClick(name, [this](TObject* s) { ToolButtonZoomOutClick(s); });
    for (const char* name : {"_N1Pixel1", "_LineWidth2", "_LineWidth3", "_LineWidth4", "_LineWidth5",
                             "_LineWidth6", "_LineWidth7", "_LineWidth8", "_LineWidth9", "_LineWidth10"})
        OnClick(name, [this](TObject* s) { _N1Pixel1Click(s); });
    // The label reads GridOn and CrosshairsOn as it paints, so a repaint is all that a change of
    // these checks needs.
    for (TMenuItem* item : {Grid1, Crosshairs1})
        item->OnClick = [this](TObject*) { RepaintActiveLabel(); };

    // View menu and tool bars.
    ShapesToolbar2->OnClick = [this](TObject*) { _ToolBarShapes->SetVisible(ShapesToolbar2->GetChecked()); };
    ArrangeToolbar1->OnClick = [this](TObject*) {
        _ToolBarArrange->SetVisible(ArrangeToolbar1->GetChecked());
    };
    ObjectProperties1->OnClick = [this](TObject*) {
        _ToolBarObjectProperties->SetVisible(ObjectProperties1->GetChecked());
    };
    Printertoolbar1->OnClick = [this](TObject*) {
        _ToolBarToPrinter->SetVisible(Printertoolbar1->GetChecked());
        // The printer bar gets the top-bar height each time the menu item toggles it, whatever
        // height it had before.
        _ToolBarToPrinter->SetHeight(TopBarHeight);
    };
    for (TToolBar* bar :
         {_ToolBarMain, _ToolBarToPrinter, _ToolBarArrange, _ToolBarShapes, _ToolBarObjectProperties})
        bar->OnEndDock = [this](TObject* s, TObject* target, int x, int y) {
            _ToolBarMainEndDock(s, target, x, y);
        };
    for (const char* name : {"ToolButtonLanguage", "ToolButtonAlign", "ToolButtonArrange", "ToolButtonRotate",
                             "ToolButtonWindows", "ToolButtonLineWidth"})
        OnClick(name, [](TObject* s) {
            // These buttons only open their drop-down menu; the sender is checked, so a non-button
            // sender is ignored.
            if (auto* button = dynamic_cast<TToolButton*>(s))
                button->CheckMenuDropdown();
        });

    // Printer commands.
    for (const char* name : {"ToolButtonCommunication", "Communications1"})
        OnClick(name, [](TObject*) { FavouritesDialog(); });
    for (const char* name : {"ToolButtonParameters", "PrinterParameters1"})
        OnClick(name, [](TObject*) { PrinterParametersDialog(); });
    for (const char* name : {"ToolButtonPrint", "Print1"})
        OnClick(name, [](TObject*) { PrintActiveLabel(); });
    OnClick("PrinttoWindowsprinter1", [](TObject*) { PrintActiveLabelToSystemPrinter(); });
    OnClick("ToolButtonSecurity", [](TObject*) { SecurityLoginLogout(); });
    for (const char* name : {"ToolButtonPostview", "Postview1"})
        OnClick(name, [](TObject*) { ShowPostview(); });
    OnClick("FontManagement1", [](TObject*) { ShowFontManagement(); });
    for (const char* name : {"ToolButtonUser", "UserManager1"})
        OnClick(name, [](TObject*) { ShowUserManager(); });
    OnClick("ToolButtonSendFiles", [](TObject*) { ShowSendFiles(); });
    OnClick("MultiLabel1", [](TObject*) { ShowMultiLabel(); });
    OnClick("ToolButtonNetwork", [](TObject*) { ShowNetworkMonitor(); });

    // Languages: both items of a language choose it.
    for (const TLanguage& entry : Languages)
        for (const char* name : {entry.MainItem, entry.PopupItem})
            OnClick(name, [this, language = AnsiString(entry.Key)](TObject*) { LanguageClick(language); });
    OnClick("Help2", [this](TObject* s) { Help2Click(s); });
    OnClick("ToolButtonDeveloper", [this](TObject* s) { ToolButtonDeveloperClick(s); });

    // Windows that only show.
    for (const char* name : {"AboutVarnimo1", "ToolButtonAbout"})
        OnClick(name, [this](TObject*) {
            TTraceScope trace("About");
            // OnDemand supplies the window the first time it is asked for; after it closes, the
            // label is repainted.
            OnDemand(FormAbout)->ShowModal();
            RepaintActiveLabel();
        });
    for (const char* name : {"ToolButtonDiagnostics", "Diagnostics1"})
        OnClick(name, [this](TObject*) {
            TTraceScope trace("Diagnostics");
            // Diagnostics open only once a printer is selected, since CheckPrinterSelected must
            // pass first.
            if (PrinterLink.CheckPrinterSelected())
                OnDemand(FormDiagnostics)->ShowModal();
            RepaintActiveLabel();
        });
    for (const char* name : {"LEDs1"})
        OnClick(name, [this](TObject*) {
            // OnDemand leaves FormLEDHelp set, which the next line relies on. The LED timer is
            // started before the modal loop, so the lights change while the window shows.
            OnDemand(FormLEDHelp)->_TimerLED->SetEnabled(true);
            FormLEDHelp->ShowModal();
            RepaintActiveLabel();
        });
    OnClick("Preferences1", [this](TObject*) {
        // "Show label load debug window" acts on this window's debug panel at once.
        OnDemand(FormPreferences)->ShowDebugPanel = [this](bool visible) {
            _PanelDebug->SetVisible(visible);
        };
        DialogBridge.EditPreferences();
        // Field borders, the grid and the rulers may have changed: every
        // object of every open label is drawn again, so that a border switched
        // off leaves nothing behind.
        for (int i = 0; i < MDIChildCount(); ++i)
            if (auto* label = qobject_cast<TFormLabel*>(MDIChildren(i)))
                ResizeLabel(label);
        RepaintActiveLabel();
    });
    // The clear button is optional: if the layout has no such button, this step is skipped.
    if (auto* clear = qobject_cast<TButton*>(FindComponent("_ButtonClearDebug")))
        clear->OnClick = [this](TObject*) { _MemoDebug->Clear(); };
    _StatusBarMainPageStatus->OnDrawPanel = [this](TCustomStatusBar*, TStatusPanel* panel,
                                                   const TRect& rect) {
        // The progress bar follows its panel each time the status bar draws that panel.
        if (panel->GetIndex() == StatusPanelProgress)
            PlaceProgressBar(rect);
    };

    // The pointer read-out has room for its widest text from the start.
    FitPointerPanel();

    // Pictures on every tool button, and the program's own icon on its windows.
    for (TToolBar* bar :
         {_ToolBarMain, _ToolBarArrange, _ToolBarShapes, _ToolBarObjectProperties, _ToolBarToPrinter})
        ShowToolbarIcons(bar);
    // The program's own icon is put on its windows here, after the tool buttons get their
    // pictures.
    InstallProgramIcon();
    // The language items show the pictures of their image indexes, in the
    // menu and in the tool bar's pop-up alike.
    if (auto* popup = qobject_cast<TPopupMenu*>(FindComponent("_PopupMenu1"))) {
        // One image list serves both the pop-up and the main Language menu, so the flags match in
        // both places.
        TImageList* languageImages = LanguageMenuImages(popup);
        popup->SetImages(languageImages);
        if (TMenuItem* menu = Item("Language1"))
            menu->SetSubMenuImages(languageImages);
    }
    for (const TLanguage& entry : Languages)
        for (const char* name : {entry.MainItem, entry.PopupItem})
            if (TMenuItem* item = Item(name))
                item->SetImageIndex(entry.ImageIndex);

    // From here on, label windows, object dialogs and the printer link call back into this window.
    // The earlier display is kept so the destructor can put it back.
    SetLabelHost(this);
    SetObjectDialogs(&DialogBridge);
    RedrawActiveLabel = [this] { RepaintActiveLabel(); };
    PreviousLinkDisplay = PrinterLink.Display;
    PrinterLink.Display = this;
    // This makes the system send WM_DROPFILES, which Dispatch turns into DropFiles.
    DragAcceptFiles(Handle(), TRUE);
    _GaugeNum1->SetShowHint(true);
    // This marks the current language's items and sets the texts that depend on it, before any
    // settings are read.
    ShowCurrentLanguage();
}

TFormMain::~TFormMain()
{
    // Each hook is withdrawn only while it still points here, so a window that has since taken a
    // hook over is left as it is.
    if (LabelHost() == this)
        SetLabelHost(nullptr);
    if (ObjectDialogs() == &DialogBridge)
        SetObjectDialogs(nullptr);
    if (PrinterLink.Display == this)
        PrinterLink.Display = PreviousLinkDisplay;
    if (PrinterCommandHost() == this)
        SetPrinterCommandHost(nullptr);
    if (FormPreferences)
        FormPreferences->ShowDebugPanel = nullptr;
    // The global pointer and the redraw hook are cleared only by the window that owns them.
    // Setting MainComponentCount to -1 stops it from counting this window's components.
    if (FormMain == this) {
        FormMain = nullptr;
        RedrawActiveLabel = nullptr;
        ::MainComponentCount = -1;
    }
}

TMenuItem* TFormMain::Item(const char* name)
{
    // Null when no component has the name or the component is not a menu item; many callers check
    // for this.
    return qobject_cast<TMenuItem*>(FindComponent(name));
}

TToolButton* TFormMain::Button(const char* name)
{
    return qobject_cast<TToolButton*>(FindComponent(name));
}

void TFormMain::OnClick(const char* name, std::function<void(TObject*)> handler)
{
    // A menu item and a control keep their click handlers in different places, so the type decides
    // which one is set.
    TComponent* component = FindComponent(name);
    if (auto* item = qobject_cast<TMenuItem*>(component))
        item->OnClick = std::move(handler);
    else if (auto* control = qobject_cast<TControl*>(component))
        control->OnClick = std::move(handler);
    else
        throw EComponentError(AnsiString("The main window has no control named ") + name);
}

// ---------------------------------------------------------------- creation, first showing, exit

void TFormMain::FormCreate(TObject*)
{
    // The trace scope marks the whole of window creation, including the picture loads below.
    TTraceScope trace("FormMain Create");
    // The version is upper-cased, so "beta" in any letters brings the message.
    if (AnsiUpperCase(ProgramVersion).find("BETA") != AnsiString::npos)
        LabelShowMessage(MessageText(TextBetaVersion));
    // The progress bar is made here, after the layout, and is owned by this window. The width of
    // 300 matches PlaceProgressBar.
    ProgressBar = new TProgressBar(this);
    ProgressBar->SetParent(_StatusBarMainPageStatus);
    ProgressBar->SetWidth(300);
    Application->OnActivate = [this](TObject*) { RepaintActiveLabel(); };
    Application->OnDeactivate = [this](TObject*) { RepaintActiveLabel(); };
    // A press on the title bar or frame sets the flag, and the next message of any other kind
    // repaints the label once, for example after the window has been dragged or resized.
    Application->OnMessage = [this](MSG& msg, bool&) {
        if (msg.message == WM_NCLBUTTONDOWN) {
            NonClientPress = 1;
        } else if (NonClientPress) {
            NonClientPress = 0;
            RepaintActiveLabel();
        }
    };
    // Hints stay up for HintHideMs, that is 5000 ms.
    Application->HintHidePause = HintHideMs;
    ::DefaultLineWidth = 0.5f;
    // The language files name the components the window has now, less the
    // progress bar just made.
    ::MainComponentCount = ComponentCount() - 1;
    // The stop button lives on the status bar and is shown or hidden through ShowStop.
    StopButton = std::make_unique<TLinkStopButton>(_StatusBarMainPageStatus);
    // The developer button shows only when VARNIMO_DEVELOPER is exactly "1".
    if (TToolButton* developer = Button("ToolButtonDeveloper"))
        developer->SetVisible(DeveloperToolsWanted());
    // A picture that fails to load becomes a startup problem and does not stop the start; the
    // message names the file.
    if (FileExists("logo.ico"))
        StartupStep(TextStartIconNotRead, u"logo.ico",
                    [] { Application->GetIcon()->LoadFromFile("logo.ico"); });
    if (FileExists("about.bmp"))
        StartupStep(TextStartPictureNotRead, u"about.bmp", [this] { ShowOwnAboutPicture("about.bmp"); });
    // The window is maximised before its first showing.
    SetWindowState(wsMaximized);
}

void TFormMain::ShowOwnAboutPicture(const AnsiString& fileName)
{
    // The About button's own picture, wherever the tool bar's list holds it,
    // scaled to the list's size.
    TToolButton* about = Button("ToolButtonAbout");
    // The button takes its picture from its tool bar's image list. Without a button, a bar, a list
    // or a valid index, nothing changes.
    TImageList* images = about && about->ToolBar() ? about->ToolBar()->GetImages() : nullptr;
    if (!images || about->GetImageIndex() < 0 || about->GetImageIndex() >= images->Count())
        return;
    TBitmap picture;
    picture.LoadFromFile(fileName);
    // A file that loads as an empty picture leaves the built-in one in place.
    if (picture.Empty())
        return;
    TBitmap fitted;
    // The aspect ratio is kept. For example, a 64×32 picture fitted to a 16×16 list becomes 16×8.
    fitted.SetImage(picture.ToImage().scaled(images->GetWidth(), images->GetHeight(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
    // The replacement is written into the list's slot, and Invalidate makes the button show it.
    images->Replace(about->GetImageIndex(), &fitted, nullptr);
    about->Invalidate();
}

void TFormMain::StartupStep(int text, const WideString& name, const std::function<void()>& step)
{
    AnsiString reason;
    try {
        // A step that finishes returns here, so nothing is recorded for it.
        step();
        return;
    } catch (const Exception& e) {
        reason = e.Message;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // The message text is chosen by the caller; it receives the reason and the name. Exceptions of
    // any other type pass on to the caller.
    StartupProblems.push_back(MessageText(text, {ShownText(reason), ShownText(name)}));
}

void TFormMain::ShowStartupProblems()
{
    if (StartupProblems.empty())
        return;
    // Each problem goes on its own line of a single warning, and the list is emptied so the same
    // problems are not shown again.
    WideString text;
    for (const WideString& problem : StartupProblems)
        text += problem + u"\n";
    StartupProblems.clear();
    LabelShowWarning(text);
}

void TFormMain::PlaceProgressBar(const TRect& panel)
{
    if (ProgressBar)
        ProgressBar->SetBounds(panel.Left, panel.Top, 300, panel.Height());
}

void TFormMain::FormShow(TObject*)
{
    // The progress bar stands over its panel before the window shows, the
    // texts fitted: placed only as the panel is drawn, it would move while
    // the window is painted the first time and make a second painting that
    // waits for the first picture to reach the screen.
    if (_StatusBarMainPageStatus->GetPanels()->Count() > StatusPanelProgress)
        PlaceProgressBar(_StatusBarMainPageStatus->PanelRect(StatusPanelProgress));
    // FirstShow stays 0 after this, so everything below runs only once, even if the window is
    // shown again.
    if (!FirstShow)
        return;
    FirstShow = 0;
    // Favourites and language menus are read before the settings, because ReadSettings selects the
    // saved favourite through FavouriteList and applies a language only if the menus offer it.
    StartupStep(TextStartFavouritesNotRead, u"", [] { FavouriteList.LoadFavourites(); });
    StartupStep(TextStartLanguagesNotRead, u"", [this] { LoadLanguageMenus(this); });
    StartupStep(TextStartFileTypeNotRegistered, u"", [this] {
        WideString error;
        // A registration that fails with a reason adds that reason as a problem; an exception is
        // reported by StartupStep with its own text.
        if (!RegisterFileType(WideToAnsi(AnsiToWide(Application->ExeName())), UserFileTypePaths(), error))
            StartupProblems.push_back(error);
    });
    StartupStep(TextStartSettingsNotRead, u"", [this] { ReadSettings(); });
    // Said in the language the settings chose.
    for (const WideString& problem : OwnFileProblemTexts())
        StartupProblems.push_back(problem);
    // The label tools stay disabled until a label is opened or created.
    DisableLabelTools();
    if (Preferences.LoginOnStartup)
        LoginDialog();
    const QStringList arguments = QCoreApplication::arguments();
    // Only the first argument is used, as the file the file manager passes when it opens a label
    // file with this program; any further arguments are ignored.
    if (arguments.size() > 1) {
        const WideString file = arguments.at(1).toStdU16String();
        StartupStep(TextStartLabelNotOpened, file, [this, file] { OpenLabelFile(file, this); });
    }
    // Problems from every step, including opening the file named on the command line, appear in
    // one box at the end.
    ShowStartupProblems();
}

void TFormMain::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    // A label being saved finishes first; closing now could lose it.
    if (Saving) {
        CanClose = false;
        return;
    }
    // Closing the window takes the same path as the Exit item, so labels are asked about saving
    // either way.
    Exit1Click(Sender);
    // The window closes only if Exit1Click got through every question.
    CanClose = ClosingFlag == 1;
}

void TFormMain::Exit1Click(TObject*)
{
    TTraceScope trace("Exit application");
    // While a label is being saved, Exit does nothing at all.
    if (Saving)
        return;
    ClosingFlag = 1;
    // Every question first, the active label's before the others', the
    // monitor's set-up last: a Cancel at any of them keeps every window as it
    // was, so a label answered "No" goes only once nothing was cancelled.
    std::vector<QPointer<TCustomForm>> children;
    // The active label is asked first, then the others in MDI order; the active one is not added
    // twice.
    if (TCustomForm* active = ActiveMDIChild())
        children.emplace_back(active);
    for (int i = 0; i < MDIChildCount(); ++i)
        if (MDIChildren(i) != ActiveMDIChild())
            children.emplace_back(MDIChildren(i));
    for (const QPointer<TCustomForm>& child : children) {
        // QPointer becomes null for a window deleted while an earlier one was being asked, and
        // such a window is skipped.
        if (!child)
            continue;
        // CloseQuery asks the save question. A failed save inside it also clears ClosingFlag, so
        // the flag is checked even when CloseQuery agrees.
        if (!child->CloseQuery())
            ClosingFlag = 0;
        if (ClosingFlag == 0)
            return;
    }
    // The monitor's set-up lasts the run: one that the next start would not
    // have is asked about as a label is.
    if (FormNetwork && !FormNetwork->SetupMayGo()) {
        ClosingFlag = 0;
        return;
    }
    for (const QPointer<TCustomForm>& child : children) {
        if (!child)
            continue;
        // Each label's OnClose runs with caFree before the window is deleted.
        TCloseAction action = caFree;
        if (child->OnClose)
            child->OnClose(child, action);
        delete child.data();
    }
    // Settings are written after the labels are gone and before the application ends.
    WriteSettings();
    Application->Terminate();
}

void TFormMain::FormResize(TObject*)
{
    // The cool bars are laid out again after every resize, so the docked bars refit the new width
    // and height.
    for (TCoolBar* bar : {_CoolBarRight, _CoolBarLeft, _CoolBarTop})
        bar->LayoutBands();
}

void TFormMain::_Timer1Timer(TObject*)
{
    // The timer fires once and turns itself off. Turning it on, as many commands do, means
    // "repaint the label soon".
    RepaintActiveLabel();
    _Timer1->SetEnabled(false);
}

void TFormMain::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_DROPFILES) {
        const auto drop = HDROP(Message.WParam);
        std::vector<WideString> files;
        // With index 0xFFFFFFFF the call returns the number of dropped files.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // With no buffer the call returns the name's length without its terminator. One more
            // character is allocated for the terminator, and resize then removes it; for example,
            // "a.bmp" has length 5 and a buffer of 6.
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            WideString name(length + 1, u'\0');
            DragQueryFileW(drop, i, name.data(), length + 1);
            name.resize(length);
            files.push_back(name);
        }
        // The drop handle is released before the files are handled, so the dither dialogs that may
        // follow do not hold it.
        DragFinish(drop);
        DropFiles(files);
        return;
    }
    TMainFormBase::Dispatch(Message);
}

// ---------------------------------------------------------------- label tools

void TFormMain::SetLabelToolsEnabled(bool enabled)
{
    // Every control on these three bars follows the state, whatever it is.
    for (TToolBar* bar : {_ToolBarShapes, _ToolBarArrange, _ToolBarObjectProperties})
        for (int i = 0; i < bar->ControlCount(); ++i)
            bar->Controls(i)->SetEnabled(enabled);
    // Names the layout lacks are skipped because Button returns null for them.
    for (const char* name : {"ToolButtonSave", "ToolButtonSaveAs", "ToolButtonLabelData", "ToolButtonPrint"})
        if (TToolButton* button = Button(name))
            button->SetEnabled(enabled);
    for (const char* name : {"Labeldata1", "Objects1", "Edit1", "Arrange1", "Print1", "Save1", "SaveAs1",
                             "ZoomIn1", "ZoomOut1", "Window1", "PrinttoWindowsprinter1", "CloseLabel1"})
        if (TMenuItem* item = Item(name))
            item->SetEnabled(enabled);
}

void TFormMain::DisableLabelTools()
{
    SetLabelToolsEnabled(false);
    // Without a label, the property read-outs and the label note are cleared as well.
    ClearObjectInfo();
}

void TFormMain::EnableLabelTools()
{
    SetLabelToolsEnabled(true);
}

void TFormMain::EnableNextLabel(bool enabled)
{
    for (const char* name : {"NextLabel1", "NextLabel2"})
        if (TMenuItem* item = Item(name))
            item->SetEnabled(enabled);
}

void TFormMain::SelectPrinter(const WideString& favourite)
{
    // A favourite the list does not hold is not selected.
    AnsiString printer, timeout, settings, address;
    // The four fields are filled by FindFavourite but not needed here; only the lookup's result
    // matters.
    if (!FavouriteList.FindFavourite(favourite, printer, timeout, settings, address))
        return;
    // CurrentFavourite is set before the global selection, so this window already reports the new
    // printer.
    CurrentFavourite = favourite;
    ::SelectPrinter(favourite);
}

void TFormMain::SaveActiveLabel()
{
    ToolButtonSaveClick(this);
}

void TFormMain::ClearClosingFlag()
{
    ClosingFlag = 0;
}

void TFormMain::RemoveOpenFile(const WideString& fileName)
{
    Documents.RemoveOpenFile(fileName);
}

// ---------------------------------------------------------------- documents

void TFormMain::ToolButtonNewClick(TObject*)
{
    // A new label needs a selected printer, because its size comes from that printer.
    if (!PrinterLink.CheckPrinterSelected())
        return;
    if (!CreateBlankLabel())
        return;
    WideString problem;
    // A geometry problem is shown only after the label exists, with the size the printer gave.
    const TPrinterGeometry geometry = TakeSelectedPrinterGeometry(&problem);
    ActiveLabel->LabelWidth = geometry.Width;
    ActiveLabel->LabelHeight = geometry.Height;
    ResizeLabel(ActiveLabel);
    _Timer1->SetEnabled(true);
    if (!problem.empty())
        LabelShowWarning(problem);
}

TPrinterGeometry TFormMain::TakeSelectedPrinterGeometry(WideString* problem)
{
    AnsiString printer, timeout, settings, address;
    // The lookup's result is not checked, so an unknown favourite leaves the printer name empty.
    FavouriteList.FindFavourite(CurrentFavourite, printer, timeout, settings, address);
    const TPrinterGeometry geometry = GetPrinterGeometry(printer, problem);
    // The dots per millimetre are set before any text is laid out, and both new and opened labels
    // depend on this.
    SetPrinterDotsPerMm(geometry.DotsPerMm);
    return geometry;
}

bool TFormMain::CreateBlankLabel()
{
    TTraceScope trace("Create Blank Label");
    // The limit is checked before any window is made, so refusing leaves no window behind.
    if (OpenLabelCount >= MaxOpenLabels) {
        // A plain box: nothing is lost, the tenth label is only not opened.
        LabelShowMessage(MessageTexts[TextOnlyNineLabels]);
        RepaintActiveLabel();
        return false;
    }
    auto* label = new TFormLabel(Application);
    // The window is owned by Application and gets its untitled name from Documents, which counts
    // up the untitled titles.
    label->AfterConstruction();
    const TUntitledTitle title = Documents.NextUntitledTitle();
    label->GiveTitle(title.Shown, title.Substitute);
    label->UpdateCaption();
    label->Show();
    label->BringToFrontAndActivate();
    // Callers such as OpenLabelFile read the new window through ActiveLabel straight after this
    // returns.
    ActiveLabel = label;
    return true;
}

void TFormMain::ToolButtonOpenClick(TObject* Sender)
{
    OpenLabelFile(WideString(), Sender);
    RepaintActiveLabel();
    _Timer1->SetEnabled(true);
}

bool TFormMain::OpenLabelFile(const WideString& givenName, TObject* Sender)
{
    TTraceScope trace("Open a file");
    WideString fileName = givenName;
    int recent = -1;
    // A sender named "_Recent1" to "_Recent<RecentFileCount>" selects index 0 onwards; for
    // example, "_Recent3" gives 2. Any other sender leaves -1.
    if (auto* component = dynamic_cast<TComponent*>(Sender))
        for (int i = 0; i < RecentFileCount; ++i)
            if (component->GetName() == "_Recent" + std::to_string(i + 1))
                recent = i;
    if (fileName.empty()) {
        if (recent >= 0) {
            fileName = Documents.RecentFiles[size_t(recent)];
        } else {
            if (!Preferences.DefaultLabelDirectory.empty() &&
                WideDirectoryExists(Preferences.DefaultLabelDirectory))
                _OpenDialog1->SetInitialDir(Preferences.DefaultLabelDirectory);
            // A cancelled dialog, or a name with a control character, opens nothing.
            if (!_OpenDialog1->Execute() || !LabelFileNameOf(_OpenDialog1->GetFileName(), fileName))
                return false;
        }
    }
    if (fileName.empty())
        return false;
    // A name from the command line, a drop or the recent list is held to
    // the rule of the file dialogs.
    if (!LabelFileNameOf(WideString(fileName), fileName))
        return false;
    if (!WideFileExists(fileName)) {
        LabelShowError(MessageTexts[TextFileNotFound]);
        return false;
    }
    // A true result means the name was already among the open files; the file is not opened in a
    // second window.
    if (Documents.StoreOpenFile(fileName)) {
        LabelShowWarning(MessageText(TextFileAlreadyOpenNamed, {ShownText(fileName)}));
        return false;
    }
    AnsiString bytes;
    // The file is read whole before any window is made, so an unreadable file leaves no empty
    // label window and no open-name entry.
    const LabelFileProblem problem = ReadLabelFile(fileName, bytes);
    if (problem != LabelFileProblem::None) {
        Documents.RemoveOpenFile(fileName);
        LabelShowError(LabelFileProblemText(problem, fileName));
        return false;
    }
    if (!CreateBlankLabel()) {
        // The file was never shown: it must not stay marked as open.
        Documents.RemoveOpenFile(fileName);
        return false;
    }
    TFormLabel* label = ActiveLabel;
    // Texts and barcodes are laid out in the selected printer's dots, as on a
    // new label: a file opened first thing draws as it did when it was made.
    if (!CurrentFavourite.empty())
        TakeSelectedPrinterGeometry(nullptr);
    // ReadLabelText is given no window; the steps above have made the new window the active one
    // before it runs.
    if (!ReadLabelText(bytes.data(), bytes.size(), 0)) {
        // Its pictures would take more memory than a label may: the label
        // is not opened, rather than shown without some of its graphics.
        label->LabelModified = 0;
        label->Close();
        Documents.RemoveOpenFile(fileName);
        LabelShowError(PicturesTooLargeText(fileName));
        return false;
    }
    // Just read, the label counts as unmodified, so closing it asks nothing.
    label->LabelModified = 0;
    // The title is the file's, whatever the new window was called.
    label->ShownTitle.clear();
    label->FileName = fileName;
    label->UpdateCaption();
    label->HasFile = 1;
    // Opening from the recent list leaves that list in its order.
    if (recent < 0) {
        UpdateRecentFiles(fileName);
    }
    // The label's own saved printer is selected before its size and dots are worked out.
    label->SelectLabelPrinter();
    ResizeLabel(label);
    // Bytes written in another language's page show as other letters: said
    // once, and the file is left as it is (its pictures too, when saved).
    label->OtherCodePage = HoldsTextOutsideCodePage(*label) ? 1 : 0;
    if (label->OtherCodePage)
        LabelShowWarning(TextOutsideCodePageText(fileName));
    return true;
}

void TFormMain::UpdateRecentFiles(const WideString& fileName)
{
    // The menu is rebuilt only when Documents reports that the list changed.
    if (Documents.UpdateRecentFiles(fileName))
        RefreshRecentMenu();
}

void TFormMain::RefreshRecentMenu()
{
    bool any = false;
    for (int i = 0; i < RecentFileCount; ++i)
        if (TMenuItem* item = Item(("_Recent" + std::to_string(i + 1)).c_str())) {
            // A Unicode menu item takes the caption as it is; a plain item gets it converted to
            // ANSI.
            if (auto* wide = dynamic_cast<TUniMenuItem*>(item))
                wide->SetCaption(Documents.RecentCaption(i));
            else
                item->SetCaption(WideToAnsi(Documents.RecentCaption(i)));
            // An empty slot hides its item. For example, two recent files show items 1 and 2 and
            // hide 3 to 8.
            const bool shown = !Documents.RecentFiles[size_t(i)].empty();
            item->SetVisible(shown);
            any = any || shown;
        }
    // No recent files: no empty entries, and one line before Exit.
    if (TMenuItem* line = Item("_N3"))
        line->SetVisible(any);
}

void TFormMain::ToolButtonSaveClick(TObject*)
{
    TTraceScope trace("Save label");
    TFormLabel* label = ActiveLabel;
    // With no active label, Save does nothing and leaves Saving false.
    if (!label)
        return;
    // Saving blocks Exit and closing the window until the write ends, and it is cleared on every
    // path below.
    Saving = true;
    if (!label->HasFile) {
        WideString chosen;
        if (!ChooseSaveName(*label, chosen)) {
            Saving = false;
            // A cancelled save clears ClosingFlag, so an exit that was waiting on this label
            // stops.
            ClosingFlag = 0;
            return;
        }
        // The label's name before the change is kept so a failed write can put it back.
        const TLabelName before = NameOf(*label);
        // The file holds the new name as the label's title; the caption
        // shows it once the file is written.
        const WideString titleKept = GiveLabelFileName(*label, chosen);
        // A file that was never written is not the label's: it keeps its old
        // name and stays modified.
        if (!WriteActiveLabel(this, label->FileName)) {
            RestoreName(*label, before);
            ClosingFlag = 0;
            Saving = false;
            label->Invalidate();
            return;
        }
        // The file is this window's now: no other label window saves over it.
        Documents.StoreOpenFile(chosen);
        label->UpdateCaption();
        label->LabelModified = 0;
        Saving = false;
        label->Invalidate();
        if (!titleKept.empty())
            LabelShowWarning(titleKept);
        return;
    }
    // The label only counts as saved when the writer says it wrote it.
    if (WriteActiveLabel(this, label->FileName))
        label->LabelModified = 0;
    else
        ClosingFlag = 0;
    Saving = false;
    label->Invalidate();
}

bool TFormMain::ChooseSaveName(const TFormLabel& label, WideString& chosen)
{
    // The dialog offers the label's own file, or a new label's title in the
    // default label folder, as Open starts there, else in the folder saved
    // in last: never the file another label was saved to.
    const WideString& folder = Preferences.DefaultLabelDirectory;
    // The default folder is offered only for a label without a file; for a label that has a file,
    // the file's own name carries its folder.
    const bool inDefaultFolder = !label.HasFile && !folder.empty() && WideDirectoryExists(folder);
    _SaveDialog1->SetInitialDir(inDefaultFolder ? folder : WideString());
    _SaveDialog1->SetFileName(label.HasFile ? label.FileName : label.TitleShown());
    if (!_SaveDialog1->Execute() || !LabelFileNameOf(_SaveDialog1->GetFileName(), chosen))
        return false;
    // The open-file list holds names in lower case, so both sides are compared in lower case.
    // Saving a label under its own file name, in any letters, skips the check.
    if (WideLowerCase(chosen) != WideLowerCase(label.FileName)) {
        // A name that another label window shows is not taken: two windows
        // would then save over each other.
        for (const WideString& open : Documents.OpenFiles)
            if (!open.empty() && open == WideLowerCase(chosen)) {
                LabelShowWarning(MessageText(TextFileAlreadyOpenNamed, {ShownText(chosen)}));
                return false;
            }
    }
    // A new file needs no question.
    if (!WideFileExists(chosen))
        return true;
    // The question names the file, and Enter keeps it.
    const WideString question = SystemText(SystemTextReplaceFile, {u"'" + ShownText(chosen) + u"'"});
    return MessageBoxW(nullptr, question.c_str(), MessageText(TextConfirm).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

TFormMain::TLabelName TFormMain::NameOf(const TFormLabel& label)
{
    // The five fields together describe a label's name and title; RestoreName writes back all five
    // and refreshes the caption.
    return {label.FileName, label.Title, label.ShownTitle, label.ShownTitleSent, label.HasFile};
}

void TFormMain::RestoreName(TFormLabel& label, const TLabelName& name)
{
    label.FileName = name.FileName;
    label.Title = name.Title;
    label.ShownTitle = name.ShownTitle;
    label.ShownTitleSent = name.ShownTitleSent;
    label.HasFile = name.HasFile;
    label.UpdateCaption();
}

void TFormMain::ToolButtonSaveAsClick(TObject*)
{
    TTraceScope trace("Save label as");
    TFormLabel* label = ActiveLabel;
    WideString chosen;
    // The dialog runs before Saving is set, so a cancel changes nothing.
    if (!label || !ChooseSaveName(*label, chosen))
        return;
    Saving = true;
    const TLabelName before = NameOf(*label);
    // The open-file list is swapped to the new name before writing, so the new name counts as this
    // window's file during the write; on failure the whole list is put back.
    const auto openBefore = Documents.OpenFiles;
    Documents.RemoveOpenFile(label->FileName);
    Documents.StoreOpenFile(chosen);
    // The file holds the new name as the label's title; the caption shows it
    // once the file is written.
    const WideString titleKept = GiveLabelFileName(*label, chosen);
    const bool written = WriteActiveLabel(this, chosen);
    if (written) {
        label->UpdateCaption();
        label->LabelModified = 0;
    } else {
        // Nothing was written: the label is still the old file's, and modified.
        RestoreName(*label, before);
        // Restoring the copy returns both the old name and the removed entry.
        Documents.OpenFiles = openBefore;
    }
    Saving = false;
    label->Invalidate();
    // The title warning is shown only after a successful write.
    if (written && !titleKept.empty())
        LabelShowWarning(titleKept);
}

WideString TFormMain::GiveLabelFileName(TFormLabel& label, const WideString& fileName)
{
    // The file name and HasFile are set whether or not the title fits.
    label.FileName = fileName;
    label.HasFile = 1;
    // The title goes to printers in the code page: a name it cannot hold
    // leaves the label its title, and the user is told.
    const WideString title = TitleFromFileName(fileName);
    const WideString outside = FirstCharacterOutsideCodePage(title);
    // A title whose every character fits the code page becomes the label's title, and no warning
    // text is returned.
    if (outside.empty()) {
        label.GiveTitle(title, label.Title);
        return {};
    }
    // Otherwise the label keeps its old title, and the returned text names the file, the title
    // kept, the first character that does not fit and the code page.
    return MessageText(TextTitleOutsideCodePage,
                       {ShownText(WideExtractFileName(fileName)), ShownText(label.TitleShown()),
                        ShownText(outside), int(GetACP())});
}

void TFormMain::Close1Click(TObject*)
{
    if (ActiveLabel)
        ActiveLabel->Close();
}

void TFormMain::NextLabel1Click(TObject*)
{
    Next();
}

void TFormMain::DropFiles(const std::vector<WideString>& files)
{
    // A drop with no label window open adds nothing.
    if (!ActiveLabel)
        return;
    TTraceScope trace("File drop");
    float x = DropStartMm, y = DropStartMm;
    for (const WideString& file : files) {
        // Files that are not pictures are skipped without a message.
        if (!IsPictureFile(file))
            continue;
        TImage* picture = LoadPictureForLabel(file, ActiveLabel);
        RepaintActiveLabel();
        // A picture that failed to load, or was not taken, is skipped, and the next file is tried.
        if (!picture)
            continue;
        // Pixels become millimetres at the printer's dots per millimetre; for example, 400 pixels
        // at 8 dots/mm make a 50 mm object.
        const float dots = GetPrinterDotsPerMm();
        const int slot = ActiveLabel->CreateImageObject(
            0, 0, x, y, float(picture->GetPicture()->GetWidth() / dots),
            float(picture->GetPicture()->GetHeight() / dots), otGraphic, "", 3, "", 0, picture,
            ::DefaultLineWidth, 0, 0, 0, 0, 1, 0, 0, 1, WideString());
        delete picture;
        // A negative slot means the label holds as many objects as it may, and the remaining files
        // are not added.
        if (slot < 0) {
            LabelShowWarning(MessageTexts[TextMaximumObjects]);
            break;
        }
        DrawObject(ActiveLabel, ActiveLabel->Objects[size_t(slot)].Image, 0);
        // Each later picture moves down and to the right by DropStepMm, so the pictures do not
        // hide one another.
        x += DropStepMm;
        y += DropStepMm;
    }
}

TImage* TFormMain::LoadPictureForLabel(const WideString& fileName, TComponent* owner)
{
    // The picture goes through the black-and-white conversion; the
    // converted picture is the object's.
    OnDemand(FormDither);
    try {
        TPicture* source = FormDither->_ImageSource->GetPicture();
        // A label takes the kinds of picture the picture classes know (the
        // monitor's own PNG reading is not one of them).
        CheckPictureClassKind(fileName);
        LoadPictureFile(source, fileName);
        // A picture that is not a bitmap, such as a JPEG, is converted to a bitmap in the source
        // first.
        if (!qobject_cast<TBitmap*>(source->GetGraphic())) {
            auto* bitmap = new TBitmap();
            bitmap->Assign(source->GetGraphic());
            source->SetGraphic(bitmap);
            delete bitmap;
        }
    } catch (const Exception& e) {
        LabelShowError(
            MessageText(TextPictureNotShown, {ShownText(fileName, TShownLines::Kept),
                                              ShownText(PictureErrorReason(e), TShownLines::Kept)}));
        // Any failure to load is reported with the file's name and reason; the caller receives
        // null and adds nothing.
        return nullptr;
    }
    FormDither->ShowModal();
    // The caller owns the new image; DropFiles deletes it once its object is made.
    auto* result = new TImage(owner);
    result->GetPicture()->GetBitmap()->Assign(FormDither->_ImageDestination->GetPicture()->GetBitmap());
    return result;
}

TImage* TFormMain::ChooseGraphic(TComponent* owner)
{
    const WideString graphics = Preferences.DefaultGraphicsDirectory;
    // The graphics folder is used only if it still exists; otherwise the dialog keeps its own
    // folder.
    if (!graphics.empty() && WideDirectoryExists(graphics))
        _OpenPictureDialog1->SetInitialDir(graphics);
    // A cancelled dialog returns null, the same as a picture that fails to load.
    if (!_OpenPictureDialog1->Execute())
        return nullptr;
    return LoadPictureForLabel(_OpenPictureDialog1->GetFileName(), owner);
}

// ---------------------------------------------------------------- editing

void TFormMain::ReleaseToolButtons()
{
    // These buttons act as one group: all are released before one is pressed down.
    for (const char* name :
         {"ToolButtonCursor", "ToolButtonText", "ToolButtonBarcode", "ToolButtonCircle",
          "ToolButtonRectangle", "ToolButtonRounded", "ToolButtonFillCircle", "ToolButtonFillRectangle",
          "ToolButtonFillRounded", "ToolButtonHVLine", "ToolButtonGraphic"})
        if (TToolButton* button = Button(name))
            button->SetDown(false);
}

void TFormMain::ToolButtonCircleClick(TObject* Sender)
{
    // A sender that is not a tool button, including null, changes no tool.
    auto* button = dynamic_cast<TToolButton*>(Sender);
    if (!button)
        return;
    ReleaseToolButtons();
    button->SetDown(true);
    ::CurrentTool = button->GetTag();
}

void TFormMain::ToolButtonDeleteClick(TObject*)
{
    if (ActiveLabel)
        ::DeleteObjects(ActiveLabel);
}

void TFormMain::ToolButtonCopyClick(TObject*)
{
    TTraceScope trace("Copy");
    // The clipboard text is cleared first, so a copy with no active label leaves an empty
    // clipboard, and Paste then does nothing.
    ClipboardText.clear();
    if (!ActiveLabel)
        return;
    ClipboardText = CopyActiveLabelObjects(this);
    RepaintActiveLabel();
}

void TFormMain::ToolButtonCutClick(TObject* Sender)
{
    // Cut is a copy followed by a delete of the same selection.
    ToolButtonCopyClick(Sender);
    ToolButtonDeleteClick(Sender);
}

void TFormMain::ToolButtonPasteClick(TObject*)
{
    TFormLabel* label = ActiveLabel;
    if (ClipboardText.empty() || !label)
        return;
    // The current object loses its selection and is drawn again before the pasted objects come in.
    label->DeselectAll();
    if (TImage* previous = label->CurrentImage) {
        label->CurrentImage = nullptr;
        DrawObject(label, previous, 0);
    }
    const bool whole = ReadLabelText(ClipboardText.data(), ClipboardText.size(), 1);
    // The pasted objects are placed around the pointer, with the screen position converted to the
    // label's coordinates.
    const TPoint mouse = label->ScreenToClient(TPoint(QCursor::pos().x(), QCursor::pos().y()));
    PlacePastedObjects(label, mouse.X, mouse.Y);
    if (!whole)
        LabelShowWarning(MessageText(TextPictureBudget, {int(MaxLabelPictureBytes >> 20)}));
}

void TFormMain::Text2Click(TObject*)
{
    TFormLabel* label = ActiveLabel;
    ObjectProperties* object = label ? label->ObjectOf(label->CurrentImage) : nullptr;
    // Only a text object is edited, and it is redrawn only when the editor reports a change.
    if (!object || object->GetType() != otText || !::EditTextField(*object))
        return;
    DrawObject(label, label->CurrentImage, 1);
}

void TFormMain::Barcode1Click(TObject*)
{
    TTraceScope trace("Barcode form");
    TFormLabel* label = ActiveLabel;
    ObjectProperties* object = label ? label->ObjectOf(label->CurrentImage) : nullptr;
    // The same rule applies to barcodes; the extra Invalidate repaints the whole label around the
    // barcode's new size.
    if (!object || object->GetType() != otBarcode || !::EditBarcode(*object))
        return;
    DrawObject(label, label->CurrentImage, 1);
    label->Invalidate();
}

void TFormMain::Size1Click(TObject*)
{
    TFormLabel* label = ActiveLabel;
    ObjectProperties* object = label ? label->ObjectOf(label->CurrentImage) : nullptr;
    // Size and position are edited for any type of object.
    if (!object || !::EditSizeShape(*object))
        return;
    DrawObject(label, label->CurrentImage, 1);
    label->Invalidate();
}

void TFormMain::Nonvisualdata1Click(TObject*)
{
    TFormLabel* label = ActiveLabel;
    if (!label || !::EditLabelData(*label))
        return;
    // The label data may name another printer, so the printer is selected again and the label
    // resized to it.
    label->SelectLabelPrinter();
    ResizeLabel(label);
}

void TFormMain::ClearObjectInfo()
{
    // These read-outs are ANSI labels; the type's name uses a Unicode label and is cleared
    // separately.
    for (const char* name : {"_LabelHeight", "_LabelWidth", "_LabelX", "_LabelY", "_LabelLineWidth",
                             "_LabelRotation", "_LabelFontSize", "_LabelXRadius", "_LabelYRadius"})
        if (auto* label = qobject_cast<TLabel*>(FindComponent(name)))
            label->SetCaption("");
    if (auto* type = qobject_cast<TUniLabel*>(FindComponent("_LabelType")))
        type->SetCaption(WideString());
    // An empty note clears the message panel only while a label note is showing.
    ShowLabelNote({});
}

void TFormMain::ShowObjectInfo(int type, int angle, int size, float lineWidth, float y, float x, float height,
                               float width)
{
    // The arguments arrive with y before x and height before width, in the order the callers pass
    // them.
    const TObjectInfoTexts info = ObjectInfoTexts(type, angle, size, lineWidth, y, x, height, width);
    auto set = [this](const char* name, const AnsiString& text) {
        if (auto* label = qobject_cast<TLabel*>(FindComponent(name)))
            label->SetCaption(text);
    };
    auto show = [this](const char* name, bool visible) {
        if (auto* panel = qobject_cast<TPanel*>(FindComponent(name)))
            panel->SetVisible(visible);
    };
    // The type's name is the interface's: shown whole, whatever the code page.
    if (auto* type = qobject_cast<TUniLabel*>(FindComponent("_LabelType")); type && info.TypeChanged) {
        FitObjectTypeLabel();
        type->SetCaption(info.Type);
    }
    set("_LabelX", info.X);
    set("_LabelY", info.Y);
    set("_LabelWidth", info.Width);
    set("_LabelHeight", info.Height);
    set("_LabelRotation", info.Rotation);
    set("_LabelFontSize", info.FontSize);
    set("_LabelLineWidth", info.LineWidth);
    set("_LabelXRadius", info.XRadius);
    set("_LabelYRadius", info.YRadius);
    // Each panel shows only when the object's type has that property.
    show("_Panel7", info.ShowRotation);
    show("_Panel10", info.ShowFontSize);
    show("_Panel4", info.ShowLineWidth);
    show("_Panel8", info.ShowRadii);
    show("_Panel9", info.ShowRadii);
}

void TFormMain::ShowObjectMenu(bool forCurrent, int type)
{
    // The names must exist in the layout, because Item's result is used without a check.
    for (const char* name : {"Text2", "Barcode1", "Graphic", "Size1"})
        Item(name)->SetVisible(false);
    for (const char* name : {"CutObject2", "Copy1", "Delete2", "MovetoBack1", "Lock1", "Unlockobject2"})
        Item(name)->SetVisible(forCurrent);
    // Text, barcode and graphic objects get their own editor item; every other type gets Size.
    if (forCurrent)
        Item(type == otText      ? "Text2"
             : type == otBarcode ? "Barcode1"
             : type == otGraphic ? "Graphic"
                                 : "Size1")
            ->SetVisible(true);
    // The pop-up opens at the pointer's screen position.
    const QPoint at = QCursor::pos();
    _PopupMenu2->Popup(at.x(), at.y());
}

// ---------------------------------------------------------------- arrangement

void TFormMain::ToolButtonAlignLeftClick(TObject* Sender)
{
    auto* item = dynamic_cast<TComponent*>(Sender);
    if (!ActiveLabel || !item)
        return;
    // The tag is clamped to 0 to 5; for example, a tag of 9 acts as 5.
    AlignObjects(ActiveLabel, TAlignEdge(std::clamp(item->GetTag(), 0, 5)));
}

void TFormMain::LeftofLabel1Click(TObject* Sender)
{
    auto* item = dynamic_cast<TComponent*>(Sender);
    if (!ActiveLabel || !item)
        return;
    // Moves to the label's edges and centres also use the tag, clamped to 0 to 5.
    MoveToLabel(ActiveLabel, TLabelMove(std::clamp(item->GetTag(), 0, 5)));
}

void TFormMain::ToolButtonZoomInClick(TObject*)
{
    // The repaint timer starts only when ZoomLabel reports that the zoom changed.
    if (ActiveLabel && ZoomLabel(ActiveLabel, 1))
        _Timer1->SetEnabled(true);
}

void TFormMain::ToolButtonZoomOutClick(TObject*)
{
    if (ActiveLabel && ZoomLabel(ActiveLabel, -1))
        _Timer1->SetEnabled(true);
}

void TFormMain::_N1Pixel1Click(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item)
        return;
    // A tag with no width (0 or less) keeps the current default width, but the item is still
    // checked.
    if (const float width = LineWidthOfTag(item->GetTag()); width > 0)
        ::DefaultLineWidth = width;
    item->SetChecked(true);
    TFormLabel* label = ActiveLabel;
    // The selected object, if any, takes the new width at once.
    if (label && label->ObjectOf(label->CurrentImage)) {
        label->ObjectOf(label->CurrentImage)->SetLineWidth(::DefaultLineWidth);
        DrawObject(label, label->CurrentImage, 1);
        label->Invalidate();
    }
}

void TFormMain::N53mm1Click(TObject* Sender)
{
    auto* item = dynamic_cast<TComponent*>(Sender);
    if (!ActiveLabel || !item)
        return;
    // The tag gives a printhead width; a tag with none (0 or less) keeps the label's width, and
    // the label is resized either way.
    if (const int width = PrintheadWidthOfTag(item->GetTag()); width > 0)
        ActiveLabel->LabelWidth = width;
    ResizeLabel(ActiveLabel);
}

// ---------------------------------------------------------------- tool bars

AnsiString TFormMain::ToolbarDockName(TToolBar* bar)
{
    // These names are the dock values that the settings store and that RestoreToolbars reads back.
    if (bar->Floating())
        return "FLOATING";
    TWinControl* site = bar->HostDockSite();
    // A bar that is not docked through a dock site is judged by its parent.
    if (!site)
        site = bar->GetParent();
    const AnsiString name = site ? site->GetName() : AnsiString();
    if (name == "_CoolBarLeft")
        return "LEFT";
    if (name == "_CoolBarRight")
        return "RIGHT";
    // Any other site, or none, counts as the top.
    return "TOP";
}

void TFormMain::RestoreToolbars(TToolBar* bar, const AnsiString& dock, int height, int width, int left,
                                int top)
{
    // PlaceToolbar fits the stored position and size to the current screen, so a bar saved on a
    // larger screen still shows.
    const TToolbarPlacement place =
        PlaceToolbar(dock, height, width, left, top, Screen->Width(), Screen->Height());
    if (place.Floating) {
        bar->ManualFloat(TRect(place.Left, place.Top, place.Left + place.Width, place.Top + place.Height));
        return;
    }
    // An unknown dock name finds no target; the bar then only takes the stored bounds where it is.
    TCoolBar* target = dock == "TOP"     ? _CoolBarTop
                       : dock == "LEFT"  ? _CoolBarLeft
                       : dock == "RIGHT" ? _CoolBarRight
                                         : nullptr;
    if (target && bar->HostDockSite() != target)
        bar->ManualDock(target);
    bar->SetBounds(place.Left, place.Top, place.Width, place.Height);
    RemoveSeparation(bar);
}

void TFormMain::RemoveSeparation(TToolBar* bar)
{
    TTraceScope trace("Remove separation on toolbar");
    // Separators show only on the top cool bar and are hidden on the side bars.
    const bool onTop = bar->HostDockSite() == _CoolBarTop || bar->GetParent() == _CoolBarTop;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i)->IsSeparator())
            bar->Buttons(i)->SetVisible(onTop);
}

void TFormMain::_ToolBarMainEndDock(TObject* Sender, TObject* Target, int, int)
{
    TTraceScope trace("Toolbar end dock");
    auto* bar = dynamic_cast<TToolBar*>(Sender);
    if (!bar)
        return;
    RemoveSeparation(bar);
    // A bar wider than OrientationLimit that docks at a side is narrowed to SideBarWidth.
    if ((Target == _CoolBarRight || Target == _CoolBarLeft) && bar->GetWidth() > OrientationLimit)
        bar->SetWidth(SideBarWidth);
    // On the top, the object-properties bar always, and any bar taller than OrientationLimit, gets
    // TopBarHeight.
    if (Target == _CoolBarTop && (bar == _ToolBarObjectProperties || bar->GetHeight() > OrientationLimit))
        bar->SetHeight(TopBarHeight);
}

// ---------------------------------------------------------------- settings

static_assert(TFormDiagnostics::ScopeSetupBoxCount == ScopeTraceCount, "one scope key per set-up box");

TSettingsValues TFormMain::CurrentSettings()
{
    // Starting from StoredSettings keeps the values this window does not hold. ReadSettings also
    // uses this result as the defaults for any keys the file lacks.
    TSettingsValues values = StoredSettings;
    // A printer the settings chose but the favourites do not hold (their
    // file unreadable this time) stays chosen for the next start.
    if (!CurrentFavourite.empty())
        values.Favourite = CurrentFavourite;
    // The time-outs as the communications window holds them.
    if (FormCommunications) {
        values.SerialTimeout = FormCommunications->SerialTimeoutText();
        values.NetworkTimeout = FormCommunications->NetworkTimeoutText();
    }
    values.RecentFiles = Documents.RecentFiles;
    values.Language = CurrentLanguage;
    values.Crosshairs = Crosshairs1->GetChecked();
    values.Grid = Grid1->GetChecked();
    values.Properties = ObjectProperties1->GetChecked();
    // The preferences dialog's values are copied into Preferences first, so the saved preferences
    // are the ones shown.
    PreferencesFromWindow();
    values.Preferences = Preferences;
    if (FormDiagnostics) {
        const auto boxes = FormDiagnostics->ScopeSetupBoxes();
        // Scope traces are stored by the position of their set-up box, which the static_assert
        // above ties to ScopeTraceCount.
        for (size_t i = 0; i < boxes.size(); ++i)
            values.ScopeTraces[i] = boxes[i]->IsChecked();
    }
    TToolBar* bars[ToolbarCount] = {_ToolBarMain, _ToolBarArrange, _ToolBarShapes, _ToolBarObjectProperties,
                                    _ToolBarToPrinter};
    for (int i = 0; i < ToolbarCount; ++i) {
        TToolBar* bar = bars[i];
        TToolbarSettings& place = values.Toolbars[size_t(i)];
        place.Parent = ToolbarDockName(bar);
        place.Visible = bar->GetVisible();
        place.Height = bar->GetHeight();
        place.Width = bar->GetWidth();
        // A floating bar is stored in screen coordinates; a docked bar relative to its cool bar.
        if (bar->Floating()) {
            const TPoint origin = bar->ClientToScreen(TPoint(0, 0));
            place.Left = origin.X;
            place.Top = origin.Y;
        } else {
            place.Left = bar->GetLeft();
            place.Top = bar->GetTop();
        }
    }
    return values;
}

void TFormMain::ReadSettings()
{
    TSettingsValues values = CurrentSettings();
    // Values the file holds overwrite the current ones, and the rest keep their current state.
    const TSettingsReadResult result = ReadSettingsFile(values);
    for (const WideString& problem : result.Problems)
        StartupProblems.push_back(problem);
    if (!result.Found) {
        // On a first start the crosshairs are off.
        Crosshairs1->SetChecked(false);
        // A first start has no recent files: the File menu lists none.
        RefreshRecentMenu();
        return;
    }
    StoredSettings = values;
    Crosshairs1->SetChecked(values.Crosshairs);
    // The saved printer is selected only if the favourites list holds it.
    if (!values.Favourite.empty())
        SelectPrinter(values.Favourite);
    Documents.RecentFiles = values.RecentFiles;
    RefreshRecentMenu();
    Grid1->SetChecked(values.Grid);
    ObjectProperties1->SetChecked(values.Properties);
    _ToolBarObjectProperties->SetVisible(values.Properties);
    Preferences = values.Preferences;
    PreferencesToWindow();
    // Only a language the menus offer is applied: the name comes from a file,
    // and the texts of a language the files do not hold would all be blank.
    const AnsiString language = LanguageOrEnglish(values.Language);
    if (language != EnglishLanguage && LanguageOffered(this, language))
        ChangeLanguage(language);
    else
        CurrentLanguage = EnglishLanguage;
    ShowCurrentLanguage();
    TToolBar* bars[ToolbarCount] = {_ToolBarMain, _ToolBarArrange, _ToolBarShapes, _ToolBarObjectProperties,
                                    _ToolBarToPrinter};
    for (int i = 0; i < ToolbarCount; ++i) {
        const TToolbarSettings& place = values.Toolbars[size_t(i)];
        // A bar whose placement the file lacked keeps its place and only takes its stored
        // visibility.
        if (result.ToolbarPlaced[size_t(i)])
            RestoreToolbars(bars[i], place.Parent, place.Height, place.Width, place.Left, place.Top);
        bars[i]->SetVisible(place.Visible);
    }
    ShowScopeTraces();
    // The View menu's checks are set from the bars' final visibility, so the menu and the bars
    // agree.
    ArrangeToolbar1->SetChecked(_ToolBarArrange->GetVisible());
    ShapesToolbar2->SetChecked(_ToolBarShapes->GetVisible());
    ObjectProperties1->SetChecked(_ToolBarObjectProperties->GetVisible());
    Printertoolbar1->SetChecked(_ToolBarToPrinter->GetVisible());
}

void TFormMain::ShowScopeTraces()
{
    // Without the diagnostics window there are no boxes; its stored traces stay in StoredSettings.
    if (!FormDiagnostics)
        return;
    const auto boxes = FormDiagnostics->ScopeSetupBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->SetCheckedState(StoredSettings.ScopeTraces[i]);
}

void TFormMain::WriteSettings()
{
    // A failed write is reported, and the exit still goes ahead.
    if (!WriteSettingsFile(CurrentSettings()))
        LabelShowError(MessageText(TextFileNotWritten, {u"Varnimo.INI"}));
}

// ---------------------------------------------------------------- languages and help

void TFormMain::LanguageClick(const AnsiString& language)
{
    ChangeLanguage(language);
    ShowCurrentLanguage();
    RepaintActiveLabel();
    // The code page of labels is chosen at start: a language of another one
    // takes effect then. The user is told so now, whole and in the new
    // language, and also when labels keep the month and day names they had
    // because the page in use cannot hold the new language's.
    const UINT page = LanguageCodePage(LanguageOrEnglish(language));
    // Nothing is said when the environment fixes the code page, or when the new language's page is
    // the one already in use.
    if (AnsiCodePageFromEnvironment() || page == GetACP())
        return;
    if (LabelDateNamesKept())
        LabelShowMessage(MessageText(TextCodePageAndDateNamesFromNextStart,
                                     {int(page), int(GetACP()), LabelMonthName(AutocodeClockNow().Month)}));
    else
        LabelShowMessage(MessageText(TextCodePageFromNextStart, {int(page), int(GetACP())}));
}

void TFormMain::ShowCurrentLanguage()
{
    // Both items of each language are checked or unchecked, so only the current language appears
    // checked.
    for (const TLanguage& entry : Languages)
        for (const char* name : {entry.MainItem, entry.PopupItem})
            if (TMenuItem* item = Item(name))
                item->SetChecked(CurrentLanguage == entry.Key);
    // The count-down keeps no text of its own in the language files.
    UniControl_SetHint(_GaugeNum1, MessageTexts[TextCountdownHint]);
    // The status texts are built again in the new language from their stored message makers.
    ShowStatusTextsAgain();
}

void TFormMain::Help2Click(TObject*)
{
    OpenManual();
}

void TFormMain::ToolButtonDeveloperClick(TObject*)
{
    OnDemand(FormDeveloper)->Show();
    RepaintActiveLabel();
}

bool DeveloperToolsWanted()
{
    const char* wanted = std::getenv("VARNIMO_DEVELOPER");
    // Only exactly "1" turns the tools on; "true" or "yes" do not.
    return wanted && AnsiString(wanted) == "1";
}

// ---------------------------------------------------------------- the label windows' host

bool TFormMain::GridOn()
{
    // The host methods below answer the label windows from the menu checks and Preferences.
    return Grid1->GetChecked();
}

bool TFormMain::CrosshairsOn()
{
    return Crosshairs1->GetChecked();
}

int TFormMain::GridSizeIndex()
{
    return Preferences.GridSize;
}

bool TFormMain::BlackAroundLabel()
{
    return Preferences.BoxLabel;
}

bool TFormMain::ShowFieldBorders()
{
    return Preferences.FieldBorders;
}

TColor TFormMain::RulerColour()
{
    return ::RulerColourOf(Preferences.RulerColour);
}

TColor TFormMain::RulerFontColour()
{
    return ::RulerFontColourOf(Preferences.RulerFontColour);
}

int TFormMain::CurrentTool()
{
    return ::CurrentTool;
}

void TFormMain::ChooseCursorTool()
{
    // The cursor button goes through the same handler as a click, so the buttons and the tool stay
    // in step.
    ToolButtonCircleClick(ToolButtonCursor);
}

float TFormMain::DefaultLineWidth()
{
    return ::DefaultLineWidth;
}

void TFormMain::DeleteObjects()
{
    ToolButtonDeleteClick(this);
}

void TFormMain::EditLabelData()
{
    Nonvisualdata1Click(this);
}

void TFormMain::EditSizePosition()
{
    Size1Click(this);
    // The repaint timer is started after the dialog, so the label is drawn again once the dialog
    // has closed.
    _Timer1->SetEnabled(true);
}

void TFormMain::EditText()
{
    Text2Click(this);
    _Timer1->SetEnabled(true);
}

void TFormMain::EditBarcode()
{
    Barcode1Click(this);
    _Timer1->SetEnabled(true);
}

void TFormMain::ZoomIn()
{
    ToolButtonZoomInClick(this);
}

void TFormMain::ZoomOut()
{
    ToolButtonZoomOutClick(this);
}

void TFormMain::RepaintSoon()
{
    // The label is repainted when the timer next fires, rather than at once.
    _Timer1->SetEnabled(true);
}

bool TFormMain::CreateBackupLabels()
{
    return Preferences.CreateBackupLabels;
}

bool TFormMain::StoreCommunicationSettings()
{
    // The label data dialog leaves a label's favourite empty unless its
    // printer details are to be stored with it.
    return true;
}

bool TFormMain::DebugPanelVisible()
{
    return _PanelDebug->GetVisible();
}

void TFormMain::ClearDebugMemo()
{
    _MemoDebug->Clear();
}

void TFormMain::AddDebugLine(const AnsiString& line)
{
    _MemoDebug->GetLines()->Add(line);
}

void TFormMain::ShowStatusText(int panel, const TMessageMaker& text)
{
    // The maker is stored instead of the text, so ShowStatusTextsAgain can rebuild the text in a
    // new language; an empty maker clears the panel.
    StatusTexts[panel] = text;
    SetStatusPanelText(panel, text ? text() : WideString());
}

void TFormMain::ShowStatusTextsAgain()
{
    FitPointerPanel();
    // Cleared panels hold empty makers, which are skipped.
    for (const auto& [panel, text] : StatusTexts)
        if (text)
            SetStatusPanelText(panel, text());
}

void TFormMain::SetStatusPanelText(int panel, const WideString& text)
{
    TUniStatusPanel* item = _StatusBarMainPageStatus->Panel(panel);
    item->SetText(text);
    // The message panel, the last, takes what the others leave of the bar:
    // a message too long for it ends in "..." and its tip shows it whole.
    if (panel == StatusPanelMessage)
        return;
    // Another panel grows to its text at the desktop's font (and stays so
    // wide, so that the panels after it do not jump about).
    const int need = CanvasTextWidth(_StatusBarMainPageStatus->GetFont(), text) + StatusPanelPadding;
    // Widths only grow. For example, a panel 120 wide whose text needs 100 plus 10 stays 120.
    if (need > item->GetWidth())
        item->SetWidth(need);
}

void TFormMain::ShowStatusMessage(const TMessageMaker& text)
{
    // An ordinary message ends label-note mode, so an empty note that follows does not clear it.
    ShowingLabelNote = false;
    ShowStatusText(StatusPanelMessage, text);
}

void TFormMain::EndStatusMessage(const WideString& text)
{
    // The message is cleared only while it still shows this text, so a newer message is left in
    // place.
    if (_StatusBarMainPageStatus->Panel(StatusPanelMessage)->GetText() == text)
        ShowStatusText(StatusPanelMessage, {});
}

void TFormMain::ShowLabelNote(const TMessageMaker& text)
{
    // An empty note clears the panel only while a note is showing, so messages from elsewhere
    // stay.
    if (!text && !ShowingLabelNote)
        return;
    ShowingLabelNote = bool(text);
    ShowStatusText(StatusPanelMessage, text);
}

void TFormMain::CheckFontExists(const AnsiString& font)
{
    TFormBarcode::DoesFontExistOnThisPC(font);
}

void TFormMain::ApplyInternalFonts()
{
    // The text field editor reports slot fonts this computer lacks; it is
    // made for that only for the printers that have slots.
    if (FormTextPreview || PrinterModelClass == 1)
        OnDemand(FormTextPreview)->ApplyInternalFonts();
}

void TFormMain::ShowPointerText(const TMessageMaker& text)
{
    // The panel is checked for width before each read-out, so a language change never cuts the
    // text short.
    FitPointerPanel();
    ShowStatusText(StatusPanelPointer, text);
}

void TFormMain::FitObjectTypeLabel()
{
    auto* type = qobject_cast<TUniLabel*>(FindComponent("_LabelType"));
    TControl* panel = type ? type->GetParent() : nullptr;
    if (!panel)
        return;
    // Never narrower than the layout has them.
    const char* const layoutWidth = "LayoutWidth";
    // The layout widths are stored on the first call as Qt dynamic properties and serve as the
    // lower limit every time.
    for (TControl* control : {static_cast<TControl*>(type), panel})
        if (!control->property(layoutWidth).isValid())
            control->setProperty(layoutWidth, control->GetWidth());
    // The names of the shapes and of the other kinds, one after the other.
    int widest = type->property(layoutWidth).toInt();
    for (int index = MessageObjectTypeNames; index <= MessageObjectTypeNames + otBarcode - 1; ++index)
        widest = std::max(widest, CanvasInkWidth(type->GetFont(), MessageTexts[size_t(index)]));
    // The panel grows by exactly as much as the label does. For example, a layout label 80 wide on
    // a 200 panel, with a widest name of 110, becomes 110 on a 230 panel.
    const int grown = widest - type->property(layoutWidth).toInt();
    if (type->GetWidth() == widest)
        return;
    type->SetWidth(widest);
    panel->SetWidth(panel->property(layoutWidth).toInt() + grown);
}

void TFormMain::FitPointerPanel()
{
    // Room for the widest read-out of the current language.
    const int readOut =
        CanvasTextWidth(_StatusBarMainPageStatus->GetFont(), PointerPositionText(-9999.99, -9999.99)) +
        StatusPanelPadding;
    TStatusPanel* pointer = _StatusBarMainPageStatus->GetPanels()->Items(StatusPanelPointer);
    if (pointer->GetWidth() < readOut)
        pointer->SetWidth(readOut);
}

void TFormMain::SetProgress(int percent)
{
    if (ProgressBar)
        ProgressBar->SetPosition(percent);
}

void TFormMain::SetCountdown(int seconds)
{
    // Repaint draws the gauge at once, without waiting for the event loop.
    _GaugeNum1->SetValue(seconds);
    _GaugeNum1->Repaint();
}

void TFormMain::SetBusyCursor(bool busy)
{
    // The cursor is set for the whole screen, so it shows over every window of the program.
    Screen->SetCursor(busy ? crHourGlass : crDefault);
}

void TFormMain::ShowStop(bool shown)
{
    if (StopButton)
        StopButton->Show(shown);
}

void TFormMain::RefreshMainWindow()
{
    Repaint();
}

void TFormMain::RepaintActiveLabel()
{
    if (ActiveLabel)
        ActiveLabel->Invalidate();
}

void TFormMain::ShowPrinterStatus(const WideString& name, const AnsiString& connection)
{
    // Both texts are fixed words, so a language change shows them unchanged.
    ShowStatusText(StatusPanelPrinter, TextAsSaid(ShownText(name)));
    ShowStatusText(StatusPanelConnection, TextAsSaid(ShownText(connection)));
}

void TFormMain::EnablePrinterFunctions(bool postviewAndDiagnostics, bool zeltFunctions)
{
    // These names must exist in the layout, because Button and Item are used here without checks.
    for (const char* name : {"ToolButtonPostview", "ToolButtonDiagnostics"})
        Button(name)->SetEnabled(postviewAndDiagnostics);
    for (const char* name : {"Postview1", "Diagnostics1"})
        Item(name)->SetEnabled(postviewAndDiagnostics);
    for (const char* name : {"ToolButtonUser", "ToolButtonSecurity"})
        Button(name)->SetEnabled(zeltFunctions);
    Item("FontManagement1")->SetVisible(zeltFunctions);
    Item("UserManager1")->SetEnabled(zeltFunctions);
}

int TFormMain::SetActiveLabelScale(int pixelsPerMm)
{
    // A scale below 1, or no active label, changes nothing and returns 0.
    if (!ActiveLabel || pixelsPerMm < 1)
        return 0;
    const int previous = ActiveLabel->Zoom;
    ActiveLabel->Zoom = pixelsPerMm;
    ResizeLabel(ActiveLabel);
    // The previous zoom is returned so that the caller can restore it.
    return previous;
}
