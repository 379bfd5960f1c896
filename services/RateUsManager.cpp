/*
 * Runs the review flow in two steps once the level gate lets it through. Install connects it to
 * GameManager by a hook, and failures end in the log.
 */
#include "services/RateUsManager.h"

#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/Log.h"

void RateUsManager::TriggerRequest() {
    if (GameManager::CurrentLevel != RemoteManager::RateUsLevel) {
        return;
    }
    eng::Log::Info("RateUs: requesting the review flow after level " +
                   std::to_string(GameManager::CurrentLevel));
    ReviewRoutine();
}

void RateUsManager::ReviewRoutine() {
    // The stand-in's operations complete at once, so there is nothing to wait on across frames.
    const ReviewOperation<PlayReviewInfo> request = _reviewManager.RequestReviewFlow();
    // The launch takes its input from the request's result, so a failed request must stop here.
    if (request.Error != ReviewErrorCode::NoError) {
        eng::Log::Warning("RateUs: review request failed: " + std::string(ToString(request.Error)));
        return;
    }
    const ReviewOperation<bool> launch =
        _reviewManager.LaunchReviewFlow(request.GetResult(), GameManager::CurrentLevel);
    if (launch.Error != ReviewErrorCode::NoError) {
        eng::Log::Warning("RateUs: review launch failed: " + std::string(ToString(launch.Error)));
    }
}

void RateUsManager::Install() {
    // The manager is looked up on each call instead of being captured, so Install needs no
    // instance and a call that finds none does nothing.
    GameManager::RateUsTriggerRequest = [] {
        if (RateUsManager* manager = Instance()) {
            manager->TriggerRequest();
        }
    };
}
