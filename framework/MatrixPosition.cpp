#include "framework/MatrixPosition.h"

namespace Murn {

namespace {
// Two's-complement wrap-around without signed overflow: the sum or product is taken on the
// unsigned bit patterns and read back as signed.
int32_t Wrap(uint32_t bits) {
    return static_cast<int32_t>(bits);
}
uint32_t Bits(int32_t value) {
    return static_cast<uint32_t>(value);
}
} // namespace

bool MatrixPosition::Equals(const std::any& obj) const {
    const auto* other = std::any_cast<MatrixPosition>(&obj);
    return other != nullptr && *this == *other;
}

int32_t MatrixPosition::GetHashCode() const {
    return Wrap((Bits(row) * 397u) ^ Bits(column));
}

MatrixPosition operator+(const MatrixPosition& matrixPosition1, const MatrixPosition& matrixPosition2) {
    return {Wrap(Bits(matrixPosition1.row) + Bits(matrixPosition2.row)),
            Wrap(Bits(matrixPosition1.column) + Bits(matrixPosition2.column))};
}

MatrixPosition operator-(const MatrixPosition& matrixPosition1, const MatrixPosition& matrixPosition2) {
    return {Wrap(Bits(matrixPosition1.row) - Bits(matrixPosition2.row)),
            Wrap(Bits(matrixPosition1.column) - Bits(matrixPosition2.column))};
}

} // namespace Murn
