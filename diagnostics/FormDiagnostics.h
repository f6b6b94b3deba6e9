#pragma once
// TFormDiagnostics: "Diagnostics", the service engineer's workbench. One
// window of eight pages; nearly every control sends one plain-text command to
// the selected printer through one command path and shows what came back:
// hardware tests and test formats, single commands, analogue read-outs on
// gauges, the printer model, printhead set-up and board voltages, a raw
// terminal on a serial port of its own, the printer settings check and its
// service reports, print-cycle profiles and timings, the scope trace on
// charts, and a knowledge base of service notes. Its handlers live in one
// file per page: FormDiagnostics.cpp (the window and the command path),
// FormDiagnosticsService.cpp, FormDiagnosticsReadouts.cpp,
// FormDiagnosticsSerial.cpp, FormDiagnosticsReport.cpp,
// FormDiagnosticsMechanical.cpp, FormDiagnosticsScope.cpp and
// FormDiagnosticsKnowledge.cpp.
#include "admin/LinkStopButton.h"
#include "diagnostics/DiagnosticsCommands.h"
#include "diagnostics/EnterKey.h"
#include "diagnostics/ScopeAnalysis.h"
#include "localisation/LanguageSwitch.h"
#include "widgets/controls/UniForms.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TServiceReportFile;
class TUniPageControl;
class TUniTabSheet;
class TUniToolBar;
class TUniToolButton;
class TUniSpeedButton;
class TUniButton;
class TUniLabel;
class TUniPanel;
class TUniCheckBox;
class TUniComboBox;
class TUniRadioGroup;
class TUniStatusBar;
class TUniLabeledEdit;
class TTimer;
class TImageList;
class TGaugeThermoMeter;
class TGaugeLineMeter;
class TGaugeMeter;
class TGaugeLinearMeter;
class TTabSheet;
class TGaugeClock;
class TSioComPort;
class TSioSLController;
class TSioStatusLight;
class TSioTerminal;
class TRepeatedSend;
struct TInputPanel;
class TUniScrollBox;
class TUniSplitter;
class TUniMemo;
class TUniImage;
class TUniOpenDialog;
class TUniSaveDialog;
class TChart;
class TChartSeries;
class TLineSeries;
class TFrameCommand;
class TFrameKnowledge;
struct TSettingRow;

// The reply of the last diagnostics exchange; nothing clears it between
// exchanges.
extern AnsiString DiagnosticsReply;

class TFormDiagnostics : public TUniForm, public TLanguageFollower {
    Q_OBJECT
public:
    explicit TFormDiagnostics(TComponent* AOwner);
    ~TFormDiagnostics() override;

    TUniPageControl* PageControlService = nullptr;
    TUniTabSheet* _TabSheet1 = nullptr;   // "Service"
    TUniTabSheet* _TabSheet6 = nullptr;   // "Service Report"
    TUniTabSheet* _TabSheet2 = nullptr;   // "Developer"
    TUniTabSheet* _TabSheet4 = nullptr;   // "Mechanical"
    TUniTabSheet* _TabSheet5 = nullptr;   // "     Serial     "
    TUniTabSheet* _TabSheet7 = nullptr;   // "  Oscilloscope  "
    TUniTabSheet* _TabSheet3 = nullptr;   // "Model"
    TUniTabSheet* _TabSheet122 = nullptr; // "Expert"
    // What the last exchange sent to which printer and how it ended.
    TUniStatusBar* _StatusBarDiagnostics = nullptr;

