// CachedCast<T>(p): dynamic_cast<T*>(p), remembered per most-derived type. Components are looked up by
// type on every frame (the UI's raycast asks each node for a canvas, a rect, a group and a graphic), and
// a dynamic_cast that misses compares type names base by base. A complete type fixes where each of its
// bases lies, so one cast per type answers for every object of that type: later casts are a table
// look-up and an offset. A type that finds no slot is cast again and takes one, never misread.
// This holds because no class here has a virtual base: a virtual base lies elsewhere in an object under
// construction than in a finished one of the same type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace cast_detail {

inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
// Enough for every component type the UI walks meet; a type looks in kProbe slots from its own.
inline constexpr std::size_t kSlots = 64;  // a power of two
inline constexpr std::size_t kProbe = 4;

struct Slot {
    const std::type_info* type = nullptr;  // null: empty
    std::ptrdiff_t offset = 0;             // from the source pointer to the target, or kNoCast
};

// A new empty table of kSlots, for one target type on one thread, kept for the process's life. The
// first tables come from storage set aside in advance, so that the first cast of a type during play
// allocates nothing.
Slot* NewTable();

inline std::size_t SlotOf(const std::type_info* type) {
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 32) & (kSlots - 1);
}

}  // namespace cast_detail

template <class T, class From>
T* CachedCast(From* p) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
        return p;
    } else {
        using cast_detail::kNoCast;
        if (p == nullptr) return nullptr;
        // One table per target type and thread, made on its first cast and kept for the thread's life.
        thread_local cast_detail::Slot* table = nullptr;
        if (table == nullptr) table = cast_detail::NewTable();
        const std::type_info* type = &typeid(*p);
        const char* base = reinterpret_cast<const char*>(p);
        const std::size_t home = cast_detail::SlotOf(type);
        cast_detail::Slot* free = nullptr;
        for (std::size_t i = 0; i < cast_detail::kProbe; ++i) {
            cast_detail::Slot& slot = table[(home + i) & (cast_detail::kSlots - 1)];
            if (slot.type == type) {
                if (slot.offset == kNoCast) return nullptr;
                // The dynamic_cast below compiled for these types, so no constness is gained here.
                return reinterpret_cast<T*>(const_cast<char*>(base + slot.offset));
            }
            if (slot.type == nullptr && free == nullptr) free = &slot;
        }
        T* cast = dynamic_cast<T*>(p);
        cast_detail::Slot& fill = free != nullptr ? *free : table[home];
        fill.type = type;
        fill.offset = cast != nullptr ? reinterpret_cast<const char*>(cast) - base : kNoCast;
        return cast;
    }
}

}  // namespace engine
