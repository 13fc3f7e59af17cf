/*
 * Starts the advertising service and passes requests to show a placement on to it. The service is
 * given a Link instead of the behaviour itself, and the Link forwards each callback to its owner.
 * ShowAdsVideo is static and finds the listener through core, which start sets and onDestroy
 * clears.
 */
#include "menus/ADScore.h"

#include "platform/ads/Advertisement.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace deeper {

// Holds a plain reference to its owner, so it must not be used after the owner is gone; ADScore
// holds the shared pointer and drops it in onDestroy.
class ADScore::Link final : public AdsInitializationListener, public AdsShowListener {
public:
    explicit Link(ADScore& owner) : owner_(owner) {}
    void OnInitializationComplete() override { owner_.OnInitializationComplete(); }
    void OnInitializationFailed(const std::string& error, const std::string& message) override {
        owner_.OnInitializationFailed(error, message);
    }
    void OnShowFailure(const std::string& placementId, const std::string& error, const std::string& message) override {
        owner_.OnShowFailure(placementId, error, message);
    }
    void OnShowStart(const std::string& placementId) override { owner_.OnShowStart(placementId); }
    void OnShowClick(const std::string& placementId) override { owner_.OnShowClick(placementId); }
    void OnShowComplete(const std::string& placementId, bool completed) override {
        owner_.OnShowComplete(placementId, completed);
    }

private:
    ADScore& owner_;
};

void ADScore::visitFields(FieldVisitor& v) {
    field(v, "_testMode", _testMode);
    field(v, "_gameId", _gameId);
}

void ADScore::start() {
    core = this;
    link_ = std::make_shared<Link>(*this);
    Advertisement::Initialize(_gameId, _testMode, link_);
}

void ADScore::onDestroy() {
    // A newer ADScore may already have taken over core, and the old one must not clear that
    // registration.
    if (core == this) core = nullptr;
    link_.reset();
}

void ADScore::ShowAdsVideo(const std::string& placementId) {
    if (!Advertisement::isInitialized()) {
        Log::info("Advertisement not ready!");
        return;
    }
    // The service reports to the registered behaviour; with none, it reports nowhere.
    std::weak_ptr<AdsShowListener> listener;
    // Left empty when no behaviour is registered; the placement is still requested.
    if (core) listener = core->link_;
    Advertisement::Show(placementId, listener);
}

// A failure is only logged; nothing here tries again.
void ADScore::OnInitializationFailed(const std::string& error, const std::string& message) {
    Log::error("Advertisement init has not done");
    Log::info("advertising service: " + error + ": " + message);
}

void ADScore::OnShowFailure(const std::string& placementId, const std::string& error, const std::string& message) {
    Log::error("Advertisement show failure");
    Log::info("advertising service, " + placementId + ": " + error + ": " + message);
}

} // namespace deeper