    // Service page: test formats, hardware tests, inputs, single commands.
    TUniToolBar* _ToolBarTestFormats = nullptr;
    TUniToolButton* ToolButtonTestFormat[6] = {};
    TImageList* _ImageListOrvikTestFormats = nullptr;
    TUniPanel* _PanelMerow = nullptr;
    TUniSpeedButton* SpeedButtonHeadSolenoid = nullptr;
    TUniSpeedButton* SpeedButtonTestLEDs = nullptr;
    TUniSpeedButton* SpeedButtonErrorRelay = nullptr;
    TUniSpeedButton* SpeedButtonHeadEnergy = nullptr;
    TUniSpeedButton* SpeedButtonInhibit = nullptr;
    TUniSpeedButton* SpeedButtonClutchSolenoid = nullptr;
    TUniSpeedButton* SpeedButtonPurgeInk = nullptr;
    TUniSpeedButton* SpeedButtonReverseFoilMotor = nullptr;
    TUniSpeedButton* SpeedButtonForwardFoilMotor = nullptr;
    TUniSpeedButton* SpeedButtonFoilLow = nullptr;
    TUniSpeedButton* SpeedButtonInkOut = nullptr;
    TUniSpeedButton* SpeedButtonAirPurgeOn = nullptr;
    TUniSpeedButton* SpeedButtonAirPurgeOff = nullptr;
    TUniSpeedButton* SpeedButtonInSolenoid = nullptr;
    TUniSpeedButton* SpeedButtonOutSolenoid = nullptr;
    TUniSpeedButton* SpeedButtonReadFoilEncoder = nullptr;
    TUniSpeedButton* SpeedButtonReadCarriageEncoder = nullptr;
    TUniLabel* _LabelSolenoidInDistance = nullptr;
    TUniLabel* _LabelSolenoidOutDistance = nullptr;
    TUniLabel* _LabelFoilEncoderReading = nullptr;
    TUniLabel* _LabelCarriageEncoderReading = nullptr;
    TUniSpeedButton* SpeedButtonReadInterruptActivity2 = nullptr;
    TUniSpeedButton* SpeedButtonShowLevels = nullptr;
    TUniSpeedButton* SpeedButtonPrintLabel = nullptr;
    TUniSpeedButton* SpeedButtonDeleteLabel = nullptr;
    TUniSpeedButton* SpeedButtonAutoPrintOn = nullptr;
    TUniSpeedButton* SpeedButtonAutoPrintOff = nullptr;
    TUniSpeedButton* SpeedButtonOpenDoor = nullptr;
    TUniSpeedButton* SpeedButtonCloseDoor = nullptr;
    TUniSpeedButton* SpeedButtonTestDoor = nullptr;
    TUniSpeedButton* SpeedButtonTestTime = nullptr;
    TUniLabeledEdit* LabeledEditTestTime = nullptr;
    TUniSpeedButton* SpeedButtonServiceData = nullptr;
    TUniLabel* _LabelPrintCycles = nullptr;
    TUniLabel* _LabelServiceTimes = nullptr;
    TUniSpeedButton* SpeedButtonServiceReset = nullptr;
    TUniSpeedButton* SpeedButtonInkUsage = nullptr;
    TUniLabel* _LabelInkUsage = nullptr;
    TUniSpeedButton* SpeedButtonDefaultPrinter = nullptr;
    TUniSpeedButton* SpeedButtonRunning = nullptr;
    TUniSpeedButton* SpeedButtonPaused = nullptr;
    TUniSpeedButton* SpeedButtonResetGeneralError = nullptr;
    TUniSpeedButton* SpeedButtonClearErrorList = nullptr;
    TGaugeClock* _GaugeClock1 = nullptr;
    TUniSpeedButton* SpeedButtonStartStopClock = nullptr;

    // Service page: the analogue read-outs.
    TUniPanel* _PanelAToDChannels = nullptr;
    TGaugeThermoMeter* _gaugeThermoMeter1 = nullptr; // printhead
    TGaugeThermoMeter* _gaugeThermoMeter2 = nullptr; // board
    TGaugeLineMeter* _gaugeLineMeter1 = nullptr;     // air pressure
    TGaugeMeter* _GaugeMeter1 = nullptr;             // head voltage
    TUniLabel* _LabelPrintTemp = nullptr;
    TUniLabel* _LabelBoardTemp = nullptr;
    TUniLabel* _LabelAirPressure = nullptr;
    TUniLabel* _LabelMeter = nullptr;
    TUniSpeedButton* SpeedButtonAToD = nullptr;
    TUniCheckBox* CheckBoxReadAToD = nullptr;
    TTimer* _TimerAToD = nullptr;

    // Developer page.
    TUniSpeedButton* SpeedButtonShellMode = nullptr;
    TUniSpeedButton* SpeedButtonFaxMode = nullptr;
    TUniSpeedButton* SpeedButtonFaxModeOff = nullptr;
    TUniSpeedButton* _SpeedButtonMechDebug = nullptr;
    TUniSpeedButton* _UniSpeedButton6 = nullptr;
    TUniSpeedButton* _UniSpeedButton7 = nullptr;
    TUniSpeedButton* _UniSpeedButton8 = nullptr;
    TUniButton* _ButtonParams[4] = {};
    TUniLabeledEdit* UniLabeledEdit[4] = {};

