#pragma once
// The player's words: every text the player reads is written in English in the code and
// looked up in the catalogue of the language the game speaks (po/*.po, compiled into the
// game). Stored keys, analytics events and trace names are data, never looked up.

#include <string>
#include <string_view>

namespace zv {

// The words for `english` in the language spoken now; `english` itself where the language
// has none (and always in English). The text lives as long as the program.
const char* tr(const char* english);
// tr() for a printf-style text: the language's form of `english`, filled with the arguments.
std::string trf(const char* english, ...) __attribute__((format(printf, 1, 2)));

// Marks an English text for the catalogues where it is written down (a table of labels), to
// be looked up with tr() where it is shown.
constexpr const char* N_(const char* english) {
    return english;
}

namespace Text {

// The languages the player's device prefers, most wanted first, as it names them
// ("de_DE.UTF-8", "pt-BR"); empty when it names none.
std::string deviceLanguages();
// Speaks the language of that catalogue ("de", "pt_BR") from now on; "en" or one the game
// has no catalogue for: the English source. False when there was no such catalogue.
bool speak(std::string_view code);
// The catalogue spoken now ("en" for the English source).
std::string_view speaking();

}  // namespace Text
}  // namespace zv
