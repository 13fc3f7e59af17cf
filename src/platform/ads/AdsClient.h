#pragma once

#include <memory>
#include <string>

namespace deeper {

// What an advertising service reports about its start.
class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

// What it reports about one advertisement it was asked to show.
class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, const std::string& error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    // completed: watched to the end; false when it was skipped.
    virtual void OnShowComplete(const std::string& placementId, bool completed) = 0;
};

// An advertising service client. Every callback comes on the frame loop (from
// frame()), never from inside the call that caused it and never from another
// thread. Listeners are held weakly: one whose owner is gone (a scene that was
// replaced) simply hears nothing.
class AdsClient {
public:
    virtual ~AdsClient() = default;

    virtual void initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<AdsInitializationListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void show(const std::string& placementId, std::weak_ptr<AdsShowListener> listener) = 0;

    // Once a frame, after input: delivers callbacks and runs what the client shows.
    // True while the client covers the screen and takes the input itself.
    virtual bool frame(float deltaTime) = 0;
    // What the client draws over the game, if anything.
    virtual class Scene* overlay() { return nullptr; }
};

} // namespace deeper
