#pragma once
// TFormMain: the program's main window, the frame of the label windows. It
// owns the menus, the five tool bars, the status bar, the settings file and
// the document, editing and arrangement commands, and it is the host the
// label windows ask for their tools, commands and preferences.
#include "admin/LinkStopButton.h"
#include "admin/PrinterCommands.h"
#include "app/LabelDocuments.h"
#include "app/SettingsFile.h"
#include "label/LabelHost.h"
#include "link/LinkInterfaces.h"
#include "widgets/controls/UniForms.h"

#include <map>
#include <memory>
#include <string>

class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;
class TCoolBar;
class TUniStatusBar;
class TStatusPanel;
class TProgressBar;
class TLabel;
class TPanel;
class TMemo;
class TUniOpenDialog;
class TUniSaveDialog;
class TTimer;
class TImage;
class TFormLabel;
class TGaugeNum;

// The base of the main window; the one place that names it.
using TMainFormBase = TUniForm;

class TFormMain : public TMainFormBase, public TLabelHost, public TLinkDisplay, public TPrinterCommandHost {
    Q_OBJECT
public:
    explicit TFormMain(TComponent* AOwner);
    ~TFormMain() override;

    // Controls the code works with (the rest are found by name).
    TCoolBar* _CoolBarTop = nullptr;
    TCoolBar* _CoolBarLeft = nullptr;
    TCoolBar* _CoolBarRight = nullptr;
    TToolBar* _ToolBarMain = nullptr;
    TToolBar* _ToolBarToPrinter = nullptr;
    TToolBar* _ToolBarArrange = nullptr;
    TToolBar* _ToolBarShapes = nullptr;
    TToolBar* _ToolBarObjectProperties = nullptr;
    TUniStatusBar* _StatusBarMainPageStatus = nullptr;
    TMemo* _MemoDebug = nullptr;
    TPanel* _PanelDebug = nullptr;
    TUniOpenDialog* _OpenDialog1 = nullptr;
    TUniSaveDialog* _SaveDialog1 = nullptr;
    TUniOpenDialog* _OpenPictureDialog1 = nullptr;
    TTimer* _Timer1 = nullptr;
    TPopupMenu* _PopupMenu2 = nullptr;
    TMenuItem* Grid1 = nullptr;
    TMenuItem* Crosshairs1 = nullptr;
    TMenuItem* ObjectProperties1 = nullptr;
    TMenuItem* ShapesToolbar2 = nullptr;
    TMenuItem* ArrangeToolbar1 = nullptr;
    TMenuItem* Printertoolbar1 = nullptr;
    TToolButton* ToolButtonCursor = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TGaugeNum* _GaugeNum1 = nullptr;

    // Window events.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormResize(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void _Timer1Timer(TObject* Sender);

    // Documents.
    void ToolButtonNewClick(TObject* Sender);
    bool CreateBlankLabel();
    // The selected printer's label size and resolution; the resolution
    // becomes the one the label drawing uses.
    TPrinterGeometry TakeSelectedPrinterGeometry(WideString* problem);
    void ToolButtonOpenClick(TObject* Sender);
    // Opens a label file; an empty name asks for one (or takes the recent
    // entry of a recent-file item). True when a label window shows it.
    bool OpenLabelFile(const WideString& fileName, TObject* Sender);
    void ToolButtonSaveClick(TObject* Sender);
    void ToolButtonSaveAsClick(TObject* Sender);
    void Close1Click(TObject* Sender);
    void NextLabel1Click(TObject* Sender);
    void UpdateRecentFiles(const WideString& fileName) override;
    void RefreshRecentMenu();
    // Pictures dropped on the window become graphics of the active label.
    void DropFiles(const std::vector<WideString>& files);

