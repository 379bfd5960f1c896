#pragma once
// Local stand-in for the publisher's remote-configuration client. The real service delivers
// values over the network; here they come from one JSON object file (the app's
// --remote-config), key to value, e.g. {"interstitial_time": 80, "cast_shadow": true}. Without a
// file every read returns the default the caller passes, exactly like a first start offline.
//
// The game reads each key once, at start-up, with its built-in value as the default, so a bad
// value must never be worse than a missing one: a value of the wrong type keeps the default and
// is reported once (per key, per load) with what was wrong. Keys that the game does not read
// are reported as likely typos once the game has said which keys it reads (ExpectKeys).
//
// Main thread only, like the client it stands in for.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace VeltromSDK {

// A remote-config file that cannot be used at all; the message names the file and the reason.
class RemoteConfigError : public std::runtime_error {
public:
    RemoteConfigError(const std::filesystem::path& file, const std::string& message)
        : std::runtime_error(message), _file(file) {}
    [[nodiscard]] const std::filesystem::path& file() const { return _file; }

private:
    std::filesystem::path _file;
};

class RemoteConfig {
public:
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    [[nodiscard]] static RemoteConfig* GetInstance();

    // The value held for `key`, or `def` when there is none or it has the wrong type. A float
    // takes any JSON number inside float range; an int a whole number inside 32 bits (5 or
    // 5.0, not 5.5); a bool only true or false.
    [[nodiscard]] float GetFloat(const std::string& key, float def);
    [[nodiscard]] int32_t GetInt(const std::string& key, int32_t def);
    [[nodiscard]] bool GetBool(const std::string& key, bool def);

    // Replaces the values with the file's JSON object. Throws RemoteConfigError naming the file
    // when it cannot be read, is not JSON or is not an object; the old values then stay.
    static void LoadFile(const std::filesystem::path& file);
    // Replaces the values with `values`, which must be a JSON object (RemoteConfigError if not).
    static void SetValues(nlohmann::json values);
    // No values: every read yields its default. The expected keys are kept.
    static void Clear();

    // The keys the game reads. Every held key outside this list gets one warning, now for the
    // values already held and at each later load.
    static void ExpectKeys(std::vector<std::string> keys);

    // Held values, for the app's start-up line.
    [[nodiscard]] static std::size_t ValueCount();
    // Where the values came from: the file's path, "values set in code", or "" after Clear.
    [[nodiscard]] static const std::string& Source();

    // Back to a fresh client: no values, no expected keys, nothing reported.
    static void Reset();

private:
    RemoteConfig() = default;

    // The value held for `key`, or null when there is none.
    [[nodiscard]] const nlohmann::json* Find(const std::string& key) const;
    void WarnBadValue(const std::string& key, const std::string& problem, const std::string& def);
    [[nodiscard]] std::string Prefix() const;
    void Install(nlohmann::json values, std::string source, bool fromFile);
    void WarnUnknownKeys();

    nlohmann::json _values = nlohmann::json::object();
    std::string _source;
    bool _fromFile = false;
    std::vector<std::string> _expectedKeys;
    std::set<std::string> _reported; // keys already warned about since the last load
};

} // namespace VeltromSDK
