// Deals items in random order without repeating one until all have been dealt, then starts over in
// the order they were dealt. Each deck draws from its own seeded generator, so a seed fixes the deal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/type_name.h"
#include "engine/math/random.h"
#include "framework/random/random_with_range.h"

namespace Quorvin {

template <typename T>
class Deck {
public:
    // Seeded from the engine's global generator, so unseeded decks follow its seed.
    Deck() : rng(engine::Random::Range(0, 2147483647)) {}
    explicit Deck(int32_t seed) : rng(seed) {}
    explicit Deck(const std::vector<T>& items) : Deck() { AddRange(items); }
    Deck(const std::vector<T>& items, int32_t seed) : rng(seed) { AddRange(items); }

    void Add(const T& item) {
        deck.push_back(item);
        ReserveForDeal();
    }
    void AddRange(const std::vector<T>& items) {
        deck.insert(deck.end(), items.begin(), items.end());
        ReserveForDeal();
    }
    void AddAmount(const T& item, int amount) {
        for (int i = 0; i < amount; ++i) deck.push_back(item);
        ReserveForDeal();
    }

    T Pull() {
        if (deck.empty()) Shuffle();
        if (deck.empty()) {
            engine::Debug::LogWarning("Pulling from empty deck. Returning default " + engine::TypeName<T>());
            return T{};
        }
        size_t i = static_cast<size_t>(rng.Range(0, static_cast<int32_t>(deck.size())));
        T item = deck[i];
        // The first equal item goes, which with repeated items may sit before i; the ones between
        // shift down, which is what later draws see.
        auto first = std::find(deck.begin(), deck.end(), item);
        std::rotate(first, first + 1, deck.end());
        pulledItems.push_back(std::move(deck.back()));
        deck.pop_back();
        return item;
    }

    // Puts the dealt items back at the end in dealing order; nothing is reordered.
    void Shuffle() {
        deck.insert(deck.end(), std::make_move_iterator(pulledItems.begin()),
                    std::make_move_iterator(pulledItems.end()));
        pulledItems.clear();
    }

    void Clear() {
        deck.clear();
        pulledItems.clear();
    }

    void SetSeed(int32_t seed) { rng = RandomWithRange(seed); }

    // The undealt items in order, then the dealt ones in dealing order.
    const std::vector<T>& Remaining() const { return deck; }
    const std::vector<T>& Pulled() const { return pulledItems; }

private:
    // Both lists can come to hold every item, so a deal never allocates.
    void ReserveForDeal() {
        size_t total = deck.size() + pulledItems.size();
        deck.reserve(total);
        pulledItems.reserve(total);
    }

    RandomWithRange rng;
    std::vector<T> deck;
    std::vector<T> pulledItems;
};

}  // namespace Quorvin
