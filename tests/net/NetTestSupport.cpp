/*
 * Joins a relative path onto the source directory fixed at build time.
 */
#include "tests/net/NetTestSupport.h"

#include <QCoreApplication>

namespace nettest {

std::string SourcePath(const std::string& relative)
{
    return std::string(VARNIMO_SOURCE_DIR) + "/" + relative;
}

} // namespace nettest
