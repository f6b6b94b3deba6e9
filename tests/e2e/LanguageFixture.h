#pragma once
// Language files for end-to-end tests: a data folder's language files made
// from the repository's English texts, with each other language's texts made
// from the English ones by the test (test data, not translations), and a
// "Language.ini" that offers those languages.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct TFixtureLanguage {
    const char* Key; // "GERMAN"
    // The language's text made from an English text as the file holds it
    // (UTF-8; a text with blanks at its ends stands in double quotes).
    std::function<std::string(const std::string& english)> Text;
};

void WriteLanguageFixture(const std::filesystem::path& home, const std::vector<TFixtureLanguage>& languages);

// An English text with `mark` in front (inside the quotes of a quoted text);
// an empty text stays empty.
std::string WithMark(const std::string& english, const std::string& mark);

// The languages the repository's "Language.ini" offers besides English.
std::vector<std::string> OfferedLanguages();

} // namespace e2e
