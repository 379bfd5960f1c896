/*
 * Checks that LoadServiceSettings copies analytics values out of a parsed JSON document and
 * refuses a malformed adjustLevelTokens list with a ContentError. Both tests start from the
 * document Valid() builds, and the second swaps in a bad token list while the other fields stay
 * acceptable.
 */
#include "engine/ContentError.h"
#include "services/ServiceSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The JSON library makes a brace list an object when every element is a pair starting with a
// string, so the outer list becomes an object while the five tokens stay an array.
json Valid() {
    return {{"adAppKey", "85a1b2c3d"},
            {"adjustLevelTokens", {"q7k2m9", "w3n8x1", "b5t0r6", "h9c4v2", "z1p7d8"}},
            {"facebookAppId", "1048576203948571"},
            {"firebaseProjectId", "holegame-desktop"}};
}

TEST(AnalyticsSettingsTest, ReadsTheTokensInMilestoneOrder) {
    const ServiceSettings s = LoadServiceSettings(Valid(), "services.json");
    EXPECT_EQ(s.adjustLevelTokens,
              (std::vector<std::string>{"q7k2m9", "w3n8x1", "b5t0r6", "h9c4v2", "z1p7d8"}));
    EXPECT_EQ(s.facebookAppId, "1048576203948571");
    EXPECT_EQ(s.firebaseProjectId, "holegame-desktop");
}

TEST(AnalyticsSettingsTest, BadTokensNameTheFieldAndTheProblem) {
    struct Case {
        const char* name;
        json tokens;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"four tokens", {"q7k2m9", "w3n8x1", "b5t0r6", "h9c4v2"}, "expected 5 tokens"},
        {"short token", {"q7k2m9", "w3n8x1", "b5t0r", "h9c4v2", "z1p7d8"}, "expected 6 letters or digits"},
        {"symbol in token",
         {"q7k2m9", "w3n8x1", "b5t0r6", "h9c-v2", "z1p7d8"},
         "expected 6 letters or digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json doc = Valid();
        doc["adjustLevelTokens"] = c.tokens;
        try {
            (void)LoadServiceSettings(doc, "services.json");
            ADD_FAILURE() << "accepted";
        } catch (const eng::ContentError& e) {
            // The field name is looked for in the full message, the reason in the separate problem
            // member.
            EXPECT_NE(std::string(e.what()).find("adjustLevelTokens"), std::string::npos) << e.what();
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
        }
    }
}

} // namespace
