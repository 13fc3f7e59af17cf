/*
 * Forwards advertising requests to one shared client, set through install, and stands in for it
 * while none is set. In that state requests fail through the listener, queries answer false and
 * there is no overlay. Initialize and Show then call the listener directly, before they return, if
 * its owner still exists.
 */
#include "platform/ads/Advertisement.h"

namespace deeper {

void Advertisement::install(std::shared_ptr<AdsClient> client) { client_ = std::move(client); }

void Advertisement::Initialize(const std::string& gameId, bool testMode,
                               std::weak_ptr<AdsInitializationListener> listener) {
    if (client_) {
        client_->initialize(gameId, testMode, std::move(listener));
    } else if (auto l = listener.lock()) {
        l->OnInitializationFailed("INTERNAL_ERROR", "no advertising client is installed");
    }
}

bool Advertisement::isInitialized() { return client_ && client_->isInitialized(); }

void Advertisement::Show(const std::string& placementId, std::weak_ptr<AdsShowListener> listener) {
    if (client_) {
        client_->show(placementId, std::move(listener));
    } else if (auto l = listener.lock()) {
        l->OnShowFailure(placementId, "NOT_INITIALIZED", "no advertising client is installed");
    }
}

bool Advertisement::frame(float deltaTime) { return client_ && client_->frame(deltaTime); }

Scene* Advertisement::overlay() { return client_ ? client_->overlay() : nullptr; }

} // namespace deeper
