#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace eng {

class FieldReader;
class GameObject;
class Graphic;

// One animated value of an object below the animator: its Transform scale, its rectangle's
// anchored position, its alpha (the CanvasGroup's, else its graphics' colour alpha) or its
// active flag (on from 0.5). Keys are (time, value) pairs; values between keys are linear,
// the active flag steps.
struct AnimationTrack {
    enum class Property { Scale, Position, Alpha, Active, Rotation };
    std::string target; // path below the animator's object; "" for the object itself
    Property property = Property::Scale;
    std::vector<float> times;
    std::vector<glm::vec3> values;
    [[nodiscard]] glm::vec3 Sample(float time) const;
    // The same value, found from the key the previous call stopped at (time mostly moves on by
    // a frame); cursor is the caller's, 0 to start.
    [[nodiscard]] glm::vec3 Sample(float time, std::size_t& cursor) const;
};

struct AnimatorState {
    std::string name;
    bool loop = false;
    float duration = 0.0f; // the last key's time
    std::vector<AnimationTrack> tracks;
};

// Whether an animator keeps writing the transforms of a world object nobody can see.
enum class AnimatorCulling {
    AlwaysAnimate, // every track is written every frame (and always for interface objects)
    // While the object cannot be seen by the game's camera (nor cast a shadow into its view), its
    // scale and rotation tracks are not written; time runs on and the pose of the current time
    // is written the frame it comes back into view. Only for parts that are seen, never felt:
    // a track whose target carries a collider is always written.
    CullOutOfView,
};

// Plays named states made of keyframe tracks. Play starts a state from its beginning and
// shows its first frame at once; a state that does not loop holds its last frame until the
// next Play. Time is the game's scaled time unless unscaledTime is set. Enabling the animator
// starts its default state again (a panel's entrance plays each time it shows), unless it keeps
// its state on disable. A state's targets, loop flag and length are taken when it starts: lay
// the states out before playing them.
class Animator : public Behaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "Animator"; }
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }

    std::vector<AnimatorState> states;
    std::string defaultState; // played from the start at every enable; "" for none
    bool unscaledTime = false;
    // Keeps the current state and its values across a disable: only the first enable plays the
    // default state.
    bool keepStateOnDisable = false;
    AnimatorCulling cullingMode = AnimatorCulling::AlwaysAnimate;

    // Unknown names are reported in the log and change nothing.
    void Play(const std::string& stateName);
    [[nodiscard]] bool HasState(const std::string& stateName) const;
    [[nodiscard]] const std::string& CurrentState() const { return _current; }
    // For callers that switch states often: a state's place in `states` (-1 when there is none),
    // valid while the list keeps its layout; the current one's (-1 before the first Play); and
    // Play by that place (an index outside the list is an error and changes nothing).
    [[nodiscard]] int StateIndex(const std::string& stateName) const;
    [[nodiscard]] int CurrentStateIndex() const;
    void Play(int stateIndex);
    // Seconds into the current state (wrapped for looping states).
    [[nodiscard]] float StateTime() const { return _time; }
    // True while a state that does not loop has not reached its end, or a looping one runs.
    [[nodiscard]] bool IsPlaying() const;
    // The same for the state at that place being the current one: one look for callers that
    // ask for their state every step.
    [[nodiscard]] bool IsPlaying(int stateIndex) const {
        const AnimatorState* state = CurrentStatePtr();
        return state && state - states.data() == stateIndex && (_loops || _time < _duration);
    }
    // True while the transforms show an older pose than the current time: the last frame found
    // the object out of view and left them alone.
    [[nodiscard]] bool transformsCulled() const { return _transformsCulled; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // Reads the "states" field: [{"name": ..., "loop": false, "tracks": [{"target": "Panel",
    // "property": "scale", "keys": [[0, 0, 0], [0.25, 1, 1]]}, ...]}, ...].
    static void ReadStates(FieldReader& reader, std::vector<AnimatorState>& out);

private:
    struct Target {
        Ref<GameObject> object;
        // The object's own transform, set for its life: a limb's pose is written without a
        // look into the object while the reference above still says it lives.
        Transform* transform = nullptr;
        bool felt = false;   // a collider on it or below: physics reads its pose
        std::size_t key = 0; // where the last sample of its track stopped
    };

    const AnimatorState* FindState(const std::string& name) const;
    void Start(const AnimatorState& state);
    // The current state, found again by name only when the list of states changed. Asked every
    // frame and every step, so the usual answer is at hand without a call.
    const AnimatorState* CurrentStatePtr() const {
        if (_currentState && _statesSeen == states.data() && _statesCount == states.size()) {
            return _currentState;
        }
        return FindCurrentState();
    }
    const AnimatorState* FindCurrentState() const;
    // Writes every track at the current time; without transforms, only what is not a pose
    // nobody can see.
    void Apply(const AnimatorState& state, bool transforms = true);
    // Measures what the animated object draws, in its own space, for telling whether it is in
    // view; the swing allowance holds every pose its states reach.
    void MeasureBounds();
    [[nodiscard]] bool OutOfView() const;

    std::string _current;
    mutable const AnimatorState* _currentState = nullptr;
    mutable const AnimatorState* _statesSeen = nullptr;
    mutable std::size_t _statesCount = 0;
    float _time = 0.0f;
    // The current state's loop and length, read when it was found: every frame asks them.
    mutable float _duration = 0.0f;
    mutable bool _loops = false;
    bool _startedOnce = false;
    bool _transformsCulled = false;
    // Targets of the current state's tracks, resolved when it starts.
    std::vector<Target> _targets;
    // Some track of the current state is written out of view too (not a pose, or felt).
    bool _writesOutOfView = false;
    // A sphere about _boundsCenter (in the animator object's own space) that holds everything
    // drawn below it with room for the limbs to swing; radius 0 when nothing is drawn (or the
    // object is an interface element), and the animator then always animates.
    glm::vec3 _boundsCenter{0.0f};
    float _boundsRadius = 0.0f;
    bool _boundsMeasured = false;    // at the first frame after each enable
    mutable uint8_t _cullPlane = 0;  // the plane of the view that found it outside last
    std::vector<Graphic*> _graphics; // kept for its storage: an alpha track fills it each frame
};

} // namespace eng
