# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCES tools/fuzz/IniFuzz.cpp LAYERS os)
varnimo_fuzz_target(format SOURCES tools/fuzz/FormatFuzz.cpp LAYERS rtl)
varnimo_fuzz_target(layout SOURCES tools/fuzz/LayoutFuzz.cpp LAYERS rtl)
varnimo_fuzz_target(picture SOURCES tools/fuzz/PictureFuzz.cpp LAYERS gui)
varnimo_fuzz_target(lz_uncompress SOURCES tools/fuzz/LzUncompressFuzz.cpp label/LzCodec.cpp label/LzSuffixSearch.cpp
                    LIBS PkgConfig::DIVSUFSORT)
varnimo_fuzz_target(read_graphic_data SOURCES tools/fuzz/ReadGraphicDataFuzz.cpp label/GraphicData.cpp
                    label/LzCodec.cpp label/LzSuffixSearch.cpp label/MonoPicture.cpp label/LabelFormat.cpp
                    LIBS PkgConfig::DIVSUFSORT)
varnimo_fuzz_target(script_scanner SOURCES tools/fuzz/ScriptScannerFuzz.cpp label/ScriptScanner.cpp
                    label/LabelFormat.cpp link/KeywordCrc.cpp)
varnimo_fuzz_target(printer_reply SOURCES tools/fuzz/PrinterReplyFuzz.cpp link/ReplyHelpers.cpp
                    link/CommsLog.cpp link/PrinterFraming.cpp link/KeywordCrc.cpp LAYERS rtl)
varnimo_fuzz_target(printer_link SOURCES tools/fuzz/PrinterLinkFuzz.cpp link/PrinterLink.cpp link/TcpClient.cpp
                    link/LinkWait.cpp link/ReceiveRing.cpp link/PrinterFraming.cpp link/CommsLog.cpp
                    link/LinkTexts.cpp link/PrinterSelection.cpp link/KeywordCrc.cpp link/ReplyHelpers.cpp
                    localisation/MessageTexts.cpp LAYERS rtl)
# The Unicode layer's UTF-7 and UTF-8 decoders and the byte-order-mark loader.
set(VARNIMO_UNICODE_FUZZ_SOURCES widgets/core/Utf7.cpp widgets/core/WideConversions.cpp widgets/core/UniErrors.cpp
    widgets/core/ResourceStrings.cpp widgets/core/LocaleInfo.cpp)
varnimo_fuzz_target(utf7 SOURCES tools/fuzz/Utf7Fuzz.cpp ${VARNIMO_UNICODE_FUZZ_SOURCES} LAYERS rtl)
varnimo_fuzz_target(utf8 SOURCES tools/fuzz/Utf8Fuzz.cpp ${VARNIMO_UNICODE_FUZZ_SOURCES} LAYERS rtl)
varnimo_fuzz_target(bom SOURCES tools/fuzz/BomFuzz.cpp ${VARNIMO_UNICODE_FUZZ_SOURCES}
                    widgets/core/WideStrings.cpp widgets/core/UniStreams.cpp widgets/core/UniFiler.cpp
                    widgets/core/WStrUtils.cpp widgets/core/UniApiText.cpp widgets/core/UniApiFiles.cpp
                    widgets/core/WideFiles.cpp widgets/core/WidePaths.cpp widgets/core/WideStrUtils.cpp
                    widgets/core/FormatStrings.cpp LAYERS rtl)
# The mail client's decoders and its reading of SMTP replies.
varnimo_fuzz_target(mime SOURCES tools/fuzz/MimeFuzz.cpp net/MimeUtils.cpp net/MailHeaders.cpp net/SmtpReply.cpp
                    LAYERS rtl)
# The barcode library over any text for any type.
varnimo_fuzz_target(barcode_text SOURCES tools/fuzz/BarcodeTextFuzz.cpp LIBS varnimo_barcode)
# Rich text read from files and the clipboard.
varnimo_fuzz_target(rtf SOURCES tools/fuzz/RtfFuzz.cpp platform/gui/comctrls/RichText.cpp LAYERS rtl os)
# The serial terminal's VT100 parser and emulator, and its map loaders.
varnimo_fuzz_target(vt100 SOURCES tools/fuzz/VT100Fuzz.cpp serial/SioBase.cpp serial/terminal/SioVT100Parser.cpp
                    serial/terminal/SioVT100Emulator.cpp serial/terminal/SioTerminalEmulator.cpp
                    serial/terminal/SioTTYEmulator.cpp serial/terminal/SioTerminalBuffer.cpp
                    serial/terminal/SioTerminalArray.cpp serial/terminal/SioEmuCommand.cpp
                    serial/terminal/SioLineAttrArray.cpp serial/terminal/SioKeyboardMapping.cpp
                    serial/terminal/SioCharSetMapping.cpp LAYERS os rtl)
# The label script reader on a label window, and the writer on what it read.
varnimo_fuzz_target(label_script SOURCES tools/fuzz/LabelScriptFuzz.cpp LIBS varnimo_label varnimo_resources)
# The printer tool windows' readers of printer replies and font files.
varnimo_fuzz_target(postview SOURCES tools/fuzz/PostviewFuzz.cpp admin/PostviewPicture.cpp LAYERS gui rtl os)
varnimo_fuzz_target(truetype_name SOURCES tools/fuzz/TrueTypeNameFuzz.cpp admin/TrueTypeName.cpp LAYERS rtl)
