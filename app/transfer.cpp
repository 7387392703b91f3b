#include "app/transfer.h"

#include <iostream>

#include "backends/common/sqlite_store.h"
#include "state/ProgressCode.h"
#include "state/SavedKeys.h"

namespace zv::app {

namespace {

std::filesystem::path storePath(const RunOptions& options) {
    return options.store ? std::filesystem::path(*options.store) : SqliteStore::defaultPath();
}

ProgressCode::Progress progressOf(SqliteStore& store) {
    return ProgressCode::read([&](std::string_view key, std::int32_t fallback) {
        return store.get(key).value_or(fallback);
    });
}

// A store that was moved aside as damaged reads as a new player's: its code would carry
// nothing of the player's, so none is given.
bool damaged(const SqliteStore& store) {
    if (!store.movedTo()) return false;
    std::cerr << "zarvella: " << store.path().string() << " was damaged and moved to "
              << store.movedTo()->string() << "; it gives no code\n";
    return true;
}

}  // namespace

int exportProgress(const RunOptions& options) {
    const std::filesystem::path path = storePath(options);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << "zarvella: there is no progress file " << path.string() << "\n";
        return 1;
    }
    SqliteStore store(path, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
    if (damaged(store)) return 1;
    const ProgressCode::Progress progress = progressOf(store);
    if (auto why = ProgressCode::invalid(progress)) {
        std::cerr << "zarvella: " << path.string()
                  << " holds no progress a code can carry: " << *why << "\n";
        return 1;
    }
    std::cout << ProgressCode::encode(progress) << "\n";
    return 0;
}

int importProgress(const RunOptions& options) {
    const ProgressCode::Decoded decoded = ProgressCode::decode(*options.importProgress);
    if (!decoded.progress) {
        std::cerr << "zarvella: --import-progress: " << decoded.problem
                  << " Nothing was changed.\n";
        return 1;
    }
    const ProgressCode::Progress& code = *decoded.progress;
    const std::filesystem::path path = storePath(options);
    ProgressCode::Progress merged;
    {
        SqliteStore store(path, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
        if (damaged(store)) return 1;
        if (store.inMemory()) {
            std::cerr << "zarvella: " << path.string()
                      << (store.openElsewhere() ? " is open in the game: close it first"
                                                : " cannot be written")
                      << "; nothing was changed\n";
            return 1;
        }
        const ProgressCode::Progress mine = progressOf(store);
        merged = ProgressCode::merged(mine, code);
        // One commit: a merge that stopped half way would leave coins without the skins they
        // came with, or a level without its coins.
        store.beginGroup();
        for (const auto& [key, value] : ProgressCode::changes(mine, merged)) store.set(key, value);
        store.endGroup();
    }
    // Closing waits for a busy file as leaving the game does; what counts is what the file
    // holds afterwards.
    SqliteStore check(path, SqliteStore::Making::AtOnce, SavedKeys::isSavedKey);
    if (check.movedTo() || progressOf(check) != merged) {
        std::cerr << "zarvella: " << path.string() << " did not take the progress\n";
        return 1;
    }
    std::cout << "level " << merged.level << ", " << merged.coins << " coins, skins";
    for (int skin = 0; skin < ProgressCode::kSkinCount; ++skin)
        if (merged.skins >> skin & 1) std::cout << " " << skin;
    std::cout << " (wearing " << merged.worn << ")\n";
    return 0;
}

}  // namespace zv::app
