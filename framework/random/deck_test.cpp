/*
 * Checks a seeded deck by predicting its deals. Several tests run a second generator with the same
 * seed next to the deck and turn its draws into indices, so they pin the number of draws as well
 * as the items. Others compare two decks, or read the undealt and dealt lists after a few pulls.
 * The predictions hold only while one pull costs one draw and a refill keeps the dealing order.
 */
#include "framework/random/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/math/random.h"

namespace Quorvin {
namespace {

using Strings = std::vector<std::string>;

Strings PullAll(Deck<std::string>& deck, int count) {
    Strings out;
    for (int i = 0; i < count; ++i) out.push_back(deck.Pull());
    return out;
}

// The items are distinct, so the drawn index and the removed index are the same here. The deck
// stays empty after the third pull, because the refill waits for the next one.
TEST(DeckTest, DealsEachItemOnceThenRefillsInDealingOrder) {
    Deck<std::string> deck({"a", "b", "c"}, 17);
    Strings first = PullAll(deck, 3);
    EXPECT_EQ((std::multiset<std::string>(first.begin(), first.end())),
              (std::multiset<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(deck.Remaining().empty());
    EXPECT_EQ(deck.Pulled(), first);

    // The fourth pull refills with the dealt items in the order dealt, then draws from that order.
    RandomWithRange rng(17);
    // Three pulls used three raw values, so skipping three puts this generator at the deck's
    // fourth draw.
    for (int i = 0; i < 3; ++i) rng.Next();
    size_t index = static_cast<size_t>(rng.Range(0, 3));
    EXPECT_EQ(deck.Pull(), first[index]);
    Strings rest = first;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
    EXPECT_EQ(deck.Remaining(), rest);
}

// Finds a seed whose first draw from three items is position 2.
int32_t SeedPickingLastOfThree() {
    // Seed 0 already fits: its first raw value 1559595546 scales to about 0.726, times 3 is 2.18,
    // which floors to 2.
    for (int32_t seed = 0;; ++seed) {
        RandomWithRange rng(seed);
        if (rng.Range(0, 3) == 2) return seed;
    }
}

// Position 2 holds the second "a", but the one at position 0 is removed. Removing the drawn
// position instead would leave a, b.
TEST(DeckTest, RemovesFirstEqualItemEvenWhenAnotherCopyWasDrawn) {
    Deck<std::string> deck({"a", "b", "a"}, SeedPickingLastOfThree());
    EXPECT_EQ(deck.Pull(), "a");
    EXPECT_EQ(deck.Remaining(), (Strings{"b", "a"}));
    EXPECT_EQ(deck.Pulled(), (Strings{"a"}));
}

TEST(DeckTest, SameSeedAndItemsDealSameSequence) {
    Strings items{"w0", "w1", "w2", "w3", "w4", "w5", "w6"};
    Deck<std::string> one(items, 20240131);
    Deck<std::string> two(20240131);
    for (const auto& item : items) two.Add(item);
    // Thirty pulls from seven items make four full deals and two pulls of a fifth, so the refills
    // are compared too.
    EXPECT_EQ(PullAll(one, 30), PullAll(two, 30));
}

TEST(DeckTest, PullMakesExactlyOneDrawPerPull) {
    Deck<int> deck(99);
    deck.AddRange({10, 20, 30, 40});
    RandomWithRange rng(99);
    std::vector<int> expected{10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) {
        size_t index = static_cast<size_t>(rng.Range(0, static_cast<int32_t>(expected.size())));
        EXPECT_EQ(deck.Pull(), expected[index]);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

TEST(DeckTest, EmptyDeckWarnsAndReturnsDefault) {
    engine::LogCapture log;
    Deck<int> numbers(1);
    EXPECT_EQ(numbers.Pull(), 0);
    Deck<std::string*> pointers(1);
    EXPECT_EQ(pointers.Pull(), nullptr);
    // Must stop the test on failure, since the next line indexes the first log line.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(log.Lines()[0].text, "Pulling from empty deck. Returning default int");
    EXPECT_TRUE(log.Contains("Returning default std::__cxx11::basic_string"));
}

TEST(DeckTest, ClearEmptiesBothLists) {
    engine::LogCapture log;
    Deck<int> deck({1, 2}, 4);
    // Puts one item in the dealt list; if Clear missed that list, the next pull would refill from
    // it and log no warning.
    deck.Pull();
    deck.Clear();
    EXPECT_EQ(deck.Pull(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(DeckTest, SetSeedRestartsGeneratorAndKeepsLists) {
    Deck<int> deck({1, 2, 3, 4, 5}, 8);
    int first = deck.Pull();
    deck.SetSeed(8);
    Deck<int> reference({1, 2, 3, 4, 5}, 8);
    reference.Pull();
    // Same remaining items and a generator back at its start: the next pull matches a fresh deck's first
    // draw over those items.
    std::vector<int> remaining = deck.Remaining();
    RandomWithRange rng(8);
    EXPECT_EQ(deck.Pull(), remaining[static_cast<size_t>(rng.Range(0, 4))]);
    EXPECT_EQ(deck.Pulled().front(), first);
}

TEST(DeckTest, AddAmountAppendsCopies) {
    Deck<std::string> deck(2);
    deck.Add("x");
    deck.AddAmount("y", 3);
    EXPECT_EQ(deck.Remaining(), (Strings{"x", "y", "y", "y"}));
    Strings dealt = PullAll(deck, 4);
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), "y"), 3);
}

TEST(DeckTest, ShuffleAppendsDealtItemsWithoutReordering) {
    Deck<int> deck({1, 2, 3, 4}, 6);
    int a = deck.Pull();
    int b = deck.Pull();
    std::vector<int> expected = deck.Remaining();
    expected.push_back(a);
    expected.push_back(b);
    deck.Shuffle();
    EXPECT_EQ(deck.Remaining(), expected);
    EXPECT_TRUE(deck.Pulled().empty());
}

TEST(DeckTest, UnseededDecksFollowTheGlobalGenerator) {
    engine::Random::InitState(77);
    Deck<int> one({1, 2, 3, 4, 5, 6});
    engine::Random::InitState(77);
    Deck<int> two({1, 2, 3, 4, 5, 6});
    // Twelve pulls deal the six items twice, crossing one refill.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(one.Pull(), two.Pull());
}

}  // namespace
}  // namespace Quorvin
