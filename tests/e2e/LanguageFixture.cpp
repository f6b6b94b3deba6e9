/*
 * Builds a test data folder's language files from the repository's English master files: each is
 * rewritten with a UTF-8 byte order mark and CRLF line ends, keeping section headers and ENGLISH=
 * lines and adding, after each English line, one line per fixture language made by its Text
 * function. Then a Language.ini lists every fixture language as TRUE. OfferedLanguages reads the
 * repository's default Language.ini instead.
 */
#include "tests/e2e/LanguageFixture.h"
#include "tests/support/BuildPaths.h"

#include <fstream>

namespace e2e {

namespace fs = std::filesystem;

std::string WithMark(const std::string& english, const std::string& mark)
{
    if (english.empty())
        return english;
    // A quoted text (blanks at its ends) keeps its quotes outside.
    if (english.size() >= 2 && english.front() == '"' && english.back() == '"')
        return "\"" + mark + english.substr(1);
    // A lone quote character lands here, since a quoted text needs at least two characters.
    return mark + english;
}

void WriteLanguageFixture(const fs::path& home, const std::vector<TFixtureLanguage>& languages)
{
    const fs::path master = testsupport::SourceDir() / "resources" / "language" / "ENGLISH";
    fs::create_directories(home / "language");
    for (const fs::directory_entry& entry : fs::directory_iterator(master)) {
        std::ifstream in(entry.path());
        std::ofstream out(home / "language" / entry.path().filename(), std::ios::binary);
        out << "\xEF\xBB\xBF";
        std::string line;
        while (std::getline(in, line)) {
            // Only section headers and English lines are copied; any other line in the master is
            // dropped.
            if (!line.empty() && line[0] == '[') {
                out << line << "\r\n";
            } else if (line.rfind("ENGLISH=", 0) == 0) {
                // Eight is the length of "ENGLISH=", so only the text after it is passed on.
                const std::string english = line.substr(8);
                out << line << "\r\n";
                for (const TFixtureLanguage& language : languages)
                    out << language.Key << "=" << language.Text(english) << "\r\n";
            }
        }
    }
    std::ofstream offered(home / "language" / "Language.ini", std::ios::binary);
    offered << "[Language]\r\n";
    for (const TFixtureLanguage& language : languages)
        offered << language.Key << "=TRUE\r\n";
}

std::vector<std::string> OfferedLanguages()
{
    std::ifstream in(testsupport::SourceDir() / "resources" / "defaults" / "language" / "Language.ini");
    std::vector<std::string> offered;
    std::string line;
    while (std::getline(in, line)) {
        // Dropping a trailing carriage return lets CRLF lines compare exactly against "TRUE".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || equals == std::string::npos)
            continue;
        if (line.substr(equals + 1) == "TRUE")
            offered.push_back(line.substr(0, equals));
    }
    return offered;
}

} // namespace e2e
