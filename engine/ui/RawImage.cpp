/*
 * Stretches the uvRect part of the texture over the whole element as one quad.
 */
#include "engine/ui/RawImage.h"

namespace eng {

void RawImage::Populate(UIQuadSink& sink) {
    const glm::vec2 uvMin(uvRect.x, uvRect.y);
    sink.Add(glm::vec2(0.0f), sink.layout().size, uvMin, uvMin + glm::vec2(uvRect.z, uvRect.w),
             DrawColor(sink), texture);
}

} // namespace eng
