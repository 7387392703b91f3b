// The store's reader on any file: the bytes become the progress file, which the store
// opens, reads, writes to and closes; a damaged one is moved aside. Each input gets a
// fresh folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "backends/common/sqlite_store.h"

namespace {
const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "zarvella-fuzz-XXXXXX");
        if (!mkdtemp(name.data())) __builtin_trap();
        return std::filesystem::path(name);
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = folder();
    for (auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "progress.db";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    zv::SqliteStore store(file);
    (void)store.get("totalCoins");
    store.set("totalCoins", 7);
    if (store.get("totalCoins") != 7) __builtin_trap();
    return 0;
}
