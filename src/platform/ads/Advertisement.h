#pragma once

#include "platform/ads/AdsClient.h"

#include <memory>
#include <string>

namespace deeper {

class Scene;

// The advertising service the game talks to. The application installs one client
// at start (the local test client on the desktop; a phone build installs its
// service's client behind the same interface). Without a client every request is
// answered as the service would answer it when unreachable: not initialised, and
// a show fails.
class Advertisement {
public:
    static void install(std::shared_ptr<AdsClient> client);
    static AdsClient* client() { return client_.get(); }

    static void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdsInitializationListener> listener);
    static bool isInitialized();
    static void Show(const std::string& placementId, std::weak_ptr<AdsShowListener> listener);

    // The application calls these each frame: frame() after input (true while an
    // advertisement covers the screen and takes the input), overlay() to draw it
    // over the interface.
    static bool frame(float deltaTime);
    static Scene* overlay();

private:
    static inline std::shared_ptr<AdsClient> client_;
};

} // namespace deeper