    // Mechanical page: print-cycle profiles (the debug label runs the
    // profile too) and the print-cycle timings.
    TUniToolBar* _ToolBarBlocks = nullptr;
    TUniToolButton* ToolButtonBrakes = nullptr;
    TUniToolButton* ToolButtonAccelerate = nullptr;
    TUniToolButton* ToolButtonSolenoid = nullptr;
    TUniToolButton* ToolButtonWait = nullptr;
    TUniToolButton* ToolButtonDecelerate = nullptr;
    TUniToolButton* ToolButtonPrint = nullptr;
    TUniToolButton* ToolButtonMoveDistance = nullptr;
    TUniToolButton* ToolButtonMoveTime = nullptr;
    TUniToolButton* ToolButtonMoveToSetPoint = nullptr;
    TUniToolButton* ToolButtonEngageFoil = nullptr;
    TUniToolButton* ToolButtonSolenoidOut = nullptr;
    TUniToolButton* ToolButtonSolenoidIn = nullptr;
    TUniLabel* _LabelBlockSyntax = nullptr;
    TUniLabeledEdit* LabeledEditMechanicalBlock = nullptr;
    TUniRadioGroup* RadioGroupMotors = nullptr;
    TUniRadioGroup* RadioGroupDirection = nullptr;
    TUniRadioGroup* RadioGroupSwitch = nullptr;
    TUniRadioGroup* RadioGroupState = nullptr;
    TUniPanel* _PanelStartSpeed = nullptr;
    TUniPanel* _PanelEndSpeed = nullptr;
    TUniPanel* _PanelDistance = nullptr;
    TUniPanel* _PanelTime = nullptr;
    TUniLabeledEdit* LabeledEditStartSpeed = nullptr;
    TUniLabeledEdit* LabeledEditEndSpeed = nullptr;
    TUniLabeledEdit* LabeledEditDistance = nullptr;
    TUniLabeledEdit* LabeledEditTime = nullptr;
    TUniToolButton* ToolButtonAddBlock = nullptr;
    TUniToolButton* ToolButtonNewProfile = nullptr;
    TUniToolButton* ToolButtonCopyProfile = nullptr;
    TUniToolButton* ToolButtonSwapProfile = nullptr;
    TUniToolButton* ToolButtonOpenProfile = nullptr;
    TUniToolButton* ToolButtonSaveProfile = nullptr;
    TUniToolButton* ToolButtonSendProfile = nullptr;
    TUniToolButton* ToolButtonGetPrintcyleInformation = nullptr;
    TUniLabeledEdit* LabeledEditMechanicalString = nullptr;
    TUniLabeledEdit* LabeledEditMechanicalTemp = nullptr;
    TUniCheckBox* CheckBoxWithBlockText = nullptr;
    TUniToolBar* _ToolBar3 = nullptr;
    TTimer* _Timer1 = nullptr;
    TUniOpenDialog* _OpenDialogPrintCycleString = nullptr;
    TUniSaveDialog* _SaveDialogPrintCycleString = nullptr;
    TImageList* _ImageListBlocks = nullptr;
    TUniPanel* _PanelPrintCycleTimings = nullptr;
    TUniImage* _ImagePrintCycle = nullptr;
    // The value labels of the timings, in the order they are asked.
    std::array<TUniLabel*, 19> TimingLabels{};
    // The tag of the block button last pressed (0: none yet).
    int CurrentBlockTag = 0;

    // Model page: the model, the printhead set-up and the board voltages.
    TUniComboBox* _ComboBoxPrinters = nullptr;
    TUniSpeedButton* SpeedButtonSetModel = nullptr;
    TUniSpeedButton* SpeedButtonReadModel = nullptr;
    TUniPanel* _PanelPrinthead = nullptr;
    TGaugeLineMeter* _gaugeLineMeter10 = nullptr;
    TUniLabel* _Label123 = nullptr; // band
    TUniLabel* _Label183 = nullptr; // raw value
    TUniLabel* _Label17 = nullptr;  // printhead type
    TUniLabel* _Label295 = nullptr; // cable
    TUniSpeedButton* SpeedButtonPrintheadType = nullptr;
    TUniCheckBox* CheckBoxReadPrintheadSetup = nullptr;
    TTimer* _TimerBand = nullptr;
    TUniPanel* _PanelVoltage = nullptr;
    TUniSpeedButton* _UniSpeedButton3 = nullptr;
    TUniSpeedButton* _UniSpeedButton5 = nullptr;
    TUniSpeedButton* _UniSpeedButton4 = nullptr;
    TUniLabeledEdit* _EditLowVoltage = nullptr;
    TUniLabeledEdit* _EditHighVoltage = nullptr;
    TUniSpeedButton* _UniSpeedButton11 = nullptr;
    TUniLabel* _LabelLow = nullptr;
    TUniLabel* _LabelHigh = nullptr;

