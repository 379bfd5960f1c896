#include "engine/ui/Animator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/QuatSteps.h"
#include "engine/content/FieldReader.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ViewVolume.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace eng {

glm::vec3 AnimationTrack::Sample(float time) const {
    std::size_t cursor = 0; // no hint: the search from the first key
    return Sample(time, cursor);
}

glm::vec3 AnimationTrack::Sample(float time, std::size_t& cursor) const {
    if (times.empty()) {
        return glm::vec3(0.0f);
    }
    if (time <= times.front()) {
        return values.front();
    }
    if (time >= times.back()) {
        return values.back();
    }
    // The first key after time, as upper_bound finds it: every key before the cursor's left
    // neighbour is no later than it, so walking on from there finds the same one.
    std::size_t i = cursor;
    if (i == 0 || i >= times.size() || times[i - 1] > time) {
        i = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    } else {
        while (times[i] <= time) {
            ++i;
        }
    }
    cursor = i;
    if (property == Property::Active) {
        return values[i - 1];
    }
    const float t0 = times[i - 1], t1 = times[i];
    const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
    return values[i - 1] + (values[i] - values[i - 1]) * f;
}

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const AnimatorState* Animator::FindCurrentState() const {
    // The list of states is laid out before playing; while it keeps its storage, the state found
    // last is still the one (CurrentStatePtr's answer without a search).
    _currentState = FindState(_current);
    _loops = _currentState && _currentState->loop;
    _duration = _currentState ? _currentState->duration : 0.0f;
    _statesSeen = states.data();
    _statesCount = states.size();
    return _currentState;
}

bool Animator::HasState(const std::string& stateName) const {
    return FindState(stateName) != nullptr;
}

int Animator::StateIndex(const std::string& stateName) const {
    const AnimatorState* state = FindState(stateName);
    return state ? static_cast<int>(state - states.data()) : -1;
}

int Animator::CurrentStateIndex() const {
    const AnimatorState* state = CurrentStatePtr();
    return state ? static_cast<int>(state - states.data()) : -1;
}

void Animator::Play(const std::string& stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        Log::Warning("Animator on '" + gameObject()->name + "': no state named '" + stateName + "'");
        return;
    }
    Start(*state);
}

void Animator::Play(int stateIndex) {
    if (stateIndex < 0 || static_cast<std::size_t>(stateIndex) >= states.size()) {
        Log::Error("Animator on '" + gameObject()->name + "': no state number " + std::to_string(stateIndex) +
                   " (it has " + std::to_string(states.size()) + ")");
        return;
    }
    Start(states[static_cast<std::size_t>(stateIndex)]);
}

void Animator::Start(const AnimatorState& state) {
    // What the new state does not animate keeps the value the old one gave it at this moment,
    // as if it had been written all along.
    if (_transformsCulled) {
        if (const AnimatorState* old = CurrentStatePtr()) {
            Apply(*old);
        }
        _transformsCulled = false;
    }
    _current = state.name;
    _currentState = &state;
    _loops = state.loop;
    _duration = state.duration;
    _statesSeen = states.data();
    _statesCount = states.size();
    _time = 0.0f;
    _startedOnce = true;
    _targets.clear();
    _writesOutOfView = false;
    for (const AnimationTrack& track : state.tracks) {
        Transform* t = track.target.empty() ? &transform() : transform().Find(track.target);
        if (!t) {
            Log::Error("Animator on '" + gameObject()->name + "': state '" + state.name + "' animates '" +
                       track.target + "', which is not below it");
        }
        Target target;
        target.object = t ? t->gameObject() : nullptr;
        target.transform = t;
        target.felt = cullingMode != AnimatorCulling::AlwaysAnimate && t &&
                      t->gameObject()->GetComponentInChildren<Collider>(true) != nullptr;
        const bool pose = track.property == AnimationTrack::Property::Scale ||
                          track.property == AnimationTrack::Property::Rotation;
        _writesOutOfView = _writesOutOfView || !pose || target.felt;
        _targets.push_back(std::move(target));
    }
    Apply(state);
}

bool Animator::IsPlaying() const {
    const AnimatorState* state = CurrentStatePtr();
    return state && (_loops || _time < _duration);
}

void Animator::OnEnable() {
    _boundsMeasured = false; // what it draws may have changed while it was off
    if (!defaultState.empty() && (!keepStateOnDisable || !_startedOnce)) {
        Play(defaultState);
    }
}

