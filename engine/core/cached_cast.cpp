#include "engine/core/cached_cast.h"

#include <atomic>

namespace engine::cast_detail {

namespace {
// Enough for every target type on the main thread and the few others that look components up; in
// zeroed storage, so only the tables in use take memory. The tables are not kept in each thread's
// own storage: that sits on the thread's stack, and a thread started with a small stack (the sound
// card's) could then not start at all.
constexpr std::size_t kSetAside = 1024;
Slot g_tables[kSetAside][kSlots];
std::atomic<std::size_t> g_next{0};
}  // namespace

Slot* NewTable() {
    const std::size_t i = g_next.fetch_add(1, std::memory_order_relaxed);
    if (i < kSetAside) return g_tables[i];
    return new Slot[kSlots];
}

}  // namespace engine::cast_detail
