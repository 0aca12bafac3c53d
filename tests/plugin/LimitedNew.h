#pragma once

// A replacement of the global operator new that tests arm to make memory run out on purpose.
// It replaces the operator for the whole program, so include it from exactly one source of a
// test program (each test file here is its own program). valgrind brings its own operator new,
// so the leak check leaves programs that include this (named *_memory_test) to the sanitizers.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace limitednew {

// Bytes that operator new may still hand out in all; negative for no limit.
inline std::atomic<long long> budget{-1};
// Largest single allocation operator new hands out; 0 for no limit.
inline std::atomic<std::size_t> largestAllowed{0};

}  // namespace limitednew

void* operator new(std::size_t size) {
    const std::size_t largest = limitednew::largestAllowed.load();
    if (largest != 0 && size > largest) throw std::bad_alloc();
    long long left = limitednew::budget.load();
    while (left >= 0) {
        if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(left))
            throw std::bad_alloc();
        if (limitednew::budget.compare_exchange_weak(left, left - static_cast<long long>(size)))
            break;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
