#include "gauges/RegisterGauges.h"

#include "gauges/GaugeClock.h"
#include "gauges/GaugeLevelBar.h"
#include "gauges/GaugeNum.h"
#include "gauges/GaugeResources.h"
#include "gauges/GaugeThread.h"
#include "gauges/GaugeTimer.h"
#include "platform/gui/Screen.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterGaugeClasses()
{
    RegisterClasses<TGaugeTimer, TGaugeThread, TGaugeNum, TGaugeClock, TGaugeLevelBar>();
    if (Screen)
        Screen->SetCursors(crGaugeHandPoint, QCursor(Qt::PointingHandCursor));
}