void Animator::OnDisable() {
    // A disabled animator writes nothing more, so what it left out of view must be right before
    // the object is seen again.
    if (_transformsCulled) {
        if (const AnimatorState* state = CurrentStatePtr()) {
            Apply(*state);
        }
        _transformsCulled = false;
    }
}

void Animator::OnFrame() {
    const AnimatorState* state = CurrentStatePtr();
    if (!state) {
        return;
    }
    const bool holding = !_loops && _time >= _duration;
    if (holding && !_transformsCulled) {
        return; // holding the last frame
    }
    if (!holding) {
        const Engine* engine = Engine::Current();
        const float dt = unscaledTime ? engine->unscaledDeltaTime() : engine->deltaTime();
        _time += dt;
        if (_loops && _duration > 0.0f) {
            const float d = _duration;
            // A frame mostly wraps a loop once at most: for d <= t < 2d, t - d is exact, so it is
            // fmod's very result without its cost.
            if (_time >= d && _time < d + d) {
                _time -= d;
            } else if (!(_time >= 0.0f && _time < d)) {
                _time = std::fmod(_time, d);
            }
        } else {
            _time = std::min(_time, _duration);
        }
    }
    if (!_boundsMeasured) {
        MeasureBounds();
    }
    if (OutOfView()) {
        if (!holding && _writesOutOfView) {
            Apply(*state, false);
        }
        _transformsCulled = true;
        return;
    }
    Apply(*state);
    _transformsCulled = false;
}

void Animator::Apply(const AnimatorState& state, bool transforms) {
    for (std::size_t i = 0; i < state.tracks.size() && i < _targets.size(); ++i) {
        const AnimationTrack& track = state.tracks[i];
        const bool pose = track.property == AnimationTrack::Property::Scale ||
                          track.property == AnimationTrack::Property::Rotation;
        if (!transforms && pose && !_targets[i].felt) {
            continue;
        }
        GameObject* go = _targets[i].object.Get();
        if (!go) {
            continue;
        }
        const glm::vec3 v = track.Sample(_time, _targets[i].key);
        switch (track.property) {
        case AnimationTrack::Property::Scale:
            _targets[i].transform->SetLocalScale(v);
            break;
        case AnimationTrack::Property::Position:
            if (auto* rect = go->GetComponent<RectTransform>()) {
                rect->anchoredPosition = glm::vec2(v);
            }
            break;
        case AnimationTrack::Property::Alpha:
            if (auto* group = go->GetComponent<CanvasGroup>()) {
                group->alpha = v.x;
            } else {
                _graphics.clear();
                go->GetComponents(_graphics);
                for (Graphic* g : _graphics) {
                    g->color.a = v.x;
                }
            }
            break;
        case AnimationTrack::Property::Active:
            go->SetActive(v.x >= 0.5f);
            break;
        case AnimationTrack::Property::Rotation:
            _targets[i].transform->SetLocalEulerAngles(v);
            break;
        }
    }
}

namespace {

// How far past what is drawn at the state's start the object may reach: limbs swinging about
// their own pivots (the sphere about the centre already holds any turn about it), the drawn
// pose running up to a physics step ahead of the game's, and the camera moving after the
// animators ran.
constexpr float kSwingAllowance = 1.5f;
constexpr float kMargin = 0.5f;
// Below this height of the sun over the horizon (sine of it) shadows grow too long to bound.
constexpr float kLowestSun = 0.1f;

// What the game's camera sees this frame, worked out once a frame for every animator that asks:
// a camera that moves later in the frame moves less than the margin.
//
// Each animator is judged by its sphere, swept along the light as far as its top's shadow lands
// (a capsule), against the six planes of the view, laid out once a frame with unit normals so
// that each animator's test is a few multiply-adds per plane: a sphere of radius r about c whose
// shadow sweeps it on by step * h (h >= 0) is kept by a plane (n, w) when
// dot(n, c) + w + r + h * max(dot(n, step), 0) >= 0.
struct FrameView {
    const Engine* engine = nullptr;
    int64_t frame = -1;
    const Camera* camera = nullptr;

    bool cull = false; // a camera is there to judge by, and shadows are bounded
    bool shadows = false;
    std::array<float, 6> nx{}, ny{}, nz{}, w{}, shadowReach{};

