// Counts every heap allocation the process makes, on any thread, by
// replacing malloc and its relatives (and operator new) with thin wrappers
// around glibc's own allocator. Link alloc_counter.cpp into the executable
// itself: a replacement inside a shared library would not see the calls of
// the libraries loaded before it.
#pragma once

#include <cstdint>

namespace alloc_counter {

struct Counts {
    uint64_t total;  // every malloc, calloc, realloc, aligned allocation and operator new
    uint64_t own;    // of those, the ones called directly from this executable's code
};

Counts now();

inline Counts operator-(const Counts& a, const Counts& b) { return Counts{a.total - b.total, a.own - b.own}; }

}  // namespace alloc_counter