    // Serial page.
    TUniToolButton* ToolButtonConnect = nullptr;
    TUniToolButton* ToolButtonDisconnect = nullptr;
    TUniToolButton* ToolButtonSendMessage = nullptr;
    TUniToolButton* ToolButtonClearInboundData = nullptr;
    TUniToolButton* ToolButtonCopyInboundDataToClipBoard = nullptr;
    TUniToolButton* ToolButtonAddCharacter = nullptr;
    TUniToolButton* ToolButtonSaveTerminal = nullptr;
    TUniToolButton* ToolButtonMessageFind = nullptr;
    TUniRadioGroup* RadioGroupComPort = nullptr;
    TUniRadioGroup* RadioGroupBaudRate = nullptr;
    TUniRadioGroup* RadioGroupParity = nullptr;
    TUniRadioGroup* RadioGroupData = nullptr;
    TUniRadioGroup* RadioGroupStop = nullptr;
    TUniRadioGroup* RadioGroupCommsMessage = nullptr;
    TUniRadioGroup* RadioGroupSendMessage = nullptr;
    TUniLabeledEdit* LabeledEditMessage1 = nullptr;
    TUniLabeledEdit* LabeledEditMessage2 = nullptr;
    TUniLabeledEdit* LabeledEditMessageCharacter = nullptr;
    TUniLabeledEdit* LabeledEditMessageNumber = nullptr;
    TUniLabel* _LabelConnection = nullptr;
    TUniLabel* _LabelCharactersRead = nullptr;
    // What arrived since the terminal connected or was cleared.
    long long CharactersRead = 0;
    WideString CharactersReadCaption;
    void ShowCharactersRead();
    TSioComPort* _SioComPort1 = nullptr;
    TSioSLController* _SioSLController1 = nullptr;
    // "BREAK", "CTS", "DCD", "DSR", "ERROR", "RING", "RXD", "TXD".
    TSioStatusLight* _SioStatusLight[8] = {};
    TSioTerminal* _SioTerminal1 = nullptr;

    // Service Report page: the settings check and the service report.
    TUniToolButton* ToolButtonDownloadSettings = nullptr;
    TUniToolButton* ToolButtonOpenReport = nullptr;
    TUniToolButton* ToolButtonSaveReport = nullptr;
    TUniToolButton* ToolButtonClearReport = nullptr;
    TUniToolButton* ToolButtonLoadPrinter = nullptr;
    TUniToolButton* ToolButtonGetLoadedLabel = nullptr;
    TUniComboBox* _ComboBox1 = nullptr; // company
    TUniComboBox* _ComboBox2 = nullptr; // service engineer
    TUniLabel* _Label308 = nullptr;     // date
    TUniLabeledEdit* LabeledEditFilter = nullptr;
    TUniPanel* _UniPanel39 = nullptr;
    TUniPanel* _UniPanel52 = nullptr;
    TUniImage* _ImageWrong = nullptr;
    TUniImage* _ImageQuestion = nullptr;
    TUniImage* _ImageIgnore = nullptr;
    TUniImage* _ImageTick = nullptr;
    // By verdict: wrong, normal, problem, other printhead.
    std::array<TUniScrollBox*, 4> VerdictBoxes{};
    TUniScrollBox* _ScrollBoxError = nullptr;
    TUniScrollBox* _ScrollBoxTick = nullptr;
    TUniScrollBox* _ScrollBoxQuestion = nullptr;
    TUniScrollBox* _ScrollBoxIgnore = nullptr;
    TUniMemo* _MemoEngineer = nullptr;
    TUniOpenDialog* _OpenDialogReport = nullptr;
    TUniSaveDialog* _SaveDialogReport = nullptr;
    // The command rows; null where none is.
    static constexpr int MaxCommandFrames = 150;
    std::array<TFrameCommand*, MaxCommandFrames> CommandFrames{};
    int16_t CommandFrameCount = 0;

