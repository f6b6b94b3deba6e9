#pragma once
// TFormMain: the program's main window, made from its layout "FormMain" of
// the Unicode widget layer's classes. For now it has its caption, size and
// main menu; the tool bars and documents come with the label editor.
#include "widgets/controls/UniForms.h"
#include "widgets/controls/UniMenus.h"

class TFormMain : public TUniForm {
    Q_OBJECT
public:
    explicit TFormMain(TComponent* AOwner);

    TUniMainMenu* MainMenu1 = nullptr;
    TUniMenuItem* File1 = nullptr;
    TUniMenuItem* Exit1 = nullptr;
    TUniMenuItem* Language1 = nullptr;
    TUniMenuItem* English2 = nullptr;
    TUniMenuItem* Help1 = nullptr;
    TUniMenuItem* Help2 = nullptr;

    void Exit1Click(TObject* Sender);
};

extern TFormMain* FormMain;
