// Money arithmetic runs for every money object the grinder pays out and every price the shop
// compares, and the text on every money counter update, so each operation is measured on a mix
// of normal and non-normal values.
#include "core/BigMoney.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

namespace {

const std::array<BigMoney, 8> kValues = {
    BigMoney(999, 0), BigMoney(123, 2), BigMoney(456, 1),  BigMoney(50, 2),
    BigMoney(0, 3),   BigMoney(-50, 0), BigMoney(100, 17), BigMoney(1234, 0),
};

const std::array<float, 4> kFactors = {0.5f, 2.0f, 1.35f, 10.0f};

// Pairs every value with the one after it, so no result can be folded at compile time.
template <typename Operation> void RunPairs(benchmark::State& state, Operation operation) {
    std::size_t i = 0;
    for (auto _ : state) {
        const BigMoney& a = kValues[i % kValues.size()];
        const BigMoney& b = kValues[(i + 1) % kValues.size()];
        benchmark::DoNotOptimize(operation(a, b));
        ++i;
    }
}

void BM_BigMoneyAdd(benchmark::State& state) {
    RunPairs(state, [](const BigMoney& a, const BigMoney& b) { return a + b; });
}
BENCHMARK(BM_BigMoneyAdd);

void BM_BigMoneySubtract(benchmark::State& state) {
    RunPairs(state, [](const BigMoney& a, const BigMoney& b) { return a - b; });
}
BENCHMARK(BM_BigMoneySubtract);

void BM_BigMoneyMultiplyFloat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kFactors[i % kFactors.size()] * kValues[i % kValues.size()]);
        ++i;
    }
}
BENCHMARK(BM_BigMoneyMultiplyFloat);

void BM_BigMoneyMultiplyMoney(benchmark::State& state) {
    RunPairs(state, [](const BigMoney& a, const BigMoney& b) { return a * b; });
}
BENCHMARK(BM_BigMoneyMultiplyMoney);

void BM_BigMoneyCompare(benchmark::State& state) {
    RunPairs(state, [](const BigMoney& a, const BigMoney& b) { return a < b; });
}
BENCHMARK(BM_BigMoneyCompare);

void BM_BigMoneyEqual(benchmark::State& state) {
    RunPairs(state, [](const BigMoney& a, const BigMoney& b) { return a == b; });
}
BENCHMARK(BM_BigMoneyEqual);

void BM_BigMoneyToString(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kValues[i % kValues.size()].ToString());
        ++i;
    }
}
BENCHMARK(BM_BigMoneyToString);

} // namespace
