// varnimo-desktop-files: writes the desktop entry and the label file type
// that an installed program ships ("varnimo.desktop", "varnimo-vnl.xml"),
// with the same texts and translations the program writes for its user when
// it runs from where it was built.
#include "app/FileTypeRegistration.h"
#include "platform/os/FileReplace.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: varnimo-desktop-files <output folder> <program name>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    // The translations come from the program's language files, which a data
    // folder of its own receives from the defaults built in.
    QTemporaryDir data;
    if (!data.isValid() || setenv("VARNIMO_HOME", data.path().toLocal8Bit().constData(), 1) != 0) {
        std::fprintf(stderr, "varnimo-desktop-files: no temporary folder\n");
        return 1;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::filesystem::path entry = folder / "varnimo.desktop";
        const std::filesystem::path type = folder / "varnimo-vnl.xml";
        if (!ReplaceFileContents(entry.string(), DesktopEntryText(argv[2])) ||
            !ReplaceFileContents(type.string(), MimeTypeText())) {
            std::fprintf(stderr, "varnimo-desktop-files: cannot write into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnimo-desktop-files: %s\n", e.what());
        return 1;
    }
    return 0;
}
