#pragma once
// A sound held in memory: mono samples in [-1, 1] at a sample rate. The mixer plays clips at any
// pitch (by resampling), so one clip serves every pitch the game asks for.
#include <memory>
#include <vector>

namespace eng::audio {

struct AudioClip {
    std::vector<float> samples;
    int sampleRate = 48000;

    [[nodiscard]] double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng::audio
