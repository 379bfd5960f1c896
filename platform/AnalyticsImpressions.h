#pragma once
// Local stand-in for the advert mediation's impression-revenue source. Whoever shows an
// advert reports its impression through Raise: the report is kept as a line in
// "analytics/ironsource.jsonl" and handed to the subscribers of ImpressionSuccessEvent.
#include "engine/Event.h"

#include <optional>
#include <string>

struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    std::optional<double> revenue; // absent when the network did not say
    std::string precision;
};

class AnalyticsImpressions {
public:
    AnalyticsImpressions() = delete;

    static inline eng::Event<const ImpressionData&> ImpressionSuccessEvent;

    // Records the impression at `level`, then raises ImpressionSuccessEvent.
    static void Raise(const ImpressionData& data, int32_t level);

    // Drops every subscriber: a new run of the game.
    static void ResetStatics() { ImpressionSuccessEvent.Clear(); }
};
