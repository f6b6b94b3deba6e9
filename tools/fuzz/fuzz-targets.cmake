# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
varnimo_fuzz_target(ini SOURCES tools/fuzz/IniFuzz.cpp platform/os/IniDocument.cpp platform/os/CodePages.cpp
                    platform/os/CodePageTables.cpp platform/os/LastError.cpp)
