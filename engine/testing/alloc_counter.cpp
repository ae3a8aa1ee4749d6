/*
 * Keeps a running total of heap allocations per thread and obtains the memory behind the counting
 * operators. Both allocation functions raise the total before asking the C heap, and an
 * AllocationCounter compares that total with an earlier snapshot. A separate process-wide flag
 * records that the operators were installed.
 */
#include "engine/testing/alloc_counter.h"

#include <atomic>

namespace engine::testing {

namespace {
thread_local long long t_allocations = 0;
std::atomic<bool> g_installed{false};
}  // namespace

namespace alloc_detail {

void Count() noexcept {
    ++t_allocations;
}
void MarkInstalled() noexcept {
    // Relaxed order is enough, as the flag publishes no other data.
    g_installed.store(true, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
    Count();
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace alloc_detail

void AllocationCounter::Restart() {
    start_ = t_allocations;
}
long long AllocationCounter::count() const {
    return t_allocations - start_;
}
bool AllocationCounter::Installed() {
    return g_installed.load(std::memory_order_relaxed);
}

}  // namespace engine::testing