    // Oscilloscope page.
    TUniToolButton* ToolButtonScopeData = nullptr;
    TUniToolButton* ToolButtonOpenData = nullptr;
    TUniToolButton* ToolButtonSaveData = nullptr;
    TUniToolButton* ToolButtonClearData = nullptr;
    TUniToolButton* ToolButtonCopyData = nullptr;
    TUniToolButton* ToolButtonTrackWeb = nullptr;
    TUniToolButton* ToolButtonSaveBitmap = nullptr;
    TUniPanel* _PanelMerowDiagnostics = nullptr;
    TUniLabeledEdit* LabeledEditGraphTitle = nullptr;
    TUniLabeledEdit* LabeledEditPrintheadSerial = nullptr;
    TUniLabeledEdit* LabeledEditControllerSerial = nullptr;
    TUniPageControl* PageControlScope = nullptr;
    TUniTabSheet* _TabSheetSpeed = nullptr;
    TUniTabSheet* _TabSheetDistance = nullptr;
    TUniTabSheet* _TabSheetStore1 = nullptr;
    TUniTabSheet* _TabSheetStore2 = nullptr;
    TUniTabSheet* _TabSheetSetup = nullptr;
    TUniTabSheet* _TabSheetTimings = nullptr;
    TChart* _ChartScopeData = nullptr;
    TChart* _ChartScopeData2 = nullptr;
    TChart* _ChartPrintCycle = nullptr;
    TLineSeries* _LineSeries2 = nullptr; // inhibit
    TLineSeries* _LineSeries3 = nullptr; // print cycle
    // The traces of the speed and distance charts, by TScopeTrace.
    std::array<TChartSeries*, TraceCount> SpeedSeries{};
    std::array<TChartSeries*, TraceCount> DistanceSeries{};
    TUniImage* _ImagePrevious1 = nullptr;
    TUniImage* _ImagePrevious2 = nullptr;
    TUniCheckBox* CheckBoxShowCarriageEncoder = nullptr;
    TUniCheckBox* CheckBoxShowFoilEncoder = nullptr;
    TUniCheckBox* CheckBoxShowFoilClutch = nullptr;
    TUniCheckBox* CheckBoxShowHeadDown = nullptr;
    TUniCheckBox* CheckBoxShowOutSolenoid = nullptr;
    TUniCheckBox* CheckBoxShowInSolenoid = nullptr;
    TUniCheckBox* CheckBoxShowPrinting = nullptr;
    TUniCheckBox* CheckBoxSpeedDirection = nullptr;
    TUniCheckBox* CheckBoxShowTrigger = nullptr;
    TUniCheckBox* CheckBoxShowDoor = nullptr;
    TUniCheckBox* CheckBoxShowLegend = nullptr;
    TUniMemo* _MemoTimings = nullptr;
    TUniOpenDialog* _OpenDialogScopeData = nullptr;
    TUniSaveDialog* _SaveDialogScopeData = nullptr;
    TUniSaveDialog* _SaveScopeDataBitmap = nullptr;
    // The scope file text: what was last captured or loaded, one record a
    // line after the header.
    AnsiString ScopeText;
    // Counts per millimetre of the carriage and foil encoders, as the last
    // analysis read them.
    double Encoder1Dpm = 12;
    double Encoder2Dpm = 5;
    // The pause between asking for the encoders and for the trace.
    int ScopeCapturePauseMs = 1000;
    // The scope set-up's check boxes in the order the settings file keeps
    // them: "Carriage Encoder", "Foil Encoder", "Foil Clutch", "Head Down",
    // "Out Solenoid", "In Solenoid", "Printing", "Speed Direction",
    // "Trigger", "Door", "Legend".
    static constexpr int ScopeSetupBoxCount = 11;
    std::array<TUniCheckBox*, ScopeSetupBoxCount> ScopeSetupBoxes() const;

    // Expert page: the knowledge base.
    TUniToolButton* ToolButtonClearFilter = nullptr;
    TUniLabeledEdit* LabeledEditFindKnowledge = nullptr;
    TUniScrollBox* _UniScrollBox3 = nullptr;
    TUniScrollBox* _UniScrollBox22 = nullptr;
    TUniImage* _ImageNotes = nullptr;
    static constexpr int MaxKnowledgeFrames = 150;
    std::array<TFrameKnowledge*, MaxKnowledgeFrames> KnowledgeFrames{};
    int16_t KnowledgeFrameCount = 0;

    // ---------------------------------------------------------------- the command path
    // Every command of the window goes out through one of these; the reply
    // lands in DiagnosticsReply. The link shows its own message when an
    // exchange fails; the status line says what went to which printer, then
    // what it answered or why the exchange failed. While an exchange runs
    // (the link's message box lets timers and clicks through) no second one
    // starts: these return false.
    // The chooser: the keyword form, or the escape form for a command that
    // has no keyword form.
    bool SendCommand(const TDiagnosticsCommand& command);
    bool SendCommand(const AnsiString& escapeForm, const AnsiString& keywordForm);
    // The text as it stands.
    bool SendText(const AnsiString& text);
    // Several reads at once: a printer's "ERROR:" line for one of them is
    // no failure of the exchange.
    bool SendBatch(const AnsiString& text);
    bool ExchangeRunning() const { return Exchanging; }
    // The value of a one-command reply and of one command of a batch.
    static AnsiString Value();
    static AnsiString Field(const AnsiString& key);
    // Says in a message box that something the user typed cannot go to the
    // printer; a typed text with a control character never does.
    void RefuseEntry(const WideString& what);

