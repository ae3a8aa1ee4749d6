// Counting of heap allocations for tests that check a per-frame path allocates nothing. The
// counting operator new/delete are defined only where one test source expands
// ORVEX_DEFINE_COUNTING_ALLOCATOR(), so production binaries keep the standard allocator.
#pragma once

#include "engine/testing/tests_only.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::testing {

namespace alloc_detail {
// Counts allocations on the calling thread; called by the counting operator new.
void Count() noexcept;
// Sets the flag that Installed() reads. The macro below calls it from the initializer of a static,
// so the flag is raised during static initialization, and nothing clears it again.
void MarkInstalled() noexcept;
// Backs the plain and array forms of new. A size of 0 is raised to 1 because malloc(0) may return
// null, which would be taken for a failure here, while operator new must return a non-null
// pointer. The count goes up before malloc runs, so an attempt that ends in std::bad_alloc is
// counted too.
void* Allocate(std::size_t size);
// Rounds size up to a multiple of alignment: 100 bytes at alignment 64 become (100 + 63) / 64 * 64
// = 128. A size of 0 rounds to 0 and is then replaced by one full alignment unit, here 64. The
// memory comes from aligned_alloc, so it is released with plain free like the rest.
void* AllocateAligned(std::size_t size, std::size_t alignment);
}  // namespace alloc_detail

// Allocations made on this thread since construction (or the last Restart).
class AllocationCounter {
public:
    // Counting starts at construction, so allocations made earlier on the thread are left out.
    AllocationCounter() { Restart(); }
    // Takes a new snapshot and leaves the thread's total alone, so several counters on one thread
    // can overlap without disturbing each other.
    void Restart();
    // The thread's total now minus the snapshot: with 40 at Restart and 43 now, the result is 3.
    // Frees do not lower it. Call it on the thread that last ran Restart, since another thread has
    // its own total and the difference would mean nothing.
    long long count() const;
    // False when no counting allocator was linked in: a zero count then proves nothing.
    static bool Installed();

private:
    // The calling thread's total at the last Restart, not a count of its own.
    long long start_ = 0;
};

}  // namespace engine::testing

// Expand once in the whole program, at global scope, since replacement operators must be global
// and may be defined only once. The last declaration has no semicolon, so the use supplies it.
// Every delete form calls std::free, which matches both malloc and aligned_alloc; keep that
// pairing if an allocation function changes. The nothrow form turns the exception into nullptr, as
// it is noexcept. Array forms that forward to a scalar form still count once, because only
// Allocate and AllocateAligned count.
#define ORVEX_DEFINE_COUNTING_ALLOCATOR()                                                        \
    void* operator new(std::size_t n) {                                                          \
        return ::engine::testing::alloc_detail::Allocate(n);                                     \
    }                                                                                            \
    void* operator new[](std::size_t n) {                                                        \
        return ::engine::testing::alloc_detail::Allocate(n);                                     \
    }                                                                                            \
    void* operator new(std::size_t n, const std::nothrow_t&) noexcept {                          \
        try {                                                                                    \
            return ::engine::testing::alloc_detail::Allocate(n);                                 \
        } catch (...) {                                                                          \
            return nullptr;                                                                      \
        }                                                                                        \
    }                                                                                            \
    void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {                      \
        return ::operator new(n, t);                                                             \
    }                                                                                            \
    void* operator new(std::size_t n, std::align_val_t a) {                                      \
        return ::engine::testing::alloc_detail::AllocateAligned(n, static_cast<std::size_t>(a)); \
    }                                                                                            \
    void* operator new[](std::size_t n, std::align_val_t a) {                                    \
        return ::operator new(n, a);                                                             \
    }                                                                                            \
    void operator delete(void* p) noexcept {                                                     \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete[](void* p) noexcept {                                                   \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete(void* p, std::size_t) noexcept {                                        \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete[](void* p, std::size_t) noexcept {                                      \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete(void* p, std::align_val_t) noexcept {                                   \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete[](void* p, std::align_val_t) noexcept {                                 \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete(void* p, std::size_t, std::align_val_t) noexcept {                      \
        std::free(p);                                                                            \
    }                                                                                            \
    void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {                    \
        std::free(p);                                                                            \
    }                                                                                            \
    static const bool orvex_counting_allocator_installed =                                       \
        (::engine::testing::alloc_detail::MarkInstalled(), true)
