#pragma once

#include "platform/ads/TestAdsClient.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace deeper::test {

// The game's own scenes run as the executable runs them: the shipped data, the
// frame loop with physics, scripted input through the interface's event system,
// the local advertising client, and a preferences file of the test's own.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void frames(int count = 1);
    // Runs frames until scene number is active, at most limit of them.
    bool runUntilScene(int number, int limit = 600);
    // A finger tap at the centre of an object of the active scene, by path; runs
    // the two frames of the tap.
    void tap(const std::string& path);
    void tapAt(Vec2 pixel);
    void pressKey(KeyCode key);
    // The end of the process and a fresh start with the same preferences file.
    void restartProcess();
    // Starts the game as the executable does, in scene number.
    void startIn(int number);

    std::filesystem::path prefsFile;
    std::shared_ptr<ScriptedInput> script;
    std::shared_ptr<TestAdsClient> ads;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<ui::EventSystem> events;
    std::unique_ptr<FrameLoop> loop;
};

// Every game-flow static back to its value at program start.
void resetFlowStatics();

} // namespace deeper::test
