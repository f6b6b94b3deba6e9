#include "app/FormMain.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(TComponent* AOwner) : TUniForm(AOwner, "FormMain")
{
    Bind(MainMenu1, "MainMenu1");
    Bind(File1, "File1");
    Bind(Exit1, "Exit1");
    Bind(Language1, "Language1");
    Bind(English2, "English2");
    Bind(Help1, "Help1");
    Bind(Help2, "Help2");
    Exit1->OnClick = [this](TObject* Sender) { Exit1Click(Sender); };
}

void TFormMain::Exit1Click(TObject*)
{
    Close();
}