    // False when the sphere of radius r about c (and its shadow) lies wholly outside a plane.
    // The plane that found it outside last time is tried first (`hint`, kept for the caller):
    // a walker mostly stays past the same edge of the picture from one frame to the next. The
    // answer does not depend on the order in which the planes are tried.
    [[nodiscard]] bool MaySee(const glm::vec3& c, float r, uint8_t& hint) const {
        // The shadow falls onto the ground (or below it, where the object is).
        const float height = shadows ? (c.y + r) - std::min(c.y - r, 0.0f) : 0.0f;
        const auto outside = [&](std::size_t i) {
            return nx[i] * c.x + ny[i] * c.y + nz[i] * c.z + w[i] + r + height * shadowReach[i] < 0.0f;
        };
        const std::size_t first = hint < 6 ? hint : 0;
        if (outside(first)) {
            return false;
        }
        // Then the sides, bottom and top, near and far.
        for (std::size_t i = 0; i < 6; ++i) {
            if (i != first && outside(i)) {
                hint = static_cast<uint8_t>(i);
                return false;
            }
        }
        return true;
    }
};

// Where the sphere about `local` (in a top-level object's own space) is centred, and the largest
// of the object's scales, from its own pose; glm's turn by the rotation written out so that it
// is no call (see QuatSteps.h), the same steps.
[[gnu::always_inline]] inline glm::vec3 TopLevelCenter(const Transform& t, const glm::vec3& local,
                                                       float& scale) {
    const glm::vec3 s = t.localScale();
    scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    const glm::vec3 p = t.localPosition();
    const glm::vec3 turned =
        quatsteps::Rotate(t.localRotation(), glm::vec3(s.x * local.x, s.y * local.y, s.z * local.z));
    return glm::vec3(p.x + turned.x, p.y + turned.y, p.z + turned.z);
}

const FrameView& CurrentView() {
    static FrameView view;
    const Engine* engine = Engine::Current();
    const int64_t frame = engine ? engine->frameCount() : -1;
    const Camera* camera = Camera::Current();
    if (view.engine == engine && view.frame == frame && view.camera == camera) {
        return view;
    }
    view = FrameView{};
    view.engine = engine;
    view.frame = frame;
    view.camera = camera;
    if (!camera || !camera->isActiveAndEnabled()) {
        return view;
    }
    glm::vec3 shadowStep(0.0f); // where a point's shadow lands per metre of its height
    const Light* light = Light::Current();
    if (light && light->isActiveAndEnabled() && light->shadows == LightShadows::Hard) {
        view.shadows = true;
        const glm::vec3 forward = light->transform().forward();
        const float length = glm::length(forward);
        const glm::vec3 dir = length > 1e-5f ? forward / length : glm::vec3(0, -1, 0);
        if (-dir.y < kLowestSun) {
            return view; // shadows too long to bound: nothing is culled
        }
        shadowStep = dir / -dir.y;
    }
    const ViewVolume volume(camera->ViewProjectionMatrix());
    for (std::size_t i = 0; i < 6; ++i) {
        const glm::vec4& p = volume.planes()[i];
        const float length = glm::length(glm::vec3(p));
        if (!(length > 0.0f) || !std::isfinite(length)) {
            return view; // a degenerate view: nothing is culled
        }
        const glm::vec3 n = glm::vec3(p) / length;
        view.nx[i] = n.x;
        view.ny[i] = n.y;
        view.nz[i] = n.z;
        view.w[i] = p.w / length;
        view.shadowReach[i] = std::max(glm::dot(n, shadowStep), 0.0f);
    }
    view.cull = true;
    return view;
}

} // namespace

void Animator::MeasureBounds() {
    _boundsMeasured = true;
    _boundsRadius = 0.0f;
    if (cullingMode == AnimatorCulling::AlwaysAnimate || gameObject()->GetComponent<RectTransform>()) {
        return;
    }
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    if (renderers.empty()) {
        return;
    }
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    std::vector<Bounds> boxes;
    boxes.reserve(renderers.size());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const MeshRenderer* r : renderers) {
        boxes.push_back(WorldBox(r->LocalBounds(), toLocal * r->transform().localToWorldMatrix()));
        lo = glm::min(lo, boxes.back().min());
        hi = glm::max(hi, boxes.back().max());
    }
    _boundsCenter = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const Bounds& box : boxes) {
        radius = std::max(radius, glm::length(box.center - _boundsCenter) + glm::length(box.extents));
    }
    _boundsRadius = radius * kSwingAllowance + kMargin;
}

