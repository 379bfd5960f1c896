/*
 * Holds one JSON object of settings in a single shared instance and hands out typed values,
 * falling back to the caller's default. LoadFile, SetValues and Clear all go through Install,
 * which swaps the values and starts the warnings afresh; the getters then look keys up and check
 * type and range before converting. The set _reported is shared by the bad-value and unknown-key
 * warnings, so a key is warned about once per load, whichever comes first.
 */
#include "platform/RemoteConfig.h"

#include "engine/Log.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace VeltromSDK {

using nlohmann::json;

namespace {

// Enough of a value to recognise it in a warning, without flooding the log with a large object.
std::string Describe(const json& value) {
    std::string text = value.dump();
    // A dump of 41 bytes or more is cut to its first 40 plus "...".
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) {
        text = text.substr(0, kMax) + "...";
    }
    return text;
}

std::string FormatFloat(float value) {
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1.
    // It writes no terminator, hence the length from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* KindOf(const json& value) {
    switch (value.type()) {
    case json::value_t::string:
        return "a string";
    case json::value_t::boolean:
        return "a bool";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    case json::value_t::null:
        return "null";
    // The library's signed, unsigned and floating-point number types all end here.
    default:
        return "a number";
    }
}

} // namespace

RemoteConfig* RemoteConfig::GetInstance() {
    // Built on first use, so the pointer is never null and does not depend on the start-up order
    // of other statics.
    static RemoteConfig instance;
    return &instance;
}

// The pointer leads into _values, so it must not be kept past the next Install or Reset.
const json* RemoteConfig::Find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &*it;
}

std::string RemoteConfig::Prefix() const {
    return _fromFile ? "remote config '" + _source + "': " : "remote config: ";
}

void RemoteConfig::WarnBadValue(const std::string& key, const std::string& problem, const std::string& def) {
    // insert() reports false for a key already in the set, which makes this both the test and the
    // mark.
    if (!_reported.insert(key).second) {
        return;
    }
    eng::Log::Warning(Prefix() + "\"" + key + "\" holds " + problem + "; keeping the default " + def);
}

float RemoteConfig::GetFloat(const std::string& key, float def) {
    const json* value = Find(key);
    if (!value) {
        return def;
    }
    if (!value->is_number()) {
        WarnBadValue(key, std::string(KindOf(*value)) + " (" + Describe(*value) + "), not a number",
                     FormatFloat(def));
        return def;
    }
    const double number = value->get<double>();
    // Checked while still a double, because casting a value beyond float's range is undefined.
    // 1e39 keeps the default, as the largest float is about 3.4e38.
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        WarnBadValue(key, Describe(*value) + ", which is outside the float range", FormatFloat(def));
        return def;
    }
    return static_cast<float>(number);
}

int32_t RemoteConfig::GetInt(const std::string& key, int32_t def) {
    const json* value = Find(key);
    if (!value) {
        return def;
    }
    const std::string keep = std::to_string(def);
    if (!value->is_number()) {
        WarnBadValue(key, std::string(KindOf(*value)) + " (" + Describe(*value) + "), not a whole number",
                     keep);
        return def;
    }
    constexpr auto kMin = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr auto kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    // Has to come before is_number_integer, which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check. The parser stores
    // 5 as unsigned and -5 as signed, so they take different branches.
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            WarnBadValue(key, Describe(*value) + ", which is outside the 32-bit integer range", keep);
            return def;
        }
        return static_cast<int32_t>(number);
    }
    if (value->is_number_integer()) {
        const auto number = value->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            WarnBadValue(key, Describe(*value) + ", which is outside the 32-bit integer range", keep);
            return def;
        }
        return static_cast<int32_t>(number);
    }
    // A float: dashboards like to send 5.0 for 5, which is fine; 5.5 is not an int.
    const double number = value->get<double>();
    if (number != std::trunc(number)) {
        WarnBadValue(key, Describe(*value) + ", not a whole number", keep);
        return def;
    }
    // 3e9 is whole and gets this far. The check must precede the cast, which is undefined outside
    // the int32_t range; both limits are exact as doubles.
    if (number < kMin || number > kMax) {
        WarnBadValue(key, Describe(*value) + ", which is outside the 32-bit integer range", keep);
        return def;
    }
    return static_cast<int32_t>(number);
}

