#pragma once
// One form with every gauge, as a layout: the showcase program shows it and
// the layout tests read and write it.
namespace gaugetest {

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
    Left = 260
    Top = 10
    Width = 120
    Height = 30
    Digits = 4
    Min = -999
    Value = -42
  end
  object GaugeClockTest: TGaugeClock
    Left = 260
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
    Left = 440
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
end
)";

} // namespace gaugetest
