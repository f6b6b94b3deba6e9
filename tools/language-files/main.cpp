// varnimo-language-files: keeps the repository's language folders
// (resources/language) in step with the program's windows.
//
//   varnimo-language-files write [folder]   writes the English texts of every
//       window as the program's writer finds them, and brings every
//       language's files up to them (translations stay)
//   varnimo-language-files check [folder]   says what is missing or broken, and
//       how far each language is; fails when something must be mended
//   varnimo-language-files literals [root]  lists the texts a user reads that
//       the code holds in English instead of the tables; fails on any
#include "platform/gui/forms/Application.h"
#include "tools/language-files/FixedTexts.h"
#include "tools/language-files/WindowTexts.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: varnimo-language-files write|check [<language folder>]\n"
                         "       varnimo-language-files literals [<source root>]\n");
    return 2;
}

// The texts fixed in English in the program's code.
int Literals(const std::string& root)
{
    std::vector<TFixedTextAllowance> stale;
    const std::vector<TFixedText> found = FindProgramFixedTexts(root, FixedTextAllowances(), &stale);
    for (const TFixedText& text : found)
        std::printf("%s:%d: %s(\"%s\") is fixed in English: take it from the message table\n",
                    text.File.c_str(), text.Line, text.Call.c_str(), text.Text.c_str());
    for (const TFixedTextAllowance& allowance : stale)
        std::printf("%s: the allowance for \"%s\" matches nothing any more: remove it\n",
                    allowance.File.c_str(), allowance.Begins.c_str());
    std::printf("%zu fixed texts\n", found.size());
    return found.empty() && stale.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && argc <= 3 && std::strcmp(argv[1], "literals") == 0)
        return Literals(argc == 3 ? argv[2] : VARNIMO_SOURCE_DIR);
    if (argc < 2 || argc > 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "check") != 0))
        return Usage();
    const std::string folder = argc == 3 ? argv[2] : VARNIMO_SOURCE_DIR "/resources/language";
    // The windows are made but never shown.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    Application->Initialize(qtArgc, argv);
    try {
        std::vector<std::string> problems;
        const std::vector<TSourceWindow> windows = ProgramWindowTexts(problems);
        for (const std::string& problem : problems)
            std::printf("%s\n", problem.c_str());
        if (std::strcmp(argv[1], "write") == 0) {
            for (const std::string& path : WriteSources(folder, windows))
                std::printf("changed %s\n", path.c_str());
            return problems.empty() ? 0 : 1;
        }
        const TSourceCheck check =
            CheckSources(folder, windows, ProgramMenus(),
                         OfferedLanguages(VARNIMO_SOURCE_DIR "/resources/defaults/language/Language.ini"));
        for (const TSourceProblem& p : check.Problems)
            std::printf("%s %s [%s]: %s\n", p.Language.c_str(), p.Window.c_str(), p.Section.c_str(),
                        p.What.c_str());
        for (const auto& [language, progress] : check.Progress)
            std::printf("%-10s %5d of %5d texts translated\n", language.c_str(), progress.second,
                        progress.first);
        return check.Problems.empty() && problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnimo-language-files: %s\n", e.what());
        return 1;
    }
}
