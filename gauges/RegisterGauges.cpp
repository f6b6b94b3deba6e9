/*
 * Registers the gauge classes by meta-object so layouts can create them by class name, then maps
 * the gauges' hand cursor to the pointing-hand cursor.
 */
#include "gauges/RegisterGauges.h"

#include "gauges/GaugeAngularMeter.h"
#include "gauges/GaugeClock.h"
#include "gauges/GaugeDigit.h"
#include "gauges/GaugeJogMeter.h"
#include "gauges/GaugeLeds.h"
#include "gauges/GaugeLevelBar.h"
#include "gauges/GaugeLights.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeNavigator.h"
#include "gauges/GaugeNum.h"
#include "gauges/GaugeResources.h"
#include "gauges/GaugeScale.h"
#include "gauges/GaugeScope.h"
#include "gauges/GaugeThermoMeter.h"
#include "gauges/GaugeThread.h"
#include "gauges/GaugeTimer.h"
#include "platform/gui/forms/Screen.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterGaugeClasses()
{
    RegisterClasses<TGaugeTimer, TGaugeThread, TGaugeNum, TGaugeClock, TGaugeLevelBar, TGaugeThermoMeter,
                    TGaugeMeter>();
    RegisterClasses<TGaugeScale, TGaugeAngularMeter, TGaugeJogMeter, TGaugeScope, TGaugeLights, TGaugeLed,
                    TGaugeUserLed, TGaugeDigit, TGaugeDigitGroup, TGaugeNavigator, TGaugeMediaButton>();
    // Read from a layout, a line meter starts from its plain values, not its sample graduation.
    TClassInfo lineMeter;
    // The line meter gets a hand-built entry whose factory passes false as the second constructor
    // argument, instead of going through RegisterClasses.
    lineMeter.MetaObject = &TGaugeLineMeter::staticMetaObject;
    lineMeter.Create = [](TComponent* Owner) -> TPersistent* { return new TGaugeLineMeter(Owner, false); };
    RegisterClassInfo(lineMeter);
    // Without a Screen the cursor step is skipped, and the classes above are registered all the
    // same.
    if (Screen)
        Screen->SetCursors(crGaugeHandPoint, QCursor(Qt::PointingHandCursor));
}
