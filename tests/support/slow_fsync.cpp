// Preloaded into the editor by the tests (LD_PRELOAD): every fsync first
// waits VELLOMAR_SLOW_FSYNC_SECONDS seconds, so that a signal can reach the
// editor in the middle of a save, as it would on a slow disk.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync realFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (const char* seconds = std::getenv("VELLOMAR_SLOW_FSYNC_SECONDS")) {
        // A signal handled meanwhile must not cut the wait short.
        for (unsigned left = static_cast<unsigned>(std::atoi(seconds)); left > 0;) left = sleep(left);
    }
    return realFsync(fd);
}
