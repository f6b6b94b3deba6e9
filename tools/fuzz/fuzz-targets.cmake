# One varnimo_fuzz_target() per parser of outside input; see CMakeLists.txt.
# Seeds for target <name> may be put in tools/fuzz/seeds/<name>/.