bool RemoteConfig::GetBool(const std::string& key, bool def) {
    const json* value = Find(key);
    if (!value) {
        return def;
    }
    // No conversion is tried: 1, 0 and "true" all keep the default.
    if (!value->is_boolean()) {
        WarnBadValue(key, std::string(KindOf(*value)) + " (" + Describe(*value) + "), not true or false",
                     def ? "true" : "false");
        return def;
    }
    return value->get<bool>();
}

void RemoteConfig::LoadFile(const std::filesystem::path& file) {
    const std::string name = "'" + file.string() + "'";
    // Only a regular file of a bounded size: a FIFO or a device in its place must not hang or
    // flood the start of every player's game.
    std::string text;
    if (std::string problem = eng::ReadRegularFile(file, eng::kMaxRemoteConfigBytes, text);
        !problem.empty()) {
        throw RemoteConfigError(file, "remote config " + name + " cannot be read: " + problem);
    }
    json values;
    if (std::string problem = eng::ParseOutsideJson(text, values); !problem.empty()) {
        throw RemoteConfigError(file, "remote config " + name + " is " + problem);
    }
    // Valid JSON such as [1, 2] gets this far. Every check throws before Install runs, which is
    // why a failed load leaves the old values in place.
    if (!values.is_object()) {
        throw RemoteConfigError(file, "remote config " + name +
                                          " must hold one JSON object of key/value pairs, not " +
                                          KindOf(values));
    }
    GetInstance()->Install(std::move(values), file.string(), true);
}

void RemoteConfig::SetValues(json values) {
    if (!values.is_object()) {
        throw RemoteConfigError({}, std::string("remote config values must be a JSON object, not ") +
                                        KindOf(values));
    }
    GetInstance()->Install(std::move(values), "values set in code", false);
}

void RemoteConfig::Clear() {
    GetInstance()->Install(json::object(), "", false);
}

void RemoteConfig::Install(json values, std::string source, bool fromFile) {
    _values = std::move(values);
    _source = std::move(source);
    _fromFile = fromFile;
    // Emptied before the key check, so a fault that is still there after a new load is reported
    // again. The source is already set by then, because the warning's prefix names it.
    _reported.clear();
    WarnUnknownKeys();
}

void RemoteConfig::ExpectKeys(std::vector<std::string> keys) {
    RemoteConfig& self = *GetInstance();
    self._expectedKeys = std::move(keys);
    // _reported is not cleared here, so giving the list again does not repeat earlier warnings.
    self.WarnUnknownKeys();
}

void RemoteConfig::WarnUnknownKeys() {
    if (_expectedKeys.empty()) {
        return; // nobody has said what is read yet: every key may still be wanted
    }
    for (const auto& [key, value] : _values.items()) {
        if (std::find(_expectedKeys.begin(), _expectedKeys.end(), key) != _expectedKeys.end()) {
            continue;
        }
        if (_reported.insert(key).second) {
            // The key is only reported: it stays in _values, counts in ValueCount and can still be
            // read.
            eng::Log::Warning(Prefix() + "\"" + key + "\" is not a key the game reads (misspelt?); ignored");
        }
    }
}

std::size_t RemoteConfig::ValueCount() {
    return GetInstance()->_values.size();
}

const std::string& RemoteConfig::Source() {
    return GetInstance()->_source;
}

void RemoteConfig::Reset() {
    RemoteConfig& self = *GetInstance();
    self._values = json::object();
    self._source.clear();
    self._fromFile = false;
    // Clear keeps this list; without it the unknown-key check is off until ExpectKeys is called
    // again.
    self._expectedKeys.clear();
    self._reported.clear();
}

} // namespace VeltromSDK
