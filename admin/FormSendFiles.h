#pragma once
// TFormSendFiles: "Download files". Sends several label files at once, each
// as one message to the current favourite printer, or copies them into the
// folder of the preference "Default USB / SD directory". A file is ticked in
// the list once it has been sent or copied.
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <vector>

class TCheckListBox;
class TUniButton;
class TProgressBar;
class TUniRadioGroup;
class TUniOpenDialog;
class TPrinterLink;

class TFormSendFiles : public TUniForm {
    Q_OBJECT
public:
    explicit TFormSendFiles(TComponent* AOwner);
    ~TFormSendFiles() override;

    TCheckListBox* _CheckListBox1 = nullptr;
    TUniButton* ButtonSendFiles = nullptr;
    TUniButton* ButtonClose = nullptr;
    TProgressBar* _ProgressBarSending = nullptr;
    TUniRadioGroup* RadioGroupDestination = nullptr;
    TUniOpenDialog* _OpenDialog1 = nullptr;

    // The link the window sends through.
    TPrinterLink* Link;

    // The destinations of RadioGroupDestination.
    enum { ToCurrentFavourite = 0, ToUsbFolder = 1 };

    void ButtonSendFilesClick(TObject* Sender);
    void ButtonCloseClick(TObject* Sender);
    // Sends or copies the files, in order, to the chosen destination.
    void SendFiles(const std::vector<WideString>& files);
};

extern TFormSendFiles* FormSendFiles;
