#pragma once
// What a label window needs of the main window above it: its tools and
// commands, its object read-out, its pop-up menu, the user's preferences,
// and for reading and writing label text its debug panel and recent files.
// The main window installs its own host at start-up (SetLabelHost); until
// then, and in tests, the plain host below stands in: it does nothing and
// answers with the preferences' defaults.
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Color.h"
#include "platform/rtl/Types.h"

class TComponent;
class TImage;

class TLabelHost {
public:
    virtual ~TLabelHost() = default;

    // The label tools of the main window: enabled when the first label
    // opens, disabled when the last one closes.
    virtual void EnableLabelTools() {}
    virtual void DisableLabelTools() {}
    // ToolButtonNextLabel and NextLabel1.
    virtual void EnableNextLabel(bool /*enabled*/) {}
    // Selects a favourite printer as the current printer.
    virtual void SelectPrinter(const WideString& /*favourite*/) {}
    // The Save command on the active label (ToolButtonSaveClick).
    virtual void SaveActiveLabel() {}
    // Stops a program exit in progress (ClosingFlag).
    virtual void ClearClosingFlag() {}
    // Drops a file name from the list of open files.
    virtual void RemoveOpenFile(const WideString& /*fileName*/) {}
    // The object read-out of the main window (sizes in millimetres).
    virtual void ShowObjectInfo(int /*type*/, int /*angle*/, int /*size*/, float /*lineWidth*/, float /*y*/,
                                float /*x*/, float /*height*/, float /*width*/)
    {
    }
    // Empties the object read-out: no object is current.
    virtual void ClearObjectInfo() {}
    // _PopupMenu2, the object menu of label windows and their objects, when
    // it is to pop up by itself on a right click.
    virtual TComponent* ObjectPopupMenu() { return nullptr; }
    // Pops the object menu up at the mouse: with the items of the current
    // object when `forCurrent`, for an object of type `type`.
    virtual void ShowObjectMenu(bool /*forCurrent*/, int /*type*/) {}

    // The drawing tool: -1 the pointer, else the object type the next band makes.
    virtual int CurrentTool() { return -1; }
    // Back to the pointer tool.
    virtual void ChooseCursorTool() {}
    // Line width of new objects, millimetres.
    virtual float DefaultLineWidth() { return 0.5f; }
    // The main window's commands that the label window calls.
    virtual void DeleteObjects() {}
    virtual void EditLabelData() {}
    virtual void EditSizePosition() {}
    virtual void EditText() {}
    virtual void EditBarcode() {}
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    // Repaints the active label once the current message is done.
    virtual void RepaintSoon() {}
    // The pointer position text of the status bar.
    virtual void ShowPointerText(const TMessageMaker& /*text*/) {}
    // A note on the object being placed or edited, in the status bar (a text
    // the printer would cut); no text (an empty maker) takes the note away.
    virtual void ShowLabelNote(const TMessageMaker& /*text*/) {}
    // A picture for a new graphic: chosen by the user and turned black and
    // white; a new image owned by `owner`, or null when cancelled.
    virtual TImage* ChooseGraphic(TComponent* /*owner*/) { return nullptr; }

    // View menu: "Grid" (Grid1) and "Crosshairs" (Crosshairs1).
    virtual bool GridOn() { return false; }
    virtual bool CrosshairsOn() { return false; }
    // Preferences: the grid size item (0 "1mm", 1 "2mm", 2 "5mm"), the black
    // box around the label, field borders and the two ruler colours.
    virtual int GridSizeIndex() { return 1; }
    virtual bool BlackAroundLabel() { return true; }
    virtual bool ShowFieldBorders() { return false; }
    virtual TColor RulerColour() { return TColor(0xF0FBFF); }
    virtual TColor RulerFontColour() { return TColor(0x505050); }

    // What the label writer and the label script reader ask.
    // Preferences: "Create (.bak) backup copies of labels when saving"
    // (CheckBoxCreateBackupLabels, unchecked by default).
    virtual bool CreateBackupLabels() { return false; }
    // Label data: "Store printer details with the label"
    // (CheckBoxStoreCommunicationSettings).
    virtual bool StoreCommunicationSettings() { return false; }
    // Puts a saved file at the top of the recent-file list.
    virtual void UpdateRecentFiles(const WideString& /*fileName*/) {}
    // The debug panel (_PanelDebug with _MemoDebug): the reader writes one
    // line per command there while the panel is visible.
    virtual bool DebugPanelVisible() { return false; }
    virtual void ClearDebugMemo() {}
    virtual void AddDebugLine(const AnsiString& /*line*/) {}
    // Warns when a font a label names is missing on this computer
    // (TFormBarcode::DoesFontExistOnThisPC).
    virtual void CheckFontExists(const AnsiString& /*font*/) {}
};

// The installed host; never null.
TLabelHost* LabelHost();
// Installs a host (not owned; nullptr brings the plain one back).
void SetLabelHost(TLabelHost* host);
