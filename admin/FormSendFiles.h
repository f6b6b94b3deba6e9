#pragma once
// TFormSendFiles: "Download files". Sends several label files at once, each
// as one message to the current favourite printer, or copies them into the
// folder of the preference "Default USB / SD directory". A file is ticked in
// the list once it has been sent or copied; the status line then says how many
// went where. Only printers of the Zelt family take label files.
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <vector>

class TCheckListBox;
class TUniButton;
class TProgressBar;
class TUniRadioGroup;
class TUniOpenDialog;
class TPrinterLink;
class TUniStatusBar;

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
    // What the last run sent or copied where.
    TUniStatusBar* _StatusBarSendFiles = nullptr;

    // The link the window sends through.
    TPrinterLink* Link;

    // The destinations of RadioGroupDestination.
    enum { ToCurrentFavourite = 0, ToUsbFolder = 1 };

    // The list, progress and status line of the last run stay while the
    // current printer is the one they were sent to; another printer starts
    // afresh.
    void FormShow(TObject* Sender);
    void ButtonSendFilesClick(TObject* Sender);
    void ButtonCloseClick(TObject* Sender);
    // Sends or copies the files, in order, to the chosen destination.
    void SendFiles(const std::vector<WideString>& files);

private:
    // Sends or copies each file in turn, ticking it; how many went. A failed
    // send or copy ends the run.
    int SendEach(const std::vector<WideString>& files, bool toPrinter, const WideString& folder);
    // The printer the last run was made with.
    WideString LastRunPrinter;
};

extern TFormSendFiles* FormSendFiles;
