#pragma once
// Base of nearly every scene behaviour of the game: the engine's behaviour plus the
// framework's (silent) log helpers.
#include "engine/Component.h"
#include "framework/MurnDebug.h"

namespace Murn {

class MurnMonoBehaviour : public eng::Behaviour {
public:
    template <class T> void Log(const T& message) const { MurnDebug::Log(message); }
    template <class T> void print(const T& message) const { MurnDebug::Log(message); }
    template <class T> void LogVariable(const T& message) const { MurnDebug::LogVariable(message, 0); }
};

// Interface of the menu managers.
class IUIManager {
public:
    virtual ~IUIManager() = default;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
};

} // namespace Murn
