# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCES tools/fuzz/IniFuzz.cpp platform/os/IniDocument.cpp platform/os/CodePages.cpp
                    platform/os/CodePageTables.cpp platform/os/LastError.cpp)
varnimo_fuzz_target(printer_reply SOURCES tools/fuzz/PrinterReplyFuzz.cpp link/ReplyHelpers.cpp link/CommsLog.cpp
                    link/PrinterFraming.cpp link/KeywordCrc.cpp platform/os/Folders.cpp platform/os/CodePages.cpp
                    platform/os/CodePageTables.cpp platform/os/LastError.cpp)
varnimo_fuzz_target(format SOURCES tools/fuzz/FormatFuzz.cpp platform/rtl/Format.cpp platform/rtl/FloatConv.cpp
                    platform/rtl/IntConv.cpp platform/rtl/Conversions.cpp platform/rtl/DateTime.cpp
                    platform/rtl/StrUtils.cpp platform/os/CodePages.cpp platform/os/CodePageTables.cpp
                    platform/os/LastError.cpp)
varnimo_fuzz_target(printer_link SOURCES tools/fuzz/PrinterLinkFuzz.cpp link/PrinterLink.cpp link/TcpClient.cpp
                    link/LinkWait.cpp link/ReceiveRing.cpp link/PrinterFraming.cpp link/CommsLog.cpp
                    link/LinkTexts.cpp link/PrinterSelection.cpp link/KeywordCrc.cpp link/ReplyHelpers.cpp
                    platform/os/CommPort.cpp platform/os/SerialDevice.cpp platform/os/SerialPorts.cpp
                    platform/os/Winsock.cpp platform/os/Clock.cpp platform/os/LastError.cpp
                    platform/os/ProfileStrings.cpp platform/os/IniDocument.cpp platform/os/CodePages.cpp
                    platform/os/CodePageTables.cpp platform/os/Folders.cpp platform/rtl/Conversions.cpp
                    platform/rtl/DateTime.cpp platform/rtl/IntConv.cpp platform/rtl/Exceptions.cpp
                    platform/rtl/StrUtils.cpp platform/rtl/Format.cpp platform/rtl/FloatConv.cpp)
