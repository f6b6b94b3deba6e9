# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCES tools/fuzz/IniFuzz.cpp LAYERS os)
varnimo_fuzz_target(format SOURCES tools/fuzz/FormatFuzz.cpp LAYERS rtl)
varnimo_fuzz_target(layout SOURCES tools/fuzz/LayoutFuzz.cpp LAYERS rtl)
varnimo_fuzz_target(picture SOURCES tools/fuzz/PictureFuzz.cpp LAYERS gui)
varnimo_fuzz_target(lz_uncompress SOURCES tools/fuzz/LzUncompressFuzz.cpp label/LzCodec.cpp)
varnimo_fuzz_target(read_graphic_data SOURCES tools/fuzz/ReadGraphicDataFuzz.cpp label/GraphicData.cpp
                    label/LzCodec.cpp label/MonoPicture.cpp label/LabelFormat.cpp)
varnimo_fuzz_target(script_scanner SOURCES tools/fuzz/ScriptScannerFuzz.cpp label/ScriptScanner.cpp
                    label/LabelFormat.cpp link/KeywordCrc.cpp)
varnimo_fuzz_target(printer_reply SOURCES tools/fuzz/PrinterReplyFuzz.cpp link/ReplyHelpers.cpp
                    link/CommsLog.cpp link/PrinterFraming.cpp link/KeywordCrc.cpp LAYERS rtl)
varnimo_fuzz_target(printer_link SOURCES tools/fuzz/PrinterLinkFuzz.cpp link/PrinterLink.cpp link/TcpClient.cpp
                    link/LinkWait.cpp link/ReceiveRing.cpp link/PrinterFraming.cpp link/CommsLog.cpp
                    link/LinkTexts.cpp link/PrinterSelection.cpp link/KeywordCrc.cpp link/ReplyHelpers.cpp
                    localisation/MessageTexts.cpp LAYERS rtl)
