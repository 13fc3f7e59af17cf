/*
 * Plays the part of an advertising service with timers and a small scene of its own. Calls to
 * initialize, show and close change the state and queue callbacks through post; frame() advances
 * the timers, runs the panel while it is up and then delivers the queue. The panel is built at the
 * first accepted show and afterwards hidden and shown again, so root_, countdown_ and closeButton_
 * are null until then.
 */
#include "platform/ads/TestAdsClient.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace deeper {

namespace {

ui::RectTransform& placeIn(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    auto& rect = object.addComponent<ui::RectTransform>();
    rect.setAnchors(anchorMin, anchorMax);
    rect.setOffsets(offsetMin, offsetMax);
    return rect;
}

ui::Label& addLabel(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text, float size,
                    Color color, Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject& object = scene.create(name, &parent);
    placeIn(object, anchorMin, anchorMax, Vec2(0.0f), Vec2(0.0f));
    auto& label = object.addComponent<ui::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = ui::TextAnchor::MiddleCenter;
    // A label that caught the pointer would cover the close button beneath it.
    label.raycastTarget = false;
    return label;
}

} // namespace

TestAdsClient::TestAdsClient() = default;
TestAdsClient::~TestAdsClient() = default;

void TestAdsClient::initialize(const std::string& gameId, bool testMode,
                               std::weak_ptr<AdsInitializationListener> listener) {
    initListener_ = listener;
    if (gameId.empty() || !testMode) {
        const std::string message =
            gameId.empty() ? "no game identifier was given" : "the local client shows test advertisements only";
        // The message is copied into the callback, which runs later from frame(), when this local
        // is gone.
        post([listener, message] {
            if (auto l = listener.lock()) l->OnInitializationFailed("INVALID_ARGUMENT", message);
        });
        return;
    }
    // A repeated initialize completes again without waiting out initDelay.
    if (initialized_) {
        post([listener] {
            if (auto l = listener.lock()) l->OnInitializationComplete();
        });
        return;
    }
    initializing_ = true;
    initTimer_ = 0.0f;
}

void TestAdsClient::show(const std::string& placementId, std::weak_ptr<AdsShowListener> listener) {
    // A second show leaves the running one as it is, with its own placement and listener; the
    // failure goes to the new caller.
    if (!initialized_ || showing_) {
        const std::string error = showing_ ? "ALREADY_SHOWING" : "NOT_INITIALIZED";
        post([listener, placementId, error] {
            if (auto l = listener.lock())
                l->OnShowFailure(placementId, error, "the test advertisement cannot be shown");
        });
        return;
    }
    if (!scene_) buildPanel();
    showing_ = true;
    shownFor_ = 0.0f;
    placement_ = placementId;
    showListener_ = listener;
    root_->setActive(true);
    // Sets the text and hides the close button before the first frame of this show, since a reused
    // panel still holds the state it was closed in.
    refreshCountdown();
    Log::info("test advertisement shown: " + placementId);
    post([listener, placementId] {
        if (auto l = listener.lock()) l->OnShowStart(placementId);
    });
}

void TestAdsClient::close() {
    // Turns away early presses of Escape or Return and repeated closes, so a show completes at
    // most once.
    if (!showing_ || shownFor_ < closeDelay) return;
    showing_ = false;
    root_->setActive(false);
    Log::info("test advertisement closed: " + placement_);
    post([listener = showListener_, placement = placement_] {
        if (auto l = listener.lock()) l->OnShowComplete(placement, true);
    });
}

