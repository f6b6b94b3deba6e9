// The program's main window with a caption and menu items outside the code
// page, as a translation into Chinese or Greek gives them. The end-to-end
// test starts it, reads the window's title from the X server and
// photographs the window with its menu bar.
#include "app/FormMain.h"
#include "gauges/RegisterGauges.h"
#include "platform/gui/forms/Application.h"
#include "widgets/controls/UniMenus.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    Application->SetTitle("Varnimo");
    RegisterGaugeClasses();
    Application->CreateForm(FormMain);
    FormMain->SetCaption(u"Varnimo \u2014 \u4E2D\u6587 \u20AC");
    if (auto* file = dynamic_cast<TUniMenuItem*>(FormMain->FindComponent("File1")))
        file->SetCaption(u"&File \u0394");
    if (auto* languages = dynamic_cast<TUniPopupMenu*>(FormMain->FindComponent("_PopupMenu1"))) {
        auto* chinese = new TUniMenuItem(FormMain);
        chinese->SetCaption(u"\u4E2D\u6587");
        chinese->SetRadioItem(true);
        languages->Items()->Add(chinese);
    }
    Application->Run();
    Application->Shutdown();
    return 0;
}
