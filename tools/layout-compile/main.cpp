// varnimo-layout-compile: turns a window layout from its readable form
// (resources/forms/*.form) into the binary stream the program reads, while
// the program is built, so that it need not parse the text at every start.
// A garbled layout fails the build with its line.
#include "platform/os/FileReplace.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LayoutText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: varnimo-layout-compile <layout.form> <compiled layout>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(input), {});
    if (!input.is_open() || input.bad()) {
        std::fprintf(stderr, "varnimo-layout-compile: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string binary;
    try {
        binary = LayoutTextToBinary(text);
    } catch (Exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.Message.c_str());
        return 1;
    }
    if (!ReplaceFileContents(argv[2], binary)) {
        std::fprintf(stderr, "varnimo-layout-compile: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
