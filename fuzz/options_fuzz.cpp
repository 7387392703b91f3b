// The command line parser on any arguments: the bytes are split at NUL into argv.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

// Fails when the parser refuses a command line without giving a reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"zarvella"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    // The last word needs no NUL behind it: "a", NUL, "b" gives zarvella, a, b, and empty input
    // still adds an empty word.
    words.push_back(word);
    std::vector<char*> argv;
    // Pointers are taken once words is complete, as its growth could move the strings.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string error;
    auto options = zv::app::parseOptions(static_cast<int>(words.size()), argv.data(), &error);
    if (!options && error.empty()) __builtin_trap();
    return 0;
}
