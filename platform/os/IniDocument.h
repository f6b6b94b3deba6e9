#pragma once
// The text of one INI file in memory: the reader and the key-by-key editor
// behind the profile-string calls (ProfileStrings.h states the rules). It
// keeps the file in its own encoding, so that what an edit does not touch is
// written back byte for byte.
//
// Caller strings are 8-bit text in the ANSI code page (char) or UTF-16
// (char16_t); the document converts between them and the file's encoding.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class TIniEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

class TIniDocument {
public:
    // A file's whole content; the encoding comes from its byte-order mark.
    explicit TIniDocument(std::string bytes);
    // An empty, new file.
    explicit TIniDocument(TIniEncoding encoding);

    TIniEncoding Encoding() const { return Encoding_; }
    // The file's content, byte-order mark included.
    std::string Bytes() const;

    template <class C>
    std::optional<std::basic_string<C>> Read(std::basic_string_view<C> section,
                                             std::basic_string_view<C> key) const;
    template <class C> std::vector<std::basic_string<C>> SectionNames() const;
    template <class C> std::vector<std::basic_string<C>> KeyNames(std::basic_string_view<C> section) const;
    template <class C>
    std::vector<std::basic_string<C>> SectionLines(std::basic_string_view<C> section) const;

    // Sets a value; no key deletes the section, no value deletes the key.
    // Returns false when the document did not change.
    template <class C>
    bool Write(std::basic_string_view<C> section, std::optional<std::basic_string_view<C>> key,
               std::optional<std::basic_string_view<C>> value);

    // Turns an 8-bit file into UTF-8 (with its byte-order mark), its text
    // taken in `codePage` (0: the ANSI code page); a file in a Unicode form
    // stays as it is.
    void MakeUtf8(unsigned codePage = 0);

    // Notes where each section starts, so that later reads go straight to
    // their section instead of reading the file from the top. A write drops it.
    void IndexSections();

    // Folded section name -> offsets of its header lines in the text.
    using TSectionIndex = std::unordered_map<std::u16string, std::vector<size_t>>;

    bool IsIndexed() const { return Indexed; }

private:
    friend class TIniBatchDocument;

    TIniEncoding Encoding_ = TIniEncoding::Ansi;
    std::string Narrow;  // 8-bit and UTF-8 files, without the byte-order mark
    std::u16string Wide; // UTF-16 files, in the machine's byte order
    std::string OddByte; // a UTF-16 file's stray last byte, kept as found
    TSectionIndex SectionStarts;
    bool Indexed = false;
};

// A document taking a run of writes: the text cut at its section headers,
// so that each write reads and changes only the sections of its name, not
// the whole file. Writes have exactly the effect of TIniDocument::Write one
// after the other; Document() joins the text again.
class TIniBatchDocument {
public:
    explicit TIniBatchDocument(const TIniDocument& document);

    TIniEncoding Encoding() const { return Encoding_; }
    // As TIniDocument::MakeUtf8.
    void MakeUtf8();

    template <class C>
    bool Write(std::basic_string_view<C> section, std::optional<std::basic_string_view<C>> key,
               std::optional<std::basic_string_view<C>> value);
    TIniDocument Document() const;

private:
    template <class Ch> struct TParts {
        // Part 0 is the text before the first section; every other part is
        // one section, from its header to the next header.
        std::vector<std::basic_string<Ch>> Texts;
        // Folded section name -> its parts, in file order.
        std::unordered_map<std::u16string, std::vector<size_t>> Sections;
    };
    template <class Ch>
    static void Split(std::basic_string_view<Ch> text, TIniEncoding encoding, TParts<Ch>& parts);
    template <class Ch, class C>
    bool WriteParts(TParts<Ch>& parts, std::basic_string_view<C> section,
                    std::optional<std::basic_string_view<C>> key,
                    std::optional<std::basic_string_view<C>> value);

    TIniEncoding Encoding_;
    std::string OddByte;
    TParts<char> Narrow;
    TParts<char16_t> Wide;
};
