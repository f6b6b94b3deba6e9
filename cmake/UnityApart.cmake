# Units compiled on their own, outside the unity batches (cmake/Varnimo.cmake):
# a helper, constant or type of theirs has the name of another unit's in the
# same program, so that in one batch the two would clash, or worse, an
# overload of one would be called from the other. Of the test programs every
# such pair has one unit listed, whichever batches they fall in; of the
# libraries the pairs that share a batch (their helpers of one name all have
# the same parameters, so a pair that a new file brings together fails to
# compile, as a redefinition in a "unity_" file: list one of the two). A
# library unit with a `using namespace` of its own is listed too: the units
# after it in a batch would see that namespace's names.
set(VARNIMO_UNITY_APART
    admin/PrinterParameters.cpp
    app/dialogs/FormTextPreview.cpp
    label/LabelWriter.cpp
    label/ObjectPainter.cpp
    label/ScriptScanner.cpp
    label/VariableText.cpp
    localisation/LanguageFiles.cpp
    localisation/ParameterNames.cpp
    net/IcmpEcho.cpp
    net/MimeUtils.cpp
    net/SyncSmtpClient.cpp
    platform/barcode/BarcodePainter.cpp
    platform/gui/comctrls/PageScroller.cpp
    platform/gui/comctrls/TreeView.cpp
    platform/gui/dialogs/Dialogs.cpp
    platform/gui/forms/RegisterControls.cpp
    platform/gui/windows/Keyboard.cpp
    platform/os/MessageWindow.cpp
    platform/os/SerialDevice.cpp
    platform/rtl/LayoutText.cpp
    tests/admin/NetworkMonitorTest.cpp
    tests/admin/ParametersWindowTest.cpp
    tests/admin/PrinterParametersTest.cpp
    tests/admin/SendFilesTest.cpp
    tests/app/DocumentsTest.cpp
    tests/app/LanguageMenusTest.cpp
    tests/app/OpenedLabelTest.cpp
    tests/app/OwnFilesAcrossLanguagesTest.cpp
    tests/app/PrintedLabelTest.cpp
    tests/app/ShippedLanguagesTest.cpp
    tests/app/SystemDialogsLanguageTest.cpp
    tests/app/ToolbarIconsTest.cpp
    tests/app/dialogs/FormTextPreviewTest.cpp
    tests/diagnostics/ScopePageTest.cpp
    tests/label/LabelRoundTripTest.cpp
    tests/label/LabelWriterTest.cpp
    tests/label/LzCodecTest.cpp
    tests/label/MonochromeTest.cpp
    tests/label/ObjectImagesTest.cpp
    tests/language-files/LanguageFilesTest.cpp
    tests/link/LinkHostilePeerTest.cpp
    tests/link/LinkSimulatorTest.cpp
    tests/link/PrinterLinkTest.cpp
    tests/net/SocksTestServer.cpp
    tests/platform/gui/forms/LayoutFitTest.cpp
    tests/platform/gui/stdctrls/ButtonsAndEditsTest.cpp
    tests/platform/os/WinsockSelectTest.cpp
    tests/platform/rtl/FloatConvTest.cpp
    tests/platform/rtl/StringListTest.cpp
    tests/printer-sim/PrinterTest.cpp
    tests/printer-sim/ServiceTest.cpp
    tests/printer-sim/SimulatorMisbehaviourTest.cpp
    tests/printer-sim/SimulatorProcessTest.cpp
    tests/serial/terminal/TerminalBufferTest.cpp
    tests/serial/terminal/TerminalWindowTest.cpp
    tests/serial/terminal/VT100EmulatorTest.cpp
    tests/widgets/controls/UniListViewTest.cpp
    widgets/core/UniApiFiles.cpp
    widgets/core/UniApiShell.cpp
    widgets/core/UniApiSystem.cpp)
