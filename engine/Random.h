#pragma once
// The game's one random generator. Every random draw goes through it, so a run started with
// the same seed replays the same way (the --seed flag).
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed) { Generator().seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
        return dist(Generator());
    }
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) {
            return minInclusive;
        }
        std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
        return dist(Generator());
    }
    // Uniform float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Generator() {
        static std::mt19937_64 generator{20261223};
        return generator;
    }
};

} // namespace eng
