/*
 * Behaviour of the straight meters' parts: markers that take their named default picture back
 * whenever their bitmap becomes empty, scale setters that keep the decimals and the log-scale
 * bounds in range, label formatting, the thermometer scale's starting values and the tick-count
 * helper that caps graduations.
 */
#include "gauges/GaugeLinearParts.h"

#include "gauges/GaugeResources.h"
#include "gauges/GaugeSysUtils.h"
#include "platform/rtl/FloatConv.h"

#include <algorithm>
#include <cmath>

// ================================================================ TGaugeLiniarIndicator

TGaugeLiniarIndicator::TGaugeLiniarIndicator(const char* ADefaultImage, QObject* parent)
    : TGaugePersistent(parent), Bitmap(std::make_unique<TBitmap>()), DefaultImage(ADefaultImage)
{
    // The default picture loads before OnChange is hooked, so building a marker reports nothing.
    LoadBitmap();
    Bitmap->OnChange = [this](TObject*) {
        // An emptied bitmap gets its default back before the change is reported.
        LoadBitmap();
        Changed();
    };
}

TGaugeLiniarIndicator::~TGaugeLiniarIndicator()
{
    Bitmap->OnChange = nullptr;
}

void TGaugeLiniarIndicator::LoadBitmap()
{
    if (!Bitmap->Empty())
        return;
    // The handler is detached during the load, so loading cannot re-enter LoadBitmap and report a
    // second change.
    const TNotifyEvent saved = Bitmap->OnChange;
    Bitmap->OnChange = nullptr;
    LoadGaugeBitmap(Bitmap.get(), DefaultImage);
    Bitmap->OnChange = saved;
}

void TGaugeLiniarIndicator::SetBitmap(TBitmap* AValue)
{
    Bitmap->Assign(AValue);
}

// ================================================================ TGaugeLineMeterScale

void TGaugeLineMeterScale::SetDecimals(int AValue)
{
    SetField(Decimals, std::clamp(AValue, 0, 18));
}

void TGaugeLineMeterScale::SetScaleType(TGaugeScaleType AValue)
{
    // Together with SetMax and SetMin, this check keeps both bounds of a logarithmic scale at zero
    // or above.
    if (AValue == voLogarithmic && (Max < 0 || Min < 0))
        return;
    SetField(ScaleType, AValue);
}

void TGaugeLineMeterScale::SetMax(double AValue)
{
    if (ScaleType == voLogarithmic && AValue < 0)
        return;
    SetField(Max, AValue);
}

void TGaugeLineMeterScale::SetMin(double AValue)
{
    if (ScaleType == voLogarithmic && AValue < 0)
        return;
    SetField(Min, AValue);
}

AnsiString TGaugeLineMeterScale::DisplayValue(double AValue) const
{
    return FormatTextWith(FormatText, FloatToStrF(AValue, ffFixed, 8, Decimals));
}

TGaugeThermoMeterScale::TGaugeThermoMeterScale(QObject* parent) : TGaugeLineMeterScale(parent)
{
    Max = 100;
    Min = 0;
    Offset = 5;
    Step = 10;
    SmallStep = 1;
    HeightMax = 8;
    HeightMin = 5;
}

int GaugeTickCount(double Range, double Step, int Limit)
{
    // The test !(Step > 0) also rejects a NaN step. With Range 100 and Step 0.05 there would be
    // 2000 steps, more than Limit, so the result is -1; a negative range also gives -1.
    if (!(Step > 0) || !std::isfinite(Range))
        return -1;
    const double n = std::trunc(Range / Step);
    if (!(n >= 0) || n > Limit)
        return -1;
    return int(n);
}
