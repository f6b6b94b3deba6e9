# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCE IniFuzz.cpp LIBS varnimo_os)
varnimo_fuzz_target(format SOURCE FormatFuzz.cpp LIBS varnimo_rtl)
varnimo_fuzz_target(layout SOURCE LayoutFuzz.cpp LIBS varnimo_rtl)
varnimo_fuzz_target(picture SOURCE PictureFuzz.cpp LIBS varnimo_gui)
varnimo_fuzz_target(lz_uncompress SOURCE LzUncompressFuzz.cpp LIBS varnimo_label)
varnimo_fuzz_target(read_graphic_data SOURCE ReadGraphicDataFuzz.cpp LIBS varnimo_label)
varnimo_fuzz_target(script_scanner SOURCE ScriptScannerFuzz.cpp LIBS varnimo_label)
varnimo_fuzz_target(printer_reply SOURCE PrinterReplyFuzz.cpp LIBS varnimo_link)
varnimo_fuzz_target(printer_link SOURCE PrinterLinkFuzz.cpp LIBS varnimo_link)
# The Unicode layer's UTF-7 and UTF-8 decoders and the byte-order-mark loader.
varnimo_fuzz_target(utf7 SOURCE Utf7Fuzz.cpp LIBS varnimo_widgets_core)
varnimo_fuzz_target(utf8 SOURCE Utf8Fuzz.cpp LIBS varnimo_widgets_core)
varnimo_fuzz_target(bom SOURCE BomFuzz.cpp LIBS varnimo_widgets_core)
# The mail client's decoders and its reading of SMTP replies.
varnimo_fuzz_target(mime SOURCE MimeFuzz.cpp LIBS varnimo_net)
# The barcode library over any text for any type.
varnimo_fuzz_target(barcode_text SOURCE BarcodeTextFuzz.cpp LIBS varnimo_barcode)
# Rich text read from files and the clipboard.
varnimo_fuzz_target(rtf SOURCE RtfFuzz.cpp LIBS varnimo_gui)
# The serial terminal's VT100 parser and emulator, and its map loaders.
varnimo_fuzz_target(vt100 SOURCE VT100Fuzz.cpp LIBS varnimo_serial_terminal)
# The label script reader on a label window, and the writer on what it read.
varnimo_fuzz_target(label_script SOURCE LabelScriptFuzz.cpp LIBS varnimo_label varnimo_resources)
# The printer tool windows' readers of printer replies and font files.
varnimo_fuzz_target(postview SOURCE PostviewFuzz.cpp LIBS varnimo_admin)
varnimo_fuzz_target(truetype_name SOURCE TrueTypeNameFuzz.cpp LIBS varnimo_admin)
