/*
 * Returns the folders and the program path compiled into this unit as the VARNIMO_SOURCE_DIR and
 * VARNIMO_PRINTER_SIM macros.
 */
#include "tests/support/BuildPaths.h"

namespace testsupport {

std::filesystem::path SourceDir()
{
    return VARNIMO_SOURCE_DIR;
}

std::string SourcePath(const std::string& relative)
{
    return (SourceDir() / relative).string();
}

std::string PrinterSimProgram()
{
    return VARNIMO_PRINTER_SIM;
}

} // namespace testsupport
