// Shows one form with every gauge, some of them moving, for a look at the
// gauges on a real screen. With --shot FILE it saves what the form shows
// and ends.
#include "tests/gauges/GaugeShowcaseLayout.h"

#include "gauges/GaugeScope.h"
#include "gauges/RegisterGauges.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/LayoutText.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace {

class TFormGauges : public TForm {
public:
    explicit TFormGauges(TComponent* AOwner) : TForm(AOwner)
    {
        ControlState |= csReadingState;
        DisableAlign();
        ReadComponentLayoutText(gaugetest::GaugeShowcaseLayout, this);
        ControlState &= ~unsigned(csReadingState);
        EnableAlign();
    }
};

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    RegisterGaugeClasses();
    auto* form = new TFormGauges(Application);
    form->AfterConstruction();
    // A sine and a square wave through the scope's zero line.
    auto* scope = static_cast<TGaugeScope*>(form->FindComponent("ScopeSignal"));
    for (int i = 0; i < 260; ++i) {
        scope->SetData(0, int(80 * std::sin(i / 12.0)));
        scope->SetData(1, (i / 30) % 2 ? 40 : -60);
    }
    Application->MainForm = form;
    form->Show();
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        form->Repaint();
        QCoreApplication::processEvents();
        // The form's window with its windowed children, as the screen shows them.
        const bool saved =
            ClientWidgetOf(form->Handle())->grab().toImage().save(QString::fromLocal8Bit(argv[2]));
        Application->Shutdown();
        return saved ? 0 : 1;
    }
    Application->Run();
    return 0;
}
