/*
 * Checks a grid cell made of two 32-bit integers as a plain value. Sums and differences come from
 * a table, equality is tried against bare and std::any-boxed operands, and the hash is pinned to
 * exact numbers. The last test then uses two cells with equal hashes as map keys, which ties
 * hashing, equality and ordering together. Each test builds its own values, so they can run in any
 * order.
 */
#include "framework/MatrixPosition.h"

#include <any>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

using Murn::MatrixPosition;

TEST(MatrixPosition, AddsAndSubtractsCellByCellWrappingOnOverflow) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        MatrixPosition a, b, sum, difference;
    };
    // The third row adds 1 to 2147483647 and expects -2147483648; the fourth adds -1 to the
    // minimum and expects the maximum.
    const Case cases[] = {
        {{2, 3}, {1, -1}, {3, 2}, {1, 4}},
        {{2, 3}, {2, 3}, {4, 6}, {0, 0}},
        {{kMax, 0}, {1, 0}, {kMin, 0}, {kMax - 1, 0}},
        {{0, kMin}, {0, -1}, {0, kMax}, {0, kMin + 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a + c.b, c.sum) << c.a.row << "," << c.a.column;
        EXPECT_EQ(c.a - c.b, c.difference) << c.a.row << "," << c.a.column;
    }
    const MatrixPosition copy(cases[0].a);
    EXPECT_EQ(copy.row, 2);
    EXPECT_EQ(copy.column, 3);
}

TEST(MatrixPosition, EqualityIsByValueAndOnlyForBoxedPositions) {
    const MatrixPosition p(4, -7);
    EXPECT_TRUE(p == MatrixPosition(4, -7));
    EXPECT_FALSE(p != MatrixPosition(4, -7));
    EXPECT_TRUE(p != MatrixPosition(-7, 4));
    EXPECT_TRUE(p.Equals(MatrixPosition(4, -7)));
    EXPECT_FALSE(p.Equals(MatrixPosition(4, 7)));
    EXPECT_TRUE(p.Equals(std::any(MatrixPosition(4, -7))));
    EXPECT_FALSE(p.Equals(std::any(MatrixPosition(4, 8))));
    // The boxed 4 equals p's row, yet a box of another type must compare unequal rather than
    // throw.
    EXPECT_FALSE(p.Equals(std::any(4)));
    EXPECT_FALSE(p.Equals(std::any()));
}

TEST(MatrixPosition, HashIsRowTimes397XorColumnAndCollisionsStayDistinctKeys) {
    EXPECT_EQ(MatrixPosition(1, 0).GetHashCode(), 397);
    EXPECT_EQ(MatrixPosition(0, 397).GetHashCode(), 397);
    EXPECT_EQ(MatrixPosition(-1, 0).GetHashCode(), -397);
    // 3 * 397 is 1191, and XOR with 5 gives 1186; adding instead would give 1196.
    EXPECT_EQ(MatrixPosition(3, 5).GetHashCode(), (3 * 397) ^ 5);
    // 2^31 - 1 times 397 wraps to 2^31 - 397.
    EXPECT_EQ(MatrixPosition(std::numeric_limits<int32_t>::max(), 0).GetHashCode(), 2147483251);

    std::unordered_map<MatrixPosition, int> cells{{{1, 0}, 1}, {{0, 397}, 2}};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at({1, 0}), 1);
    EXPECT_EQ(cells.at({0, 397}), 2);
    // The third entry repeats the key {1, 0}, so it is dropped and two remain.
    std::map<MatrixPosition, int> sorted{{{1, 0}, 1}, {{0, 397}, 2}, {{1, 0}, 3}};
    EXPECT_EQ(sorted.size(), 2u);
}

} // namespace
