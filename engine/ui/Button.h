#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIActions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The click event of a button: the calls written in content first, then the listeners added
// in code, each in the order it was added. It is an object of its own, so two buttons can share
// one event (the tutorial's highlight presses the highlighted button's event).
class ButtonClickedEvent {
public:
    std::vector<UICall> persistentCalls;

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Removes the listeners added in code; the calls from content stay.
    void RemoveAllListeners() { _listeners.clear(); }
    [[nodiscard]] std::size_t listenerCount() const { return _listeners.size(); }
    // Runs every call and listener; a listener added meanwhile runs from the next click on.
    void Invoke(const std::string& controlName) const;

private:
    std::vector<std::function<void()>> _listeners;
};

class Button : public Selectable {
public:
    [[nodiscard]] const char* TypeName() const override { return "Button"; }

    std::shared_ptr<ButtonClickedEvent> onClick = std::make_shared<ButtonClickedEvent>();

    // Raised before the click runs for every press of any button that went through (the sound
    // of a tap). Cleared with the interface's state between runs.
    static inline Event<const Button&> PressedEvent;

    // A click as the player makes it: nothing happens unless the button is interactable.
    // Returns whether the click ran.
    bool Press();

    void OnCreate() override;
    void OnPointerUp(glm::vec2 canvasPoint, bool inside) override;
};

} // namespace eng
