// Preloaded into a GLUT program (LD_PRELOAD) to see its frames from outside
// without changing it: every glXSwapBuffers, which freeglut's
// glutSwapBuffers ends in, is counted in a small file the measuring script
// reads while the program runs.
//
//   FRAME_PROBE_FILE=PATH LD_PRELOAD=.../libframe_probe.so PROGRAM
//
// PATH then holds three little-endian 64-bit numbers: the CLOCK_REALTIME
// nanoseconds when the first swap returned, the number of swaps, and the
// time the latest one returned. A swap has handed the frame to the X server
// when it returns; that is what "shown" means here.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

volatile uint64_t* record = nullptr;

uint64_t realtimeNs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

__attribute__((constructor)) void openRecord() {
    const char* path = std::getenv("FRAME_PROBE_FILE");
    if (!path || !*path) return;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, 3 * sizeof(uint64_t)) == 0) {
        void* mapped = mmap(nullptr, 3 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) record = static_cast<volatile uint64_t*>(mapped);
    }
    close(fd);
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    if (!record) return;
    const uint64_t now = realtimeNs();
    if (record[1] == 0) record[0] = now;
    record[1] = record[1] + 1;
    record[2] = now;
}