    // True while the printer is in diagnostics mode.
    bool DiagnosticsMode = false;

    // ---------------------------------------------------------------- window
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Ctrl+A and Ctrl+F on the key's press, with the modifiers it came with.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // Another page shows its own last message on the status line.
    void PageControlServiceChange(TObject* Sender);
    void SpeedButtonStartStopClockClick(TObject* Sender);
    void SpeedButtonEnterDiagnosticsModeClick(TObject* Sender);
    void SpeedButtonExitDiagnosticsModeClick(TObject* Sender);

    // ---------------------------------------------------------------- hardware tests and test formats
    void ToolButtonTestFormatClick(int format);
    void SpeedButtonSolenoidDownClick(TObject* Sender);
    void SpeedButtonSolenoidUpClick(TObject* Sender);
    void SpeedButtonGreenLEDFiveSecondsClick(TObject* Sender);
    void SpeedButtonRedLEDFiveSecondsClick(TObject* Sender);
    void SpeedButtonGeneralErrorRelay1SecondClick(TObject* Sender);
    void SpeedButtonHeadEnergy1SecondClick(TObject* Sender);
    void SpeedButtonInhibit1SecondClick(TObject* Sender);
    void SpeedButtonClutchSolenoidClick(TObject* Sender);
    void SpeedButtonPurgeInkClick(TObject* Sender);
    void SpeedButtonRotateClockwise2cmClick(TObject* Sender);
    void SpeedButtonRotateAntiClockwise2cmClick(TObject* Sender);
    void SpeedButtonMotorBrake1SecondClick(TObject* Sender);
    void SpeedButtonInkOutClick(TObject* Sender);
    void SpeedButtonAirPurgeOnClick(TObject* Sender);
    void SpeedButtonAirPurgeOffClick(TObject* Sender);
    void SpeedButtonCarriageHomeClick(TObject* Sender);
    void SpeedButtonFoilAntiClockwiseClick(TObject* Sender);
    void SpeedButtonFoilClockWiseClick(TObject* Sender);
    void SpeedButtonIncreaseAntiClockWiseFoilSpeedClick(TObject* Sender);
    void SpeedButtonIncreaseClockWiseFoilSpeedClick(TObject* Sender);
    void SpeedButtonReadFoilEncoderClick(TObject* Sender);
    void SpeedButtonReadCarriageEncoderClick(TObject* Sender);
    void SpeedButtonReadInterruptActivityClick(TObject* Sender);

    // ---------------------------------------------------------------- single commands
    void SpeedButtonPrintLabelClick(TObject* Sender);
    void SpeedButtonDeleteLabelClick(TObject* Sender);
    void SpeedButtonAutoPrintOnClick(TObject* Sender);
    void SpeedButtonAutoPrintOffClick(TObject* Sender);
    void SpeedButtonOpenDoorClick(TObject* Sender);
    void SpeedButtonCloseDoorClick(TObject* Sender);
    void SpeedButtonTestDoorClick(TObject* Sender);
    void SpeedButtonTestTimeClick(TObject* Sender);
    void SpeedButtonServiceDataClick(TObject* Sender);
    void SpeedButtonServiceResetClick(TObject* Sender);
    void SpeedButtonInkUsageClick(TObject* Sender);
    void SpeedButtonDefaultPrinterClick(TObject* Sender);
    void SpeedButtonRunningClick(TObject* Sender);
    void SpeedButtonPausedClick(TObject* Sender);
    void SpeedButtonResetGeneralErrorClick(TObject* Sender);
    void SpeedButtonClearErrorListClick(TObject* Sender);
    void SpeedButtonFaxModeClick(TObject* Sender);
    void SpeedButtonFaxModeOffClick(TObject* Sender);
    void _SpeedButtonMechDebugClick(TObject* Sender);
    void _UniSpeedButton6Click(TObject* Sender);
    void _UniSpeedButton7Click(TObject* Sender);
    void _UniSpeedButton8Click(TObject* Sender);
    void _ButtonParamsClick(int parameter);
    void ToolButtonShellModeClick(TObject* Sender);
    void SpeedButtonSetModelClick(TObject* Sender);
    void SpeedButtonReadModelClick(TObject* Sender);

