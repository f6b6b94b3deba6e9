# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(lz_uncompress SOURCES tools/fuzz/LzUncompressFuzz.cpp label/LzCodec.cpp)
varnimo_fuzz_target(read_graphic_data SOURCES tools/fuzz/ReadGraphicDataFuzz.cpp label/GraphicData.cpp label/LzCodec.cpp label/MonoPicture.cpp label/LabelFormat.cpp)
varnimo_fuzz_target(script_scanner SOURCES tools/fuzz/ScriptScannerFuzz.cpp label/ScriptScanner.cpp label/LabelFormat.cpp link/KeywordCrc.cpp)
