/*
 * Binds method names written in content to calls on live components. ReadUICalls parses a field
 * into UICall entries and lets Check refuse unknown names and malformed arguments while content
 * loads. Run later looks the name up again, finds a target component and invokes the method with
 * the argument text. Both sides use names held in a UIActions registry, and reading uses the
 * Default one, so methods must be registered there before content that names them is read.
 */
#include "engine/ui/UIActions.h"

#include "engine/Log.h"
#include "engine/content/FieldReader.h"

#include <cmath>
#include <string_view>

namespace eng {

UIActions& UIActions::Default() {
    // Built on the first call, so it is ready for whichever code registers first.
    static UIActions actions;
    return actions;
}

const UIActions::Action* UIActions::Find(const std::string& name) const {
    auto found = _actions.find(name);
    // The pointer leads into the map; adding other names leaves it valid, while registering the
    // same name again overwrites what it points to.
    return found == _actions.end() ? nullptr : &found->second;
}

std::vector<std::string> UIActions::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, which keeps the list in Check's message
    // stable.
    for (const auto& [name, action] : _actions) {
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> UIActions::Check(const std::string& method, const std::string* argument) const {
    const Action* action = Find(method);
    if (!action) {
        std::string known;
        for (const auto& n : Names()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        return "unknown call '" + method + "' (known: " + known + ")";
    }
    if (action->argument == UIArgumentKind::None) {
        if (argument) {
            return "'" + method + "' takes no argument";
        }
        return std::nullopt;
    }
    // A null argument means none was written. An empty string is different: it is accepted where
    // the method takes text.
    if (!argument) {
        return "'" + method + "' needs an argument";
    }
    try {
        std::size_t used = 0;
        if (action->argument == UIArgumentKind::Int) {
            (void)std::stol(*argument, &used);
        } else if (action->argument == UIArgumentKind::Float) {
            (void)std::stof(*argument, &used);
        } else {
            used = argument->size();
        }
        // Parsing stops at the first character that does not belong to the number, so "12abc" uses
        // 2 of 5 characters and "3.5" read as Int uses 1 of 3. Throwing sends these to the same
        // message as text that is no number or is out of range.
        if (used != argument->size()) {
            throw std::invalid_argument("trailing text");
        }
    } catch (const std::exception&) {
        return "'" + method + "' needs a " +
               (action->argument == UIArgumentKind::Int ? "whole number" : "number") +
               " as its argument, found \"" + *argument + "\"";
    }
    return std::nullopt;
}

bool UIActions::Run(const UICall& call, const std::string& controlName) const {
    const Action* action = Find(call.method);
    if (!action) {
        Log::Error("UI: control '" + controlName + "' calls the unknown '" + call.method + "'");
        return false;
    }
    // A null origin skips the search up the hierarchy and goes straight to the loaded scenes.
    Component* target = action->find(call.origin.Get());
    if (!target) {
        Log::Error("UI: control '" + controlName + "' calls '" + call.method +
                   "', but no such component is in the loaded scenes");
        return false;
    }
    // The argument is not checked again here. For number methods invoke parses it with std::stol
    // or std::stof, which throw on text that is no number, so calls built in code should pass
    // Check first.
    action->invoke(*target, call.argument);
    return true;
}

void ReadUICalls(FieldReader& reader, const char* field, std::vector<UICall>& out) {
    const nlohmann::json* raw = reader.Raw(field);
    if (!raw) {
        return;
    }
    const FieldContext context = reader.Context(field);
    if (!raw->is_array()) {
        reader.AddError(context.Error(
            "expected a list of calls (\"Type.Method\" or {\"call\": ..., \"argument\": ...})"));
        return;
    }
    // Good entries are appended to out; a faulty one is recorded and skipped, so one pass reports
    // the faults of several entries.
    for (std::size_t i = 0; i < raw->size(); ++i) {
        const nlohmann::json& entry = (*raw)[i];
        const FieldContext at = context.At(i);
        UICall call;
        std::optional<std::string> argument;
        if (entry.is_string()) {
            call.method = entry.get<std::string>();
        } else if (entry.is_object()) {
            try {
                at.ExpectObject(entry, {"call", "argument"});
            } catch (const ContentError& e) {
                reader.AddError(e);
                continue;
            }
            auto c = entry.find("call");
            if (c == entry.end() || !c->is_string()) {
                reader.AddError(at.Error("expected a member \"call\" with the method's name, e.g. "
                                         "\"UIIngameMenuManager.Restart\""));
                continue;
            }
            call.method = c->get<std::string>();
            if (auto a = entry.find("argument"); a != entry.end()) {
                if (a->is_string()) {
                    argument = a->get<std::string>();
                } else if (a->is_number_integer()) {
                    // Numbers become text, the form Check and invoke work with. 3 turns into "3",
                    // which suits Int and Float; 2.5 turns into "2.5", which Check refuses for
                    // Int.
                    argument = std::to_string(a->get<int64_t>());
                } else if (a->is_number()) {
                    argument = a->dump();
                } else {
                    reader.AddError(at.At("argument").Error("expected a text or a number"));
                    continue;
                }
            }
        } else {
            reader.AddError(
                at.Error("expected \"Type.Method\" or {\"call\": \"Type.Method\", \"argument\": ...}"));
            continue;
        }
        // The optional is passed as a pointer to keep "no argument" apart from an empty one.
        if (auto problem = UIActions::Default().Check(call.method, argument ? &*argument : nullptr)) {
            reader.AddError(at.Error(*problem));
            continue;
        }
        // After Check the difference no longer matters, so a missing argument is stored as empty
        // text. The origin is not set here.
        call.argument = argument.value_or("");
        out.push_back(std::move(call));
    }
}

} // namespace eng