    // Editing.
    void ToolButtonCircleClick(TObject* Sender);
    void ReleaseToolButtons();
    void ToolButtonDeleteClick(TObject* Sender);
    void ToolButtonCopyClick(TObject* Sender);
    void ToolButtonCutClick(TObject* Sender);
    void ToolButtonPasteClick(TObject* Sender);
    void Text2Click(TObject* Sender);
    void Barcode1Click(TObject* Sender);
    void Size1Click(TObject* Sender);
    void Nonvisualdata1Click(TObject* Sender);
    void ClearObjectInfo() override;

    // Arrangement.
    void ToolButtonAlignLeftClick(TObject* Sender);
    void LeftofLabel1Click(TObject* Sender);
    void ToolButtonZoomInClick(TObject* Sender);
    void ToolButtonZoomOutClick(TObject* Sender);
    void _N1Pixel1Click(TObject* Sender);
    void N53mm1Click(TObject* Sender);

    // Tool bars.
    static AnsiString ToolbarDockName(TToolBar* bar);
    void RestoreToolbars(TToolBar* bar, const AnsiString& dock, int height, int width, int left, int top);
    void RemoveSeparation(TToolBar* bar);
    void _ToolBarMainEndDock(TObject* Sender, TObject* Target, int X, int Y);

    // Languages and help.
    void LanguageClick(const AnsiString& language);
    // Checks the current language's items in both language menus.
    void ShowCurrentLanguage();
    void Help2Click(TObject* Sender);
    void ToolButtonDeveloperClick(TObject* Sender);

    // Settings.
    void ReadSettings();
    void WriteSettings();
    // The values the window holds, as the settings file stores them.
    TSettingsValues CurrentSettings();
    // Checks the diagnostics window's scope boxes as the settings say, once
    // that window has been made.
    void ShowScopeTraces();

    void DisableLabelTools() override;

    // TLabelHost.
    void EnableLabelTools() override;
    void EnableNextLabel(bool enabled) override;
    void SelectPrinter(const WideString& favourite) override;
    void SaveActiveLabel() override;
    void ClearClosingFlag() override;
    void RemoveOpenFile(const WideString& fileName) override;
    void ShowObjectInfo(int type, int angle, int size, float lineWidth, float y, float x, float height,
                        float width) override;
    void ShowObjectMenu(bool forCurrent, int type) override;
    bool GridOn() override;
    bool CrosshairsOn() override;
    int GridSizeIndex() override;
    bool BlackAroundLabel() override;
    bool ShowFieldBorders() override;
    TColor RulerColour() override;
    TColor RulerFontColour() override;
    int CurrentTool() override;
    void ChooseCursorTool() override;
    float DefaultLineWidth() override;
    void DeleteObjects() override;
    void EditLabelData() override;
    void EditSizePosition() override;
    void EditText() override;
    void EditBarcode() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void RepaintSoon() override;
    void ShowPointerText(const TMessageMaker& text) override;
    // A note on what is being edited, in the status bar's message panel;
    // none takes the note away (and leaves any other message).
    void ShowLabelNote(const TMessageMaker& text) override;
    // A text in a panel of the status bar, which grows to hold it; made
    // again when the language changes (ShowStatusTextsAgain).
    void ShowStatusText(int panel, const TMessageMaker& text);
    // Every text of the status bar made again, in the current language.
    void ShowStatusTextsAgain();
    TImage* ChooseGraphic(TComponent* owner) override;
    bool CreateBackupLabels() override;
    bool StoreCommunicationSettings() override;
    bool DebugPanelVisible() override;
    void ClearDebugMemo() override;
    void AddDebugLine(const AnsiString& line) override;
    // A font a label names is looked for among this computer's fonts; the
    // barcode dialog warns when it is missing.
    void CheckFontExists(const AnsiString& font) override;

    // TLinkDisplay: how a printer exchange shows its progress.
    void SetProgress(int percent) override;
    void SetCountdown(int seconds) override;
    void SetBusyCursor(bool busy) override;
    void RefreshMainWindow() override;
    void ShowStop(bool shown) override;
    // The status bar's Stop, shown while a printer is asked.
    std::unique_ptr<TLinkStopButton> StopButton;

