#pragma once
// Reading a text file whole, within a limit: a directory, a device that never ends
// (/dev/zero) or a file far larger than any real one is refused with a reason
// instead of filling memory or throwing.

#include <cstddef>
#include <optional>
#include <string>

namespace zv {

// The bytes of `path` ("-" is standard input), at most `limit` of them; nothing, with
// the reason in `why`, when it cannot be read or is longer.
std::optional<std::string> readTextFile(const std::string& path, std::size_t limit,
                                        std::string* why);

}  // namespace zv