bool TestAdsClient::frame(float deltaTime) {
    if (initializing_) {
        initTimer_ += deltaTime;
        // With frames of 0.2 seconds and the default delay of 0.5, the third frame completes it.
        if (initTimer_ >= initDelay) {
            initializing_ = false;
            initialized_ = true;
            post([listener = initListener_] {
                if (auto l = listener.lock()) l->OnInitializationComplete();
            });
        }
    }
    // Taken before the input is handled, so the frame whose press closes the panel still counts as
    // covered and that press is not passed on to the game.
    const bool covering = showing_;
    if (showing_) {
        shownFor_ += deltaTime;
        refreshCountdown();
        scene_->runStarts();
        scene_->runUpdates();
        events_->processInput(*scene_, Input::state());
        // The keyboard closes it too, once it may be closed.
        if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return)) close();
        scene_->flushDestroys();
    }
    // Callbacks may show or initialise again; those wait for the next frame.
    std::vector<std::function<void()>> callbacks;
    // Swapping empties pending_ first, so a callback that posts again does not grow the vector
    // being walked. A close earlier in this frame is already queued and is delivered here.
    callbacks.swap(pending_);
    for (auto& callback : callbacks) callback();
    return covering;
}

Scene* TestAdsClient::overlay() { return showing_ ? scene_.get() : nullptr; }

void TestAdsClient::refreshCountdown() {
    const bool closable = shownFor_ >= closeDelay;
    // Rounds up, so the count does not show 0 while closing is barred: with closeDelay 3, 2.1
    // seconds shown leaves 0.9 and reads 1.
    const int seconds = static_cast<int>(std::ceil(closeDelay - shownFor_));
    countdown_->text = closable ? "" : "You can close this in " + std::to_string(seconds);
    closeButton_->object().setActive(closable);
}

void TestAdsClient::buildPanel() {
    scene_ = std::make_unique<Scene>("test advertisement");
    events_ = std::make_unique<ui::EventSystem>();
    Scene& scene = *scene_;
    SceneObject& root = scene.create("Test advertisement");
    root_ = &root;
    // Stays inactive while it is built; show() turns it on.
    root.setActive(false);
    placeIn(root, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    auto& canvas = root.addComponent<ui::Canvas>();
    canvas.referenceResolution = Vec2(1920.0f, 1080.0f);
    canvas.sortingOrder = 1000;
    auto& backdrop = root.addComponent<ui::Image>();
    backdrop.color = Color(0.06f, 0.07f, 0.10f, 1.0f);

    SceneObject& frame = scene.create("Frame", &root);
    placeIn(frame, Vec2(0.5f), Vec2(0.5f), Vec2(-640.0f, -330.0f), Vec2(640.0f, 330.0f));
    frame.addComponent<ui::Image>().color = Color(0.16f, 0.18f, 0.24f, 1.0f);

    addLabel(scene, frame, "Mark", "TEST ADVERTISEMENT", 72.0f, Color(1.0f, 0.82f, 0.25f, 1.0f), Vec2(0.0f, 0.72f),
             Vec2(1.0f, 0.95f));
    addLabel(scene, frame, "Body",
             "This panel stands where a real advertisement would.\nNo network is used and nothing is tracked.", 36.0f,
             Color(0.9f, 0.9f, 0.9f, 1.0f), Vec2(0.05f, 0.38f), Vec2(0.95f, 0.68f));
    // Shares the lower part of the frame with the close button; refreshCountdown empties this text
    // when it shows the button.
    countdown_ = &addLabel(scene, frame, "Countdown", "", 34.0f, Color(0.7f, 0.7f, 0.72f, 1.0f), Vec2(0.0f, 0.06f),
                           Vec2(1.0f, 0.28f));

    SceneObject& close = scene.create("Close", &frame);
    placeIn(close, Vec2(0.5f, 0.06f), Vec2(0.5f, 0.06f), Vec2(-180.0f, 0.0f), Vec2(180.0f, 110.0f));
    auto& closeImage = close.addComponent<ui::Image>();
    closeImage.color = Color(0.85f, 0.85f, 0.88f, 1.0f);
    closeButton_ = &close.addComponent<ui::Button>();
    // The local object named close hides the method of that name, hence this->.
    closeButton_->onClick.addListener([this] { this->close(); });
    addLabel(scene, close, "Caption", "Close  X", 44.0f, Color(0.08f, 0.08f, 0.1f, 1.0f), Vec2(0.0f), Vec2(1.0f));
}

} // namespace deeper
