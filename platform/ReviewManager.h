#pragma once
// Local stand-in for the store's in-app review API. The desktop has no review sheet: a launched
// flow is one line in "analytics/review.jsonl" and a log line. Both operations complete at
// once; tests make either of them fail through the Next*Error settings.
#include <cstdint>
#include <string_view>

enum class ReviewErrorCode {
    NoError = 0,
    ErrorApiNotAvailable = 1,
    ErrorInvalidRequest = 2,
    ErrorRequestNotFound = 3,
    ErrorUnknown = 4,
};

// "NoError", "ErrorApiNotAvailable", ...
[[nodiscard]] std::string_view ToString(ReviewErrorCode code);

// What a successful request hands to the launch.
struct PlayReviewInfo {
    int32_t requestId = 0;
};

// A finished review operation.
template <class T> struct ReviewOperation {
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    T result{};
    [[nodiscard]] const T& GetResult() const { return result; }
};

class ReviewManager {
public:
    // Failure of the next RequestReviewFlow / LaunchReviewFlow (each used once, then NoError).
    static inline ReviewErrorCode NextRequestError = ReviewErrorCode::NoError;
    static inline ReviewErrorCode NextLaunchError = ReviewErrorCode::NoError;
    // Flows launched since the last ResetStatics.
    static inline int64_t LaunchedCount = 0;

    [[nodiscard]] ReviewOperation<PlayReviewInfo> RequestReviewFlow();
    // Opens the review sheet for `info` at `level` (recorded with the line).
    [[nodiscard]] ReviewOperation<bool> LaunchReviewFlow(const PlayReviewInfo& info, int32_t level);

    static void ResetStatics() {
        NextRequestError = ReviewErrorCode::NoError;
        NextLaunchError = ReviewErrorCode::NoError;
        LaunchedCount = 0;
    }

private:
    int32_t _requests = 0;
};
