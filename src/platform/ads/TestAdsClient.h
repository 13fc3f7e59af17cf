#pragma once

#include "platform/ads/AdsClient.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

class Scene;
class SceneObject;
namespace ui {
class EventSystem;
class Label;
class Button;
} // namespace ui

// An advertising client that needs no network, for the desktop, for tests and for
// a phone build before its service is wired in. It behaves as a service in test
// mode does:
//   - initialize completes initDelay seconds of frames later (or fails at once
//     when asked for real advertisements, which it cannot give, or without a game
//     identifier);
//   - show covers the screen with a panel marked as a test advertisement; its
//     close button appears after closeDelay seconds, and closing completes the
//     show; a tap elsewhere on the panel counts as a click;
//   - a show before initialisation, or while one is showing, fails;
//   - every callback is delivered from frame(), on the frame loop.
// While the panel is up it takes all input, so nothing reaches the game under it.
class TestAdsClient final : public AdsClient {
public:
    TestAdsClient();
    ~TestAdsClient() override;

    void initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<AdsInitializationListener> listener) override;
    bool isInitialized() const override { return initialized_; }
    void show(const std::string& placementId, std::weak_ptr<AdsShowListener> listener) override;
    bool frame(float deltaTime) override;
    Scene* overlay() override;

    bool showing() const { return showing_; }
    // Closes the panel as its close button does, once the button is up.
    void close();

    float initDelay = 0.5f;  // seconds from initialize to its completion
    float closeDelay = 3.0f; // seconds before the close button appears

private:
    void buildPanel();
    void refreshCountdown();
    void post(std::function<void()> callback) { pending_.push_back(std::move(callback)); }

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ui::EventSystem> events_;
    SceneObject* root_ = nullptr; // the panel, owned by scene_
    ui::Label* countdown_ = nullptr;
    ui::Button* closeButton_ = nullptr;
    std::vector<std::function<void()>> pending_;
    std::weak_ptr<AdsInitializationListener> initListener_;
    std::weak_ptr<AdsShowListener> showListener_;
    std::string placement_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool showing_ = false;
    float initTimer_ = 0.0f;
    float shownFor_ = 0.0f;
};

} // namespace deeper
