/*
 * Sorts the same pairs with stable_sort_split and std::stable_sort and expects equal vectors, from
 * no items to more than three times kSplitSortItems.
 */
#include "platform/split_work.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace tovimar {
namespace {

TEST(StableSortSplit, SortsAsStableSortDoesAtEverySize) {
    // Few distinct keys, so ties abound and any slice merged out of order shows.
    std::mt19937 random(7);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{999}, kSplitSortItems - 1,
                               kSplitSortItems, size_t{3} * kSplitSortItems + 17}) {
        std::vector<std::pair<int, size_t>> items(count);
        for (size_t i = 0; i < count; ++i) items[i] = {static_cast<int>(random() % 50), i};
        // Compares keys alone. The second member is the starting index, so a swapped tie makes the
        // vectors differ.
        const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::vector<std::pair<int, size_t>> expected = items;
        std::stable_sort(expected.begin(), expected.end(), by_key);
        stable_sort_split(items.begin(), items.end(), by_key);
        EXPECT_EQ(items, expected) << count;
    }
}

}  // namespace
}  // namespace tovimar
