/*
 * Saves each variable's old value, or the fact that it had none, before overwriting it, and undoes
 * the changes when the scope ends.
 */
#include "tests/support/env.h"

#include <cstdlib>

namespace zv::test {

void ScopedEnv::set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
    // Newest first, so a variable set twice passes back through its first new value and ends at
    // the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
}

}  // namespace zv::test
