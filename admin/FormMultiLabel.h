#pragma once
// TFormMultiLabel: "Multi Label Selection". An ordered list of up to twenty
// label files, kept and reloaded as a label list (".VNS"), joined into one
// multi-label that is sent to the printer or saved as a ".VNM" file.
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <vector>

class TUniListBox;
class TUniToolButton;
class TUniOpenDialog;
class TUniSaveDialog;
class TPrinterLink;
class TUniStatusBar;

class TFormMultiLabel : public TUniForm {
    Q_OBJECT
public:
    explicit TFormMultiLabel(TComponent* AOwner);
    ~TFormMultiLabel() override;

    TUniListBox* _UniListBoxMultiLabels = nullptr;
    TUniToolButton* ToolButtonClearMultiList = nullptr;
    TUniToolButton* ToolButtonAddFilesToMultiLabel = nullptr;
    TUniToolButton* UniToolButtonOpenLabelList = nullptr;
    TUniToolButton* UniToolButtonSaveLabelList = nullptr;
    TUniToolButton* ToolButtonSendMultiLabel = nullptr;
    TUniToolButton* ToolButtonDeleteSelectedLabel = nullptr;
    TUniToolButton* UniToolButtonMultiLabelUp = nullptr;
    TUniToolButton* UniToolButtonMultiLabelDown = nullptr;
    TUniToolButton* ToolButtonSaveVNM = nullptr;
    TUniToolButton* ToolButtonClose = nullptr;
    TUniOpenDialog* _OpenDialog1 = nullptr;
    TUniSaveDialog* _SaveDialog1 = nullptr;
    TUniOpenDialog* _OpenDialog2 = nullptr;
    TUniSaveDialog* _SaveDialog2 = nullptr;
    // What the window last sent where.
    TUniStatusBar* _StatusBarMultiLabel = nullptr;

    // The link the window sends through.
    TPrinterLink* Link;

    // The tags of the send and save buttons.
    enum { SendToPrinter = 0, SaveAsFile = 1 };

    void ToolButtonAddFilesToMultiLabelClick(TObject* Sender);
    void ToolButtonClearMultiListClick(TObject* Sender);
    void ToolButtonDeleteSelectedLabelClick(TObject* Sender);
    void UniToolButtonMultiLabelUpClick(TObject* Sender);
    void UniToolButtonMultiLabelDownClick(TObject* Sender);
    void UniToolButtonSaveLabelListClick(TObject* Sender);
    void UniToolButtonOpenLabelListClick(TObject* Sender);
    void ToolButtonSendMultiLabelClick(TObject* Sender);

    // The label files in sending order.
    std::vector<WideString> LabelFiles() const;
    // Appends files, each refused with the limit message once the list is full.
    void AddLabelFiles(const std::vector<WideString>& files);
    // Sends the multi-label (SendToPrinter) or saves it under a name chosen
    // in the save dialog (SaveAsFile); false when nothing went out (a message
    // said why, or there was nothing to send).
    bool SendOrSave(int tag);

private:
    // Moves the selected entry by `step` (-1 up, 1 down) when it can.
    void MoveSelected(int step);
};

extern TFormMultiLabel* FormMultiLabel;
