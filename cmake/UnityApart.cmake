# Units compiled on their own, outside the unity batches (cmake/Varnimo.cmake):
# a helper or constant of theirs has the name of another unit's in the same
# program.
set(VARNIMO_UNITY_APART
    tests/admin/NetworkMonitorTest.cpp
    tests/admin/PrinterParametersTest.cpp
    tests/app/DocumentsTest.cpp
    tests/app/LanguageMenusTest.cpp
    tests/app/dialogs/FormTextPreviewTest.cpp
    tests/diagnostics/ScopePageTest.cpp
    tests/link/LinkSimulatorTest.cpp
    tests/link/PrinterLinkTest.cpp
    tests/platform/rtl/FloatConvTest.cpp
    tests/platform/rtl/StringListTest.cpp
    tests/printer-sim/SimulatorProcessTest.cpp
    tests/serial/terminal/TerminalBufferTest.cpp
    tests/serial/terminal/TerminalWindowTest.cpp
    tests/serial/terminal/VT100EmulatorTest.cpp
    tests/widgets/controls/UniListViewTest.cpp)
