/*
 * Fits a cut-out onto a target element, finds the cut-out that belongs to a graphic and supplies
 * the quads of its shape. Enabled cut-outs enter themselves in one shared list, which Cutting
 * searches. Fit rewrites the element's rectangle from the target's, while Contains and
 * PopulateShape work from whatever rectangle the element has at the time of the call.
 */
#include "engine/ui/CutoutMask.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <glm/common.hpp>

namespace eng {

namespace {

std::vector<Ref<CutoutMask>>& Enabled() {
    static std::vector<Ref<CutoutMask>> list;
    return list;
}

} // namespace

void CutoutMask::OnEnable() {
    Enabled().emplace_back(this);
}

void CutoutMask::OnDisable() {
    // Entries whose cut-out no longer exists are cleared out along the way.
    std::erase_if(Enabled(), [this](const Ref<CutoutMask>& r) { return !r || r.Get() == this; });
}

void CutoutMask::SetFitTarget(RectTransform* target) {
    fitTarget = target;
    Fit();
}

void CutoutMask::Fit() {
    RectTransform* target = fitTarget.Get();
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!target || !rect) {
        return;
    }
    const UIRect goal = target->WorldRect();
    const RectTransform* parent = rect->ParentRect();
    // sizeDelta is in the parent's units: a goal 200 wide under a parent scaled by 2 needs 100. A
    // zero scale gives size 0 instead of a division by zero.
    const glm::vec2 parentScale = parent ? parent->Layout().scale : glm::vec2(1.0f);
    // With both anchors on one point, sizeDelta is the whole size rather than an addition to the
    // parent's. The centred pivot makes the element's own scale open the hole evenly around the
    // target. The position comes last, when size and pivot are final.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->sizeDelta = {parentScale.x != 0.0f ? goal.size().x / parentScale.x : 0.0f,
                       parentScale.y != 0.0f ? goal.size().y / parentScale.y : 0.0f};
    rect->SetWorldPosition(goal.center());
}

// Only direct children of the graphic's object count; if several are enabled, the one enabled
// first wins.
const CutoutMask* CutoutMask::Cutting(const Graphic& graphic) {
    const GameObject* owner = graphic.gameObject();
    for (const Ref<CutoutMask>& ref : Enabled()) {
        const CutoutMask* cut = ref.Get();
        if (cut && cut->isActiveAndEnabled() && cut->transform().parent() &&
            cut->transform().parent()->gameObject() == owner) {
            return cut;
        }
    }
    return nullptr;
}

bool CutoutMask::Contains(glm::vec2 canvasPoint) const {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    return rect && rect->WorldRect().Contains(canvasPoint);
}

void CutoutMask::PopulateShape(std::vector<UIQuad>& quads) const {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    // The image's shape at full strength, whatever its colour: a see-through image still cuts.
    const UILayout layout = rect->Layout();
    const auto* image = gameObject()->GetComponent<Image>();
    const int texture = image ? image->texture() : 0;
    const glm::vec2 size = layout.size;
    auto add = [&](glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB) {
        const glm::vec2 p = layout.ToCanvas(a), q = layout.ToCanvas(b);
        // A negative scale can swap the corners, so they are ordered before the test that drops
        // empty quads.
        const glm::vec2 lo = glm::min(p, q), hi = glm::max(p, q);
        if (hi.x > lo.x && hi.y > lo.y) {
            quads.push_back(UIQuad{lo, hi, uvA, uvB, glm::vec4(1.0f), texture, UIMask::Shape});
        }
    };
    if (!image || texture == 0 || image->type == Image::Type::Simple) {
        add(glm::vec2(0.0f), size, glm::vec2(0.0f), glm::vec2(1.0f));
        return;
    }
    // Sliced like the image draws itself, so rounded corners cut round.
    const float b = std::max(0.0f, std::min({image->sliceBorder, size.x * 0.5f, size.y * 0.5f}));
    const float xs[4] = {0.0f, b, size.x - b, size.x};
    const float ys[4] = {0.0f, b, size.y - b, size.y};
    // The border shows the outer quarter of the texture on each side, whatever its size on screen.
    constexpr float us[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            add({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], us[j]}, {us[i + 1], us[j + 1]});
        }
    }
}

} // namespace eng