    // TPrinterCommandHost: what the printer commands show on the window.
    void ShowPrinterStatus(const WideString& name, const AnsiString& connection) override;
    // The message panel: what the last command sent where.
    void ShowStatusMessage(const TMessageMaker& text) override;
    void EndStatusMessage(const WideString& text) override;
    void EnablePrinterFunctions(bool postviewAndDiagnostics, bool zeltFunctions) override;
    // The text field editor takes "InternalFonts.ini" for the selected printer.
    void ApplyInternalFonts() override;
    void RepaintActiveLabel() override;
    int SetActiveLabelScale(int pixelsPerMm) override;

    TLabelDocuments Documents;
    // The private copy buffer: label text of the copied objects.
    std::string ClipboardText;
    // Problems met while starting (shown once the window is up).
    std::vector<WideString> StartupProblems;
    // Scope traces and communications time-outs kept for the windows that show them.
    TSettingsValues StoredSettings;

    // A menu item or tool button of the window by its name.
    TMenuItem* Item(const char* name);
    TToolButton* Button(const char* name);

protected:
    void Dispatch(TMessage& Message) override;

private:
    // What saving to a new file changes of a label, to put back when the
    // file could not be written.
    struct TLabelName {
        WideString FileName;
        AnsiString Title;
        WideString ShownTitle;
        AnsiString ShownTitleSent;
        uint8_t HasFile = 0;
    };
    static TLabelName NameOf(const TFormLabel& label);
    static void RestoreName(TFormLabel& label, const TLabelName& name);
    void OnClick(const char* name, std::function<void(TObject*)> handler);
    void SetLabelToolsEnabled(bool enabled);
    // The pointer read-out's panel, wide enough for its widest text.
    void FitPointerPanel();
    // The property bar's type name has room for the longest type name of
    // the language shown (and its panel with it).
    void FitObjectTypeLabel();
    // The progress bar over its panel of the status bar (`panel`, as the bar
    // draws it).
    void PlaceProgressBar(const TRect& panel);
    // Runs one step of the start-up; a failure is noted and the next step
    // runs. The note is message `text` with the failure's reason as %0:s
    // and `name` (a file) as %1:s.
    void StartupStep(int text, const WideString& name, const std::function<void()>& step);
    // Names the label after its new file: the file name and, when the code
    // page holds it, the title; otherwise the message that says the title
    // stays.
    WideString GiveLabelFileName(TFormLabel& label, const WideString& fileName);
    // The file the user chooses to save the label to, in `chosen`; false
    // when none is to be written (cancelled, shown by another label window,
    // or an existing file the user keeps).
    bool ChooseSaveName(const TFormLabel& label, WideString& chosen);
    void ShowStartupProblems();
    // A picture of the user's own ("about.bmp" in the data folder) on the About button.
    void ShowOwnAboutPicture(const AnsiString& fileName);
    // The picture file, converted to black and white in the dither window, as
    // an image of `owner`; null (the reason shown) when it cannot be read.
    TImage* LoadPictureForLabel(const WideString& fileName, TComponent* owner);

    uint8_t FirstShow = 1;
    uint8_t NonClientPress = 0;
    // The message panel shows a note of the label editor (not a command's message).
    bool ShowingLabelNote = false;
    // How the text of each panel of the status bar was made, by panel.
    std::map<int, TMessageMaker> StatusTexts;
    // Puts a text into a panel of the status bar.
    void SetStatusPanelText(int panel, const WideString& text);
    bool Saving = false;
    TLinkDisplay* PreviousLinkDisplay = nullptr;
};

// The developer tools (language files, screen pictures) are offered when
// the environment variable VARNIMO_DEVELOPER is "1".
bool DeveloperToolsWanted();

// Globals of the main window.
extern TFormMain* FormMain;
extern int32_t CurrentTool;
extern float DefaultLineWidth;
extern uint8_t ClosingFlag;
