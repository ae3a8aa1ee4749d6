// ProceduralPool: the pool of the run and of the map. Items (course chunks, triggers, power-ups, map
// nodes) are registered by type and id with a factory and a number made in advance, then taken and given
// back so that a running course never creates or destroys pieces. The pool never shows, hides, moves or
// resets items: callers do that around Get and Return.
//
// Sections: table | per-type pool | operations
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/type_name.h"
#include "engine/math/random.h"

namespace ProceduralPools {

class ProceduralPool {
public:
    template <class TItem>
    using Factory = std::function<TItem*()>;

    // warnOnAllocate: log each item made because none was free (the authoring build only).
    explicit ProceduralPool(bool warnOnAllocate) : warnOnAllocate(warnOnAllocate) {}
    ProceduralPool(const ProceduralPool&) = delete;
    ProceduralPool& operator=(const ProceduralPool&) = delete;
    // Items are scene objects that end with their scene; going away does not dispose them.
    ~ProceduralPool() = default;

    // Registers the pool of (TItem, id) and makes `prewarm` items at once, free in creation order.
    // `reserve` more are built now and kept aside: when the pool runs out, it hands out the next of
    // those as the new item instead of building one then, so a run never builds on its frames. The
    // free list, and so every draw from it, is as without them.
    // Throws engine::Exception when the id is already registered for TItem.
    template <class TItem>
    void AddItemType(std::string id, int prewarm, Factory<TItem> createFunction, int reserve = 0) {
        PoolsById& byId = pools[std::type_index(typeid(TItem))];
        if (byId.find(id) != byId.end())
            throw engine::Exception(fmt::format("An item named {0} of the type {1} has already been added.",
                                                id, engine::TypeName<TItem>()));
        auto pool =
            std::make_unique<Pool<TItem>>(warnOnAllocate, std::move(createFunction), prewarm, reserve);
        byId.emplace(std::move(id), std::move(pool));
    }

    // A free item of (TItem, id), or a new one from the factory when none is free.
    template <class TItem>
    TItem* Get(std::string_view id) {
        return Find<TItem>(id).Get();
    }

    // Gives back an item taken with Get. Throws engine::Exception for an unknown type or id, and for an
    // item that is not out of that pool.
    template <class TItem>
    void Return(std::string_view id, TItem* item) {
        Find<TItem>(id).Return(item);
    }

    // Whether a pool of (TItem, id) has been registered.
    template <class TItem>
    bool Has(std::string_view id) const {
        auto byType = pools.find(std::type_index(typeid(TItem)));
        return byType != pools.end() && byType->second.find(id) != byType->second.end();
    }

    // Disposes every item (free ones, then those taken) and forgets every pool.
    void Dispose();

private:
    struct PoolBase {
        virtual ~PoolBase() = default;
        virtual void Dispose() = 0;
    };
    using PoolsById = std::map<std::string, std::unique_ptr<PoolBase>, std::less<>>;

    template <class TItem>
    class Pool final : public PoolBase {
    public:
        Pool(bool warn, Factory<TItem> create, int prewarm, int reserve)
            : warnOnAllocate(warn), createFunction(std::move(create)) {
            // Room for every item made now in either list: moving items between them never allocates.
            const size_t count = prewarm > 0 ? static_cast<size_t>(prewarm) : 0;
            const size_t kept = reserve > 0 ? static_cast<size_t>(reserve) : 0;
            freeItems.reserve(count + kept);
            usedItems.reserve(count + kept);
            for (size_t i = 0; i < count; ++i) freeItems.push_back(createFunction());
            reservedItems.reserve(kept);
            for (size_t i = 0; i < kept; ++i) reservedItems.push_back(createFunction());
            // Handed out in the order they were built.
            std::reverse(reservedItems.begin(), reservedItems.end());
        }

        TItem* Get() {
            TItem* item;
            if (!freeItems.empty()) {
                // The upper bound leaves out the item that became free last; the draw is part of the
                // global generator's sequence, which the daily mode seeds.
                const int count = static_cast<int>(freeItems.size());
                const int index = engine::Random::Range(0, count - 1);
                item = freeItems[static_cast<size_t>(index)];
                freeItems.erase(freeItems.begin() + index);
            } else {
                if (warnOnAllocate)
                    engine::Debug::LogWarning(fmt::format("Allocating new {0}.", engine::TypeName<TItem>()));
                if (!reservedItems.empty()) {
                    item = reservedItems.back();
                    reservedItems.pop_back();
                } else {
                    item = createFunction();
                }
            }
            usedItems.push_back(item);
            return item;
        }

        void Return(TItem* item) {
            for (auto it = usedItems.begin(); it != usedItems.end(); ++it) {
                if (*it == item) {
                    usedItems.erase(it);
                    freeItems.push_back(item);
                    return;
                }
            }
            throw engine::Exception(
                fmt::format("Trying to return an {0} that doesn't belong here.", engine::TypeName<TItem>()));
        }

        void Dispose() override {
            for (TItem* item : freeItems) DisposeItem(item);
            for (TItem* item : usedItems) DisposeItem(item);
            for (TItem* item : reservedItems) DisposeItem(item);
            createFunction = nullptr;
            freeItems.clear();
            usedItems.clear();
            reservedItems.clear();
        }

    private:
        static void DisposeItem(TItem* item) {
            if constexpr (requires(TItem & t) { t.Dispose(); })
                if (item != nullptr) item->Dispose();
        }

        bool warnOnAllocate;
        Factory<TItem> createFunction;
        std::vector<TItem*> freeItems;      // in the order they became free
        std::vector<TItem*> usedItems;      // in the order they were taken
        std::vector<TItem*> reservedItems;  // built ahead, the next to hand out last
    };

    template <class TItem>
    Pool<TItem>& Find(std::string_view id) {
        auto byType = pools.find(std::type_index(typeid(TItem)));
        if (byType == pools.end() || byType->second.empty())
            throw engine::Exception(
                fmt::format("There are no items of type: {0}", engine::TypeName<TItem>()));
        auto byId = byType->second.find(id);
        if (byId == byType->second.end())
            throw engine::Exception(
                fmt::format("There are no items named {0} of type: {1}", id, engine::TypeName<TItem>()));
        return static_cast<Pool<TItem>&>(*byId->second);
    }

    std::unordered_map<std::type_index, PoolsById> pools;
    bool warnOnAllocate;
};

}  // namespace ProceduralPools
