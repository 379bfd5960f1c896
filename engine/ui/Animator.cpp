#include "engine/ui/Animator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/FieldReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

glm::vec3 AnimationTrack::Sample(float time) const {
    if (times.empty()) {
        return glm::vec3(0.0f);
    }
    if (time <= times.front()) {
        return values.front();
    }
    if (time >= times.back()) {
        return values.back();
    }
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t i = static_cast<std::size_t>(upper - times.begin());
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

bool Animator::HasState(const std::string& stateName) const {
    return FindState(stateName) != nullptr;
}

void Animator::Play(const std::string& stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        Log::Warning("Animator on '" + gameObject()->name + "': no state named '" + stateName + "'");
        return;
    }
    _current = stateName;
    _time = 0.0f;
    _startedOnce = true;
    _targets.clear();
    for (const AnimationTrack& track : state->tracks) {
        Transform* t = track.target.empty() ? &transform() : transform().Find(track.target);
        if (!t) {
            Log::Error("Animator on '" + gameObject()->name + "': state '" + stateName + "' animates '" +
                       track.target + "', which is not below it");
        }
        _targets.emplace_back(t ? t->gameObject() : nullptr);
    }
    Apply(*state);
}

bool Animator::IsPlaying() const {
    const AnimatorState* state = FindState(_current);
    return state && (state->loop || _time < state->duration);
}

void Animator::OnEnable() {
    if (!defaultState.empty() && (!keepStateOnDisable || !_startedOnce)) {
        Play(defaultState);
    }
}

void Animator::OnFrame() {
    const AnimatorState* state = FindState(_current);
    if (!state) {
        return;
    }
    const Engine* engine = Engine::Current();
    const float dt = unscaledTime ? engine->unscaledDeltaTime() : engine->deltaTime();
    if (!state->loop && _time >= state->duration) {
        return; // holding the last frame
    }
    _time += dt;
    if (state->loop && state->duration > 0.0f) {
        _time = std::fmod(_time, state->duration);
    } else {
        _time = std::min(_time, state->duration);
    }
    Apply(*state);
}

void Animator::Apply(const AnimatorState& state) {
    for (std::size_t i = 0; i < state.tracks.size() && i < _targets.size(); ++i) {
        GameObject* go = _targets[i].Get();
        if (!go) {
            continue;
        }
        const AnimationTrack& track = state.tracks[i];
        const glm::vec3 v = track.Sample(_time);
        switch (track.property) {
        case AnimationTrack::Property::Scale:
            go->transform().SetLocalScale(v);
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
                std::vector<Graphic*> graphics;
                go->GetComponents(graphics);
                for (Graphic* g : graphics) {
                    g->color.a = v.x;
                }
            }
            break;
        case AnimationTrack::Property::Active:
            go->SetActive(v.x >= 0.5f);
            break;
        case AnimationTrack::Property::Rotation:
            go->transform().SetLocalEulerAngles(v);
            break;
        }
    }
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
                state.duration = std::max(state.duration, state.tracks.back().times.back());
            }
            out.push_back(std::move(state));
        } catch (const ContentError& e) {
            reader.AddError(e);
        }
    }
}

} // namespace eng
