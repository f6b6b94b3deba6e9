/*
 * Holds a whole form description as one raw string in the nested object … end text format: a 980
 * by 640 form named FormGauges with gauges of many classes placed on it. Each object line names a
 * component and its class, and the lines up to its end set that component's properties. Dotted
 * names such as Scale.Max or PeakMin.Shape reach into sub-objects. Sets are written in square
 * brackets, the scope's Channels collection as items between angle brackets, and text in single
 * quotes.
 */
#pragma once
// One form with every gauge, as a layout: the showcase program shows it and
// the layout tests read and write it.
namespace gaugetest {

// The raw string ends at the first )" sequence, so no property text may contain it; inside, quotes
// and line breaks need no escaping. Some values match the ones the tests compute with: ScaleVolts
// is 215 wide and the scope is 137 high. The line meter's three regions split its 50 to 150 scale
// at 83 and 117, each starting where the previous one ends.
inline constexpr const char* GaugeShowcaseLayout = R"(object FormGauges: TForm
  Left = 0
  Top = 0
  Caption = 'Varnimo gauges'
  ClientWidth = 980
  ClientHeight = 640
  Color = clBtnFace
  object LineMeterVolts: TGaugeLineMeter
    Left = 10
    Top = 10
    Width = 90
    Height = 230
    Caption = 'Volts'
    ShowCaption = True
    Scale.Max = 150
    Scale.Min = 50
    Scale.Step = 20
    Scale.SmallStep = 10
    Scale.HeightMax = 14
    Scale.HeightMin = 8
    Scale.Offset = 20
    Region1.FromValue = 50
    Region1.ToValue = 83
    Region2.FromValue = 83
    Region2.ToValue = 117
    Region3.FromValue = 117
    Region3.ToValue = 150
    Value.Value = 104
    Value.Shape = voLine
    Value.Color = clAqua
    PeakMin.Value = 70
    PeakMin.Shape = voTriangle
    PeakMin.Color = clRed
    PeakMax.Value = 140
    PeakMax.Shape = voTriangle
    PeakMax.Color = clYellow
    SetPoint.Value = 120
  end
  object ThermoMeterHead: TGaugeThermoMeter
    Left = 110
    Top = 10
    Width = 100
    Height = 230
    Scale.Max = 150
    Scale.Min = 50
    Scale.Offset = 20
    Scale.Step = 20
    Scale.SmallStep = 4
    Scale.HeightMax = 14
    Scale.HeightMin = 8
    Value.Value = 112
    Value.Visible = False
    PeakMin.Value = 70
    PeakMin.Shape = voTriangle
    PeakMin.Color = clYellow
    PeakMax.Value = 140
    PeakMax.Shape = voTriangle
    PeakMax.Color = clAqua
  end
  object LevelBarInk: TGaugeLevelBar
    Left = 220
    Top = 10
    Width = 24
    Height = 230
    Position = 70
    TickHeight = 4
    Spacing = 1
  end
  object GaugeNumCountdown: TGaugeNum
    Left = 300
    Top = 10
    Width = 120
    Height = 30
    Digits = 4
    Min = -999
    Value = -42
  end
  object GaugeClockTest: TGaugeClock
    Left = 300
    Top = 50
    Width = 160
    Height = 30
    ClockType = ctCustom
    ShowSeconds = True
    Hours = 12
    Minutes = 34
    Seconds = 56
    Palette.Low = clMaroon
    Palette.High = clRed
  end
  object MeterPressure: TGaugeMeter
    Left = 480
    Top = 10
    Width = 240
    Height = 105
    MaxValue = 600
    Position = 380
    Labels = 6
    Scale.Enlarge = 10
    Scale.Percent1 = 45
    Scale.Percent2 = 42
    Caption = 'kPa'
  end
  object AngularMeterSpeed: TGaugeAngularMeter
    Left = 730
    Top = 10
    Width = 240
    Height = 240
    Position = 64
    Spacing = 40
    Decimals = 0
    Caption = 'rpm|x 100'
  end
  object JogMeterFeed: TGaugeJogMeter
    Left = 480
    Top = 130
    Width = 240
    Height = 40
    Value.Value = 5
    Caption = 'mm'
  end
  object ScopeSignal: TGaugeScope
    Left = 480
    Top = 190
    Width = 249
    Height = 137
    MinValue = -100
    MaxValue = 100
    Channels = <
      item
        Color = clYellow
      end
      item
        Color = clAqua
        Style = gsBar
      end>
  end
  object ScaleVolts: TGaugeScale
    Left = 10
    Top = 250
    Width = 215
    Height = 18
    TickMarks = tmBottomRight
    ScaleOffset = 1
    TicksHeight = 3
  end
  object ScaleLevel: TGaugeScale
    Left = 250
    Top = 10
    Width = 30
    Height = 230
    Orientation = voVertical
    Ticks = 10
    TickMarks = tmTopLeft
  end
  object LightsLine: TGaugeLights
    Left = 10
    Top = 280
    LedState = [lsGreen, lsRed]
  end
  object LightsRound: TGaugeLights
    Left = 100
    Top = 280
    Width = 45
    Height = 80
    Orientation = voVertical
    LedType = ltGlassRounded
    LedState = [lsYellow]
  end
  object LedReady: TGaugeLed
    Left = 160
    Top = 280
    Width = 80
    Active = True
    Caption = 'Ready'
  end
  object LedFault: TGaugeLed
    Left = 160
    Top = 310
    Width = 80
    LedType = ltLargeRect
    Caption = 'Fault'
  end
  object UserLedPower: TGaugeUserLed
    Left = 160
    Top = 340
    Width = 40
    Height = 16
    Active = True
    OutlineWidth = 1
  end
  object DigitSingle: TGaugeDigit
    Left = 300
    Top = 100
    Width = 50
    Height = 60
    ShowDecimal = True
    BinaryValue = 239
  end
  object DigitGroupTemp: TGaugeDigitGroup
    Left = 300
    Top = 170
    Width = 160
    Height = 40
    Value = -12.5
    Decimals = 1
  end
  object NavigatorPlayer: TGaugeNavigator
    Left = 10
    Top = 400
    Width = 340
    Height = 25
  end
  object NavigatorNumbers: TGaugeNavigator
    Left = 10
    Top = 440
    Width = 340
    Height = 25
    Numeric = True
    EnabledButtons = [btPower, btPlay, btPause, btPrev, btBack, btStep, btNext, btRecord, btEject]
  end
  object MediaButtonEject: TGaugeMediaButton
    Left = 370
    Top = 400
    ButtonType = btEject
  end
end
)";

} // namespace gaugetest
