// varnimo-printer-sim: a simulated Zelt printer for tests and for trying the
// program without a printer. See README.md beside this file.
#include "tools/printer-sim/Options.h"
#include "tools/printer-sim/Server.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = printersim::ParseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "varnimo-printer-sim: %s\n%s", error.c_str(), printersim::Usage().c_str());
        return 2;
    }
    if (options->Help) {
        std::printf("%s", printersim::Usage().c_str());
        return 0;
    }
    printersim::TServer server(std::move(*options));
    if (!server.Start(error)) {
        std::fprintf(stderr, "varnimo-printer-sim: %s\n", error.c_str());
        return 1;
    }
    return server.Run();
}
