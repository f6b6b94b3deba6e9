/*
 * Holds the version string and one installed exception handler; an exception goes to that handler,
 * or its message is printed to standard error when none is set.
 */
#include "serial/SioBase.h"

const char* const SioLibraryVersion = "Varnimo serial library 1.0";

#include <cstdio>

namespace {

std::function<void(const std::exception&)>& Handler()
{
    static std::function<void(const std::exception&)> handler;
    return handler;
}

} // namespace

void SioHandleException(const std::exception& E)
{
    if (Handler())
        Handler()(E);
    else
        std::fprintf(stderr, "%s\n", E.what());
}

void SetSioExceptionHandler(std::function<void(const std::exception&)> Handler_)
{
    Handler() = std::move(Handler_);
}
