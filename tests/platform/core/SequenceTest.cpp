/*
 * Checks in which frame and phase a waiting sequence goes on, and what ends one early. The frame
 * loop's hooks overwrite a shared phase string, and each step of a Stepper sequence notes its text
 * with the frame number and that string. Tests start sequences outside any frame, so the part
 * before the first wait runs at once and is noted as frame 0.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deeper {
namespace {

using Journal = std::vector<std::string>;

// Notes which phase of which frame each step of its sequences ran in.
class Stepper : public Behaviour {
public:
    const char* typeName() const override { return "Stepper"; }

    Sequence waits() {
        note("first");
        co_await wait::nextFrame();
        note("next frame");
        co_await wait::endOfFrame();
        note("end of frame");
        co_await wait::physicsStep();
        note("physics");
        co_await wait::seconds(0.1f);
        note("seconds");
    }

    Sequence inner() {
        note("inner start");
        co_await wait::nextFrame();
        note("inner end");
    }

    // When the inner sequence ends, the outer one goes on in the same frame; only its own wait
    // costs another.
    Sequence outer() {
        note("outer start");
        co_await inner();
        note("outer after inner");
        co_await wait::nextFrame();
        note("outer end");
    }

    // Notes one tick on being started and one in each frame after that, so the length of the
    // journal tells how long it ran.
    Sequence forever() {
        for (;;) {
            note("tick");
            co_await wait::nextFrame();
        }
    }

    Sequence failing() {
        note("before");
        co_await wait::nextFrame();
        throw GameError("sequence broke");
    }

    // Gives entries such as "first@0:setup". Both pointers are used unchecked, so they must be set
    // before any sequence starts.
    void note(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(Time::frameCount()) + ":" + *phase);
    }

    Journal* journal = nullptr;
    // A pointer and not a copy, so that each note sees what the hooks last wrote.
    const std::string* phase = nullptr;
};

class SequenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Scene::setActive(&scene);
        stepper.journal = &journal;
        stepper.phase = &phase;
    }
    void frames(int n) { loop.runFixed(n, 1.0f / 60.0f); }

    Journal journal;
    std::string phase = "setup";
    Scene scene;
    // The frame loop overwrites the phase through these hooks, so "setup" lasts only until the
    // first frame's input.
    FrameLoop loop{FrameHooks{[this] { phase = "input"; }, [this](float) { phase = "physics"; },
                              [this] { phase = "render"; }, [this] { phase = "after"; }, nullptr}};
    SceneObject& object = scene.create("stepper");
    Stepper& stepper = object.addComponent<Stepper>();
};

TEST_F(SequenceFixture, EachWaitResumesInItsPhase) {
    stepper.startSequence("waits", stepper.waits());
    // The last entry says physics because frame 8 owes a step: 7/60 s holds five steps of 0.02 s
    // and 8/60 s holds six. In a frame without a step it would say input, as in frame 1.
    frames(12);
    // The phase is the last frame hook that ran before the step. Frame 1 owes no
    // physics step yet (1/60 s < 0.02 s), so the first one after frame 1's end is in
    // frame 2; 0.1 s after frame 2 (t = 2/60) is frame 8 (t = 8/60).
    const Journal expected{"first@0:setup", "next frame@1:input", "end of frame@1:render", "physics@2:physics",
                           "seconds@8:physics"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SequenceFixture, NestedSequenceRunsToItsEndFirst) {
    stepper.startSequence("outer", stepper.outer());
    // The work is over in frame 2, so the third frame checks that nothing more is noted.
    frames(3);
    ASSERT_EQ(journal.size(), 5u);
    // The comparison stops after the frame number, leaving the phase out.
    EXPECT_EQ(journal[0].substr(0, 13), "outer start@0");
    EXPECT_EQ(journal[1].substr(0, 13), "inner start@0");
    EXPECT_EQ(journal[2].substr(0, 11), "inner end@1");
    EXPECT_EQ(journal[3].substr(0, 19), "outer after inner@1");
    EXPECT_EQ(journal[4].substr(0, 11), "outer end@2");
}

TEST_F(SequenceFixture, StopByHandleNameAndAll) {
    SequenceHandle a = stepper.startSequence("a", stepper.forever());
    stepper.startSequence("b", stepper.forever());
    stepper.startSequence("c", stepper.forever());
    EXPECT_EQ(scene.sequences().runningCount(), 3u);
    stepper.stopSequence(a);
    EXPECT_FALSE(scene.sequences().isRunning(a));
    stepper.stopSequence("b");
    EXPECT_FALSE(stepper.isSequenceRunning("b"));
    EXPECT_TRUE(stepper.isSequenceRunning("c"));
    journal.clear();
    // Only c is left, so a frame adds a single tick.
    frames(1);
    EXPECT_EQ(journal.size(), 1u);
    stepper.stopAllSequences();
    frames(1);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(scene.sequences().runningCount(), 0u);
}

TEST_F(SequenceFixture, DeactivationEndsSequencesButDisablingDoesNot) {
    stepper.startSequence("tick", stepper.forever());
    stepper.setEnabled(false);
    frames(1);
    // One tick from the start and one from the frame that ran while disabled.
    EXPECT_EQ(journal.size(), 2u) << "a disabled behaviour's sequences go on";
    stepper.setEnabled(true);
    object.setActive(false);
    frames(2);
    EXPECT_EQ(journal.size(), 2u);
    object.setActive(true);
    frames(1);
    EXPECT_EQ(journal.size(), 2u) << "reactivating does not bring a sequence back";
    // A sequence cannot be started on an inactive object; the call throws instead of waiting for
    // the object to come back.
    EXPECT_THROW(
        {
            object.setActive(false);
            stepper.startSequence("tick", stepper.forever());
        },
        GameError);
}

TEST_F(SequenceFixture, SequencesDieWithTheirObject) {
    stepper.startSequence("tick", stepper.forever());
    scene.destroy(object);
    // The object goes at the end of the first frame, and its sequence must be gone with it.
    frames(2);
    EXPECT_EQ(scene.sequences().runningCount(), 0u);
}

TEST_F(SequenceFixture, FailureEndsOnlyThatSequence) {
    LogCapture log;
    stepper.startSequence("failing", stepper.failing());
    stepper.startSequence("tick", stepper.forever());
    // The failure comes in frame 1. The second frame shows that the broken sequence is not run
    // again, as the error count stays at one while the other keeps ticking.
    frames(2);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("stepper/Stepper.failing: sequence broke"));
    EXPECT_FALSE(stepper.isSequenceRunning("failing"));
    EXPECT_TRUE(stepper.isSequenceRunning("tick"));
}

} // namespace
} // namespace deeper
