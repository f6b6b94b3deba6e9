// varnimo-language-build: makes the program's language files, one per
// window with every language in it (UTF-16), from the language folders the
// repository keeps, while the program is built (see resources/CMakeLists.txt).
#include "platform/os/FileReplace.h"
#include "platform/rtl/Exceptions.h"
#include "tools/language-files/LanguageSources.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: varnimo-language-build <language source folder> <output folder>\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[2]);
        for (const TSourceWindow& window : ReadMaster(argv[1])) {
            const std::string path = (std::filesystem::path(argv[2]) / (window.Name + ".ini")).string();
            if (!ReplaceFileContents(path, BuildLanguageFile(argv[1], window).Bytes())) {
                std::fprintf(stderr, "varnimo-language-build: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnimo-language-build: %s\n", e.what());
        return 1;
    }
    return 0;
}
