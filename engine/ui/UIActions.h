#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FieldReader;

// What a control calls, written in content: a method of a component type by name
// ("UIIngameMenuManager.SettingButton"), with an argument when the method takes one. The
// target is found when the control fires: the nearest component of the type on the control's
// object or above it, otherwise the first active one in the loaded scenes.
struct UICall {
    std::string method;
    std::string argument;
    Ref<GameObject> origin; // where the search for the target starts
};

enum class UIArgumentKind { None, Text, Int, Float };

// The methods content may bind controls to, registered by each layer with its components.
class UIActions {
public:
    struct Action {
        UIArgumentKind argument = UIArgumentKind::None;
        std::function<Component*(GameObject* near)> find;
        std::function<void(Component&, const std::string&)> invoke;
    };

    [[nodiscard]] static UIActions& Default();

    template <class T> void Register(const std::string& name, void (T::*method)()) {
        Add<T>(name, UIArgumentKind::None, [method](T& t, const std::string&) { (t.*method)(); });
    }
    template <class T> void Register(const std::string& name, void (T::*method)(const std::string&)) {
        Add<T>(name, UIArgumentKind::Text, [method](T& t, const std::string& a) { (t.*method)(a); });
    }
    template <class T> void Register(const std::string& name, void (T::*method)(std::string)) {
        Add<T>(name, UIArgumentKind::Text, [method](T& t, const std::string& a) { (t.*method)(a); });
    }
    template <class T> void Register(const std::string& name, void (T::*method)(int32_t)) {
        Add<T>(name, UIArgumentKind::Int,
               [method](T& t, const std::string& a) { (t.*method)(static_cast<int32_t>(std::stol(a))); });
    }
    template <class T> void Register(const std::string& name, void (T::*method)(float)) {
        Add<T>(name, UIArgumentKind::Float,
               [method](T& t, const std::string& a) { (t.*method)(std::stof(a)); });
    }

    // Any call on the component without an argument, for actions made from a table of rows.
    template <class T> void RegisterCall(const std::string& name, std::function<void(T&)> call) {
        Add<T>(name, UIArgumentKind::None, [call = std::move(call)](T& t, const std::string&) { call(t); });
    }

    [[nodiscard]] const Action* Find(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> Names() const;
    // What is wrong with a call as written (unknown method, missing or malformed argument).
    [[nodiscard]] std::optional<std::string> Check(const std::string& method,
                                                   const std::string* argument) const;
    // Calls it; false, with an error in the log naming the control, when there is no target.
    bool Run(const UICall& call, const std::string& controlName) const;

private:
    template <class T, class F> void Add(const std::string& name, UIArgumentKind kind, F invoke) {
        Action a;
        a.argument = kind;
        a.find = [](GameObject* near) -> Component* {
            if (near) {
                if (T* t = near->GetComponentInParent<T>()) {
                    return t;
                }
            }
            Engine* engine = Engine::Current();
            return engine ? engine->FindObjectOfType<T>() : nullptr;
        };
        a.invoke = [fn = std::move(invoke)](Component& c, const std::string& arg) {
            fn(static_cast<T&>(c), arg);
        };
        _actions[name] = std::move(a);
    }

    std::map<std::string, Action> _actions;
};

// Reads a list of calls from a content field: each entry either the method's name or
// {"call": "Type.Method", "argument": ...}. Faults are recorded on the reader.
void ReadUICalls(FieldReader& reader, const char* field, std::vector<UICall>& out);

} // namespace eng
