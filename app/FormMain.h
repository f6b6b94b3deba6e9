#pragma once
// TFormMain: the program's main window, made from its layout "FormMain".
// For now it only has its caption and size; the menus, tool bars and
// documents come with the label editor.
#include "platform/gui/forms/Form.h"

class TFormMain : public TForm {
    Q_OBJECT
public:
    explicit TFormMain(TComponent* AOwner);
};

extern TFormMain* FormMain;