bool Animator::OutOfView() const {
    if (_boundsRadius <= 0.0f) {
        return false;
    }
    const FrameView& view = CurrentView();
    if (!view.cull) {
        return false;
    }
    const Transform& t = transform();
    glm::vec3 center;
    float scale;
    if (!t.parent()) {
        // A walker stands at the top of its tree: its pose is at hand without the world matrix,
        // which nothing else needs while it is out of view.
        center = TopLevelCenter(t, _boundsCenter, scale);
    } else {
        const glm::mat4& model = t.localToWorldMatrix();
        center = glm::vec3(model * glm::vec4(_boundsCenter, 1.0f));
        scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                    glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                    glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    }
    return !view.MaySee(center, _boundsRadius * scale, _cullPlane);
}

namespace {

struct PropertyName {
    const char* name;
    AnimationTrack::Property property;
    std::size_t minValues, maxValues;
};
constexpr PropertyName kProperties[] = {{"scale", AnimationTrack::Property::Scale, 2, 3},
                                        {"position", AnimationTrack::Property::Position, 2, 2},
                                        {"alpha", AnimationTrack::Property::Alpha, 1, 1},
                                        {"active", AnimationTrack::Property::Active, 1, 1},
                                        {"rotation", AnimationTrack::Property::Rotation, 3, 3}};

AnimationTrack ReadTrack(const nlohmann::json& value, const FieldContext& at) {
    at.ExpectObject(value, {"target", "property", "keys"});
    AnimationTrack track;
    at.Member(value, "target", track.target, false);
    std::string property;
    at.Member(value, "property", property);
    const PropertyName* kind = nullptr;
    for (const PropertyName& p : kProperties) {
        if (property == p.name) {
            kind = &p;
        }
    }
    if (!kind) {
        at.At("property")
            .Fail("expected one of scale, position, alpha, active, rotation, found \"" + property + "\"");
    }
    track.property = kind->property;
    const auto keys = value.find("keys");
    const FieldContext keysAt = at.At("keys");
    if (keys == value.end() || !keys->is_array() || keys->empty()) {
        keysAt.Fail("expected a non-empty list of keys [time, value...]");
    }
    for (std::size_t k = 0; k < keys->size(); ++k) {
        const nlohmann::json& key = (*keys)[k];
        const FieldContext keyAt = keysAt.At(k);
        if (!key.is_array() || key.size() < 1 + kind->minValues || key.size() > 1 + kind->maxValues) {
            keyAt.Fail("expected [time, " + std::string(kind->minValues == 1 ? "value" : "x, y") +
                       (kind->maxValues == 3 ? "(, z)" : "") + "] for the property " + kind->name);
        }
        const float time = ReadFloat(key[0], keyAt.At(std::size_t{0}));
        if (!track.times.empty() && time < track.times.back()) {
            keyAt.Fail("keys must be in time order");
        }
        glm::vec3 v(1.0f); // a scale written as x, y keeps z at 1
        for (std::size_t c = 1; c < key.size(); ++c) {
            v[static_cast<int>(c - 1)] = ReadFloat(key[c], keyAt.At(c));
        }
        track.times.push_back(time);
        track.values.push_back(v);
    }
    return track;
}

} // namespace

// A missing field leaves out as it was. Errors are collected per state: a faulty one is reported
// and left out, and reading goes on with the next.
void Animator::ReadStates(FieldReader& reader, std::vector<AnimatorState>& out) {
    const nlohmann::json* raw = reader.Raw("states");
    if (!raw) {
        return;
    }
    const FieldContext context = reader.Context("states");
    if (!raw->is_array()) {
        reader.AddError(context.Error("expected a list of states"));
        return;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        const FieldContext at = context.At(i);
        try {
            const nlohmann::json& value = (*raw)[i];
            at.ExpectObject(value, {"name", "loop", "tracks"});
            AnimatorState state;
            at.Member(value, "name", state.name);
            // The name is taken before the tracks are read, so it stays taken even if this state
            // turns out faulty.
            if (!names.insert(state.name).second) {
                at.At("name").Fail("a second state named '" + state.name + "'");
            }
            at.Member(value, "loop", state.loop, false);
            const auto tracks = value.find("tracks");
            if (tracks == value.end() || !tracks->is_array()) {
                at.At("tracks").Fail("expected a list of tracks");
            }
            for (std::size_t t = 0; t < tracks->size(); ++t) {
                state.tracks.push_back(ReadTrack((*tracks)[t], at.At("tracks").At(t)));
                // The longest track sets the duration: tracks ending at 0.25 and 0.4 give 0.4.
                // Calling back() needs a key, which ReadTrack guarantees.
                state.duration = std::max(state.duration, state.tracks.back().times.back());
            }
            out.push_back(std::move(state));
        } catch (const ContentError& e) {
            reader.AddError(e);
        }
    }
}

} // namespace eng
