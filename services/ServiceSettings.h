#pragma once
// Settings of the outside services that are content rather than code: keys and tokens the
// builds hand to the services' clients.
#include <nlohmann/json.hpp>
#include <string>

struct ServiceSettings {
    std::string adAppKey;  // the advert mediation's application key, 9 letters or digits
};

// Reads {"adAppKey": "..."}; throws eng::ContentError naming the file and field.
ServiceSettings LoadServiceSettings(const nlohmann::json& document, const std::string& file);
