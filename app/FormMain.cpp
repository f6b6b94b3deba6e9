#include "app/FormMain.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(TComponent* AOwner) : TForm(AOwner, "FormMain") {}
