/*
 * Records bounds twice under one key and checks that the later ones replace the earlier; an
 * unrecorded key gives nullopt.
 */
#include "view/anchor_map.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(AnchorMap, LastRecordOfAKeyWins) {
    EXPECT_EQ(anchor_bounds("anchor-map-test"), std::nullopt);
    record_anchor_bounds("anchor-map-test", {1, 2, 3});
    record_anchor_bounds("anchor-map-test", {4, 5, 6});
    EXPECT_EQ(anchor_bounds("anchor-map-test"), (AnchorBounds{4, 5, 6}));
}

}  // namespace
}  // namespace tovimar
