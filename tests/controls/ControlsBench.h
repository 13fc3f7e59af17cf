#pragma once

#include "ItemBench.h"

#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"

#include <memory>
#include <string>

namespace deeper {
class testPlayer;
class throwable;
class useButton;
} // namespace deeper

namespace deeper::controlstest {

// The items' world with a player on desktop controls (its camera, hands and
// the use button with caption and message line), driven by an input backend
// polled by the frame loop as the game polls it.
class ControlsBench : public objecttest::ItemBench {
protected:
    void SetUp() override;
    void TearDown() override;
    // Installs the backend and builds the player (call once, first).
    void start(std::shared_ptr<InputBackend> backend);

    // A frozen tool lying in the first room, not yet taken.
    throwable& tool(const std::string& name);
    std::string selected() const;
    std::string inHand() const;

    testPlayer* player = nullptr;
    useButton* button = nullptr;
};

} // namespace deeper::controlstest
