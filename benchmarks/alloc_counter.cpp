// The allocation wrappers behind alloc_counter.h.
//
// "Own" allocations are told apart by the caller's address: the program's
// code (vellomar_core is linked in statically) lies between the linker's
// __executable_start and etext, while Mesa, GLX, Xlib, freeglut, SDL and
// libstdc++ are shared libraries mapped elsewhere. An allocation the program
// causes inside a library (say, fopen) therefore counts as the library's;
// operator new is replaced too so that a `new` or a std::string built in
// the program's code counts as the program's.
#include "benchmarks/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

extern char __executable_start[];
extern char etext[];
}

namespace {

std::atomic<uint64_t> totalCount{0};
std::atomic<uint64_t> ownCount{0};

inline void count(const void* caller) {
    totalCount.fetch_add(1, std::memory_order_relaxed);
    if (caller >= static_cast<const void*>(__executable_start) && caller < static_cast<const void*>(etext))
        ownCount.fetch_add(1, std::memory_order_relaxed);
}

#define CALLER __builtin_extract_return_addr(__builtin_return_address(0))

}  // namespace

namespace alloc_counter {

Counts now() { return Counts{totalCount.load(std::memory_order_relaxed), ownCount.load(std::memory_order_relaxed)}; }

}  // namespace alloc_counter

extern "C" {

void* malloc(std::size_t size) noexcept {
    count(CALLER);
    return __libc_malloc(size);
}

void* calloc(std::size_t count_, std::size_t size) noexcept {
    count(CALLER);
    return __libc_calloc(count_, size);
}

void* realloc(void* pointer, std::size_t size) noexcept {
    count(CALLER);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept { __libc_free(pointer); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    count(CALLER);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    count(CALLER);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    count(CALLER);
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer) return 12;  // ENOMEM
    *result = pointer;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    count(CALLER);
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    count(CALLER);
    return __libc_pvalloc(size);
}

}  // extern "C"

namespace {

void* newOrThrow(std::size_t size, const void* caller) {
    count(caller);
    if (void* pointer = __libc_malloc(size ? size : 1)) return pointer;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return newOrThrow(size, CALLER); }
void* operator new[](std::size_t size) { return newOrThrow(size, CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count(CALLER);
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count(CALLER);
    return __libc_malloc(size ? size : 1);
}
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { __libc_free(pointer); }
