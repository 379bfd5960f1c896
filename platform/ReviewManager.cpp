/*
 * Stands in for a two-step review flow: a request yields an info with a number, and a launch takes
 * that info, counts it, logs it and records it. Each step first consumes its own preset error, so
 * a forced failure hits one call only.
 */
#include "platform/ReviewManager.h"

#include "engine/Log.h"
#include "engine/RunState.h"
#include "platform/Analytics.h"

#include <utility>

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ErrorApiNotAvailable:
        return "ErrorApiNotAvailable";
    case ReviewErrorCode::ErrorInvalidRequest:
        return "ErrorInvalidRequest";
    case ReviewErrorCode::ErrorRequestNotFound:
        return "ErrorRequestNotFound";
    case ReviewErrorCode::ErrorUnknown:
        return "ErrorUnknown";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

ReviewOperation<PlayReviewInfo> ReviewManager::RequestReviewFlow() {
    ReviewOperation<PlayReviewInfo> op;
    op.Error = std::exchange(NextRequestError, ReviewErrorCode::NoError);
    if (op.Error == ReviewErrorCode::NoError) {
        // Numbers start at 1 and count per manager, so a failed request keeps requestId 0 and uses
        // up no number.
        op.result.requestId = ++_requests;
    }
    return op;
}

ReviewOperation<bool> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info, int32_t level) {
    ReviewOperation<bool> op;
    op.Error = std::exchange(NextLaunchError, ReviewErrorCode::NoError);
    // A failed launch leaves before the count, the log line and the report, with result still
    // false.
    if (op.Error != ReviewErrorCode::NoError) {
        return op;
    }
    op.result = true;
    ++LaunchedCount;
    eng::Log::Info("review: the review sheet would open now (request " + std::to_string(info.requestId) +
                   ")");
    Analytics::Record("review", "LaunchReviewFlow", "review", AnalyticsParams{{"requestId", info.requestId}},
                      level);
    return op;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&ReviewManager::ResetStatics);
