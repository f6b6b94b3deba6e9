#pragma once
// Entries of the message table about the code page of labels and 8-bit text
// (the range 480 .. 519 of MessageTexts.h).

// A character typed into an internal-font or PC-font text that the code page
// cannot hold: the character, the code page, the name of the Unicode kind.
constexpr int TextCharacterOutsideTextCodePage = 480;
// The same in a barcode: the character, the code page.
constexpr int TextCharacterOutsideBarcodeCodePage = 481;
// The same in any other 8-bit field: the character, the code page.
constexpr int TextCharacterOutsideFieldCodePage = 482;
// A language switch to a language of another code page: its page, the page in use.
constexpr int TextCodePageFromNextStart = 483;
// Characters refused at once beyond the first few (a paste): the first of
// them, how many more, the code page.
constexpr int TextManyCharactersOutsideCodePage = 519;
// A language switch to a language of another code page that cannot hold the
// new language's month and day names: its page, the page in use, the month
// name labels keep showing.
constexpr int TextCodePageAndDateNamesFromNextStart = 518;
