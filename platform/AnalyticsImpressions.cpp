/*
 * Turns one advert impression into a report line and then an event, so subscribers run after the
 * report has been handed to Analytics.
 */
#include "platform/AnalyticsImpressions.h"

#include "engine/RunState.h"
#include "platform/Analytics.h"

void AnalyticsImpressions::Raise(const ImpressionData& data, int32_t level) {
    AnalyticsParams params = {{"adNetwork", data.adNetwork},
                              {"adUnit", data.adUnit},
                              {"instanceName", data.instanceName},
                              {"precision", data.precision}};
    // An unknown revenue leaves the key out, so it cannot be mistaken for a real 0.0.
    if (data.revenue) {
        params.push_back({"revenue", *data.revenue});
    }
    Analytics::Record("ironsource", "onImpressionSuccessEvent", "impression", params, level);
    ImpressionSuccessEvent.Invoke(data);
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered =
    eng::RunState::Register(&AnalyticsImpressions::ResetStatics);
