#pragma once
// A cell of a two-dimensional grid: a row and a column, with cell arithmetic and value equality,
// so that it can key a map (std::map through operator<, std::unordered_map through std::hash).
// Arithmetic wraps around on 32-bit overflow, as the hash does; nothing checks ranges.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Murn {

struct MatrixPosition {
    int32_t row = 0;
    int32_t column = 0;

    constexpr MatrixPosition() = default;
    constexpr MatrixPosition(int32_t newRow, int32_t newColumn) : row(newRow), column(newColumn) {}
    constexpr MatrixPosition(const MatrixPosition& copyMatrixPosition) = default;
    constexpr MatrixPosition& operator=(const MatrixPosition&) = default;

    [[nodiscard]] bool Equals(const MatrixPosition& other) const { return *this == other; }
    // True only for a boxed MatrixPosition (exactly that type) at the same cell; false for an
    // empty box and for any other type.
    [[nodiscard]] bool Equals(const std::any& obj) const;
    // (row * 397) XOR column in wrapping 32-bit arithmetic. Equal hashes do not mean equal cells.
    [[nodiscard]] int32_t GetHashCode() const;

    friend constexpr bool operator==(const MatrixPosition& a, const MatrixPosition& b) {
        return a.row == b.row && a.column == b.column;
    }
    friend constexpr bool operator!=(const MatrixPosition& a, const MatrixPosition& b) { return !(a == b); }
    // Row first, then column: an order for sorted containers only.
    friend constexpr bool operator<(const MatrixPosition& a, const MatrixPosition& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }
};

[[nodiscard]] MatrixPosition operator+(const MatrixPosition& matrixPosition1,
                                       const MatrixPosition& matrixPosition2);
[[nodiscard]] MatrixPosition operator-(const MatrixPosition& matrixPosition1,
                                       const MatrixPosition& matrixPosition2);

} // namespace Murn

template <> struct std::hash<Murn::MatrixPosition> {
    std::size_t operator()(const Murn::MatrixPosition& position) const noexcept {
        return std::hash<int32_t>{}(position.GetHashCode());
    }
};
