#pragma once
// Settings of the outside services that are content rather than code: keys and tokens the
// builds hand to the services' clients.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ServiceSettings {
    std::string adAppKey; // the advert mediation's application key, 9 letters or digits
    // Attribution event tokens of the level-success milestones 2, 5, 10, 15 and 30, in that
    // order; 6 letters or digits each.
    std::vector<std::string> adjustLevelTokens;
    std::string facebookAppId;     // the app events client's application id (digits)
    std::string firebaseProjectId; // the analytics events client's project
};

// Reads {"adAppKey", "adjustLevelTokens", "facebookAppId", "firebaseProjectId"}; throws eng::ContentError
// naming the file and field.
ServiceSettings LoadServiceSettings(const nlohmann::json& document, const std::string& file);
