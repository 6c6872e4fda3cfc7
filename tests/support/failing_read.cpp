// Preloaded into the editor by the tests (LD_PRELOAD): reading the file named
// VELLOMAR_FAILING_READ_FILE fails from byte VELLOMAR_FAILING_READ_FROM on,
// as on a failing disk or a FUSE file system: the bytes before come back,
// the next read fails with EIO.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isFailingFile(int fd) {
    const char* failing = std::getenv("VELLOMAR_FAILING_READ_FILE");
    if (!failing) return false;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) return false;
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, failing) == 0;
}

}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    static const Pread realPread = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
    const char* from = std::getenv("VELLOMAR_FAILING_READ_FROM");
    const off_t failingFrom = from ? std::atoll(from) : 0;
    if (offset + static_cast<off_t>(count) > failingFrom && isFailingFile(fd)) {
        if (offset >= failingFrom) {
            errno = EIO;
            return -1;
        }
        count = static_cast<size_t>(failingFrom - offset);
    }
    return realPread(fd, buffer, count, offset);
}
