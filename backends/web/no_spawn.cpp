// A page cannot start programs: the desktop's reminder timer (systemd-run) finds no way
// to run and the reminder is only recorded, which the page then shows itself
// (backends/web/web_device.cpp). Emscripten's C library declares posix_spawnp but
// leaves it out.

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
