#pragma once

#include "platform/ads/AdsClient.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>

namespace deeper {

// Connects the game to the advertising service: initialises it on its first frame
// and offers ShowAdsVideo, which shows a placement if the service is ready. The
// game neither waits for an advertisement nor rewards it. Every scene that holds
// an ADScore initialises the service again and replaces core.
class ADScore : public Behaviour, public AdsInitializationListener, public AdsShowListener {
public:
    const char* typeName() const override { return "ADScore"; }
    void visitFields(FieldVisitor& v) override;

    void start() override;
    void onDestroy() override;

    // Shows placementId when the service reports it is initialised; otherwise logs
    // "Advertisement not ready!". Returns at once either way.
    static void ShowAdsVideo(const std::string& placementId);

    void OnInitializationComplete() override {}
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
    void OnShowFailure(const std::string& placementId, const std::string& error, const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, bool) override {}

    static constexpr const char* kInterstitial = "Interstitial_Android";

    bool _testMode = true;
    std::string _gameId; // the game's identifier at the advertising service

    static inline ADScore* core = nullptr;

private:
    // The service holds its listeners weakly; this link lives as long as the
    // behaviour, so callbacks that arrive after the scene is gone go nowhere.
    class Link;
    std::shared_ptr<Link> link_;
};

} // namespace deeper