    // ---------------------------------------------------------------- analogue read-outs
    void SpeedButtonAToDClick(TObject* Sender);
    void SpeedButtonPrintheadTypeClick(TObject* Sender);
    void _UniSpeedButton3Click(TObject* Sender);
    void _UniSpeedButton5Click(TObject* Sender);
    void _UniSpeedButton4Click(TObject* Sender);
    void _UniSpeedButton11Click(TObject* Sender);
    // 1 from the start of a printhead set-up reading to its end.
    int PrintheadSetupBusy = 0;

    // ---------------------------------------------------------------- settings check and service report
    void ToolButtonDownloadSettingsClick(TObject* Sender);
    // Asks the printer (mode 2) or reads the report file (any other mode)
    // for one batch; false when the printer did not answer.
    bool ReadOrLoadSettings(int16_t mode, const AnsiString& batch, AnsiString& answers,
                            const TServiceReportFile* report);
    // Puts a new row into the group its value's judgement gives; it stays
    // there.
    void PlaceCommand(TFrameCommand* frame, const TSettingRow& row, int currentHead, const AnsiString& value);
    // Makes a row; its index in CommandFrames, or -1 when there is no room.
    int AddACommand(int currentHead, const TSettingRow& row, const WideString& description,
                    const AnsiString& answers);
    void ClearCommand();
    // Puts the value of a row just made, and of the others when it needs
    // more room, in the one column of values.
    void AlignValueColumn(TFrameCommand* added);
    // The tip over a row's description: the description whole, or why the
    // value was not judged.
    void ShowDescriptionTip(TFrameCommand* frame);
    // The rows' descriptions follow a language switch.
    void LanguageChanged() override;
    // Where the rows' values stand (0: no row yet).
    int ValueColumn = 0;
    void FindCommand(const WideString& filter);
    void LabeledEditFilterKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void ToolButtonGetLoadedLabelClick(TObject* Sender);
    void ToolButtonSaveReportClick(TObject* Sender);
    void ToolButtonClearReportClick(TObject* Sender);
    void ToolButtonLoadPrinterClick(TObject* Sender);
    // The rows that exist, in the order of CommandFrames.
    std::vector<TFrameCommand*> CommandRows() const;

    // ---------------------------------------------------------------- print-cycle profiles and timings
    void ToolButtonBrakesClick(TObject* Sender);
    void LabeledEditStartSpeedChange(TObject* Sender);
    void ToolButtonAddBlockClick(TObject* Sender);
    void ToolButtonNewProfileClick(TObject* Sender);
    void ToolButtonCopyProfileClick(TObject* Sender);
    void ToolButtonSwapProfileClick(TObject* Sender);
    void ToolButtonOpenProfileClick(TObject* Sender);
    void ToolButtonSaveProfileClick(TObject* Sender);
    void ToolButtonSendProfileClick(TObject* Sender);
    void LabeledEditMechanicalStringChange(TObject* Sender);
    void _Timer1Timer(TObject* Sender);
    void ToolButtonGetPrintcyleInformationClick(TObject* Sender);
    // The block buttons, in the order of the block bar.
    std::array<TUniToolButton*, 12> BlockButtons() const;

    // ---------------------------------------------------------------- scope
    void ToolButtonScopeDataClick(TObject* Sender);
    void ToolButtonOpenDataClick(TObject* Sender);
    void ToolButtonSaveDataClick(TObject* Sender);
    void ToolButtonClearDataClick(TObject* Sender);
    void ToolButtonCopyDataClick(TObject* Sender);
    void ToolButtonTrackWebClick(TObject* Sender);
    void ToolButtonSaveBitmapClick(TObject* Sender);
    void MerowScope();
    void ClearSeries();
    void LabeledEditGraphTitleChange(TObject* Sender);
    void _ChartScopeDataDblClick(TObject* Sender);
    void _ChartScopeData2DblClick(TObject* Sender);

    // ---------------------------------------------------------------- knowledge base
    void LabeledEditFindKnowledgeKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    TEnterKey KnowledgeEnter;
    TEnterKey FilterEnter;
    // Makes a row; its index in KnowledgeFrames, or -1 when there is no room.
    int AddKnowledge(const AnsiString& itemNumber, const AnsiString& description,
                     const AnsiString& pictureFile);
    void ClearNotes();
    void ToolButtonClearFilterClick(TObject* Sender);
    void ShowKnowledgePicture(TFrameKnowledge* Row);
    // What the status line says of the last search (empty: it found notes).
    WideString KnowledgeStatus;

    // ---------------------------------------------------------------- serial terminal
    void ToolButtonConnectClick(TObject* Sender);
    void ToolButtonDisconnectClick(TObject* Sender);
    void ToolButtonSendMessageClick(TObject* Sender);
    void ToolButtonAddCharacterClick(TObject* Sender);
    void ToolButtonClearInboundDataClick(TObject* Sender);
    void ToolButtonCopyInboundDataToClipBoardClick(TObject* Sender);
    // Where the terminal's capture file is named ("KIVOTERM.CAP" in the data
    // folder); the window leaves capture off.
    static std::string TerminalCaptureFile();
    // Whether a repeated message is still going out.
    bool Sending() const;

private:
    void BindControls();
    void BindHandlers();
    void BindServiceHandlers();
    void BindReadoutHandlers();
    void BindSerialHandlers();
    void BindReportControls();
    void BindMechanicalControls();
    void BindScopeControls();
    void BindKnowledgeControls();
    void LoadPickLists();
    // The pictures of the pages are drawn when the window first shows, not
    // while the program starts.
    void LoadPagePictures();
    void LoadReportPictures();
    void LoadMechanicalPictures();
    bool PagePicturesLoaded = false;
    bool FocusPagesAtActivation = false;
    void ShowMechanicalPageForClass1();
    void ShowMechanicalPageAsLaidOut();
    // The print block's caption as the layout has it, before a Zelt printer changed it.
    std::optional<WideString> PrintLayoutCaption;
    void ListKnowledge(const WideString& filter);
    void StoreChartPicture(TChart* chart, const AnsiString& fileName);
    void ShowBlockPictures(int pressedTag);
    // Shows and hides the Service Report's two halves around the making of rows.
    void ShowReportHalves(bool shown);
    void SetUpTerminal();
    void LoadTestFormatPictures();
    void ShowServicePageForClass1();
    void ResetReadouts();
    // The read-outs as the layout shows them, before any printer's reading.
    struct TLayoutReadouts {
        std::vector<std::pair<TUniLabel*, WideString>> Captions;
        std::vector<std::pair<TUniPanel*, TColor>> Colours;
        // Values only: a gauge's scale is set up, not read.
        struct TLinear {
            TGaugeLinearMeter* Gauge;
            double Value, PeakMin, PeakMax;
        };
        std::vector<TLinear> Gauges;
        std::vector<std::pair<TGaugeThermoMeter*, std::pair<TColor, TColor>>> ThermometerColours;
        int MeterMin = 0, MeterMax = 0, MeterPosition = 0;
    } LayoutReadouts;
    void KeepLayoutReadouts();
    // The head voltage dial and its caption as the layout has them.
    void ResetHeadVoltage();
    // Every reading of the printer shown before goes.
    void ClearReadings();
    // The printer whose readings the window shows.
    WideString ReadingsPrinter;
    // The status line says a page's own last message: what a page's last
    // exchange or action came to is kept for it.
    std::map<TTabSheet*, WideString> PageStatus;
    // The page an exchange under way belongs to, when it is not the page
    // shown (a continuous read-out goes on while another page shows).
    TTabSheet* ExchangePage = nullptr;
    void SayOnStatusLine(const WideString& text);
    bool Exchange(const AnsiString& command, bool ignoreErrors);
    // A command that changes what the printer holds, after the user agreed.
    bool Confirmed(const WideString& question);
    void ReadSolenoid(const TDiagnosticsCommand& command, TUniLabel* distance);
    void ReadEncoder(const TDiagnosticsCommand& command, TUniLabel* reading);
    void ColourPanels(const TInputPanel* panels, size_t count, int16_t bits);
    void SendTypedValue(const char* word, TUniLabeledEdit* edit, const WideString& what);
    // Stops a continuous read-out and says once why its reading stopped.
    void StopReadout(TTimer* timer, const WideString& why);
    void ShowConnection();
    void UpdateSerialButtons();
    // The port number for "Other": asked of the user; 0 when cancelled.
    int ChooseOtherPort();

    bool Exchanging = false;
    std::unique_ptr<TRepeatedSend> Sender;

public:
    // The status line's Stop, shown while the window waits for the printer.
    std::unique_ptr<TLinkStopButton> StopButton;
};

extern TFormDiagnostics* FormDiagnostics;
