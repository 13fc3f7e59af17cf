// The player's score, the damage of hard landings, and death.
#include "level/mapGenerator.h"
#include "menus/StoryHintsMenu.h"
#include "menus/deadMenu.h"
#include "objects/useButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterBody.h"
#include "player/ItemSoundsLibrary.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace deeper {

namespace {
constexpr int32_t kScoreText = 7;            // "Score: ", the death screen's prefix
constexpr int32_t kInjuriesText = 70;        // the cause of death when the injuries are too much
constexpr float kScoreDelay = 1.5f;          // seconds after the last gain before it is added
constexpr float kMaxDamageTime = 10.0f;      // longest fade of the pain sound
const Vec3 kParkedAt{20.0f, 1000.0f, 20.0f}; // far outside any level
} // namespace

void testPlayer::IncreaseScore(int32_t count, bool byDocumet) {
    if (byDocumet) {
        ItemSoundsLibrary::PlayRandomSound(0);
        ++documents;
        StoryHintsMenu::AddScore(count);
    }
    // Gains pile up here first: with score 100, gains of 10 and 20 in quick succession show "100 +
    // 10", then "100 + 30".
    scoreAdd += count;
    useButton::message(LanguageData::translatedOr(kScoreText, "Score: ") + std::to_string(score) + " + " +
                       std::to_string(scoreAdd));
    // Restarts the wait, so a run of quick gains is added in one go.
    scrAddTime = 0.0f;
}

void testPlayer::transferPendingScore(float dt) {
    if (scoreAdd == 0) return;
    scrAddTime += dt;
    if (scrAddTime <= kScoreDelay) return;
    score += scoreAdd;
    scoreAdd = 0;
    useButton::message(LanguageData::translatedOr(kScoreText, "Score: ") + std::to_string(score));
}

Sequence testPlayer::damaged(float power) {
    AudioSource& source = object().addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(damagedSound);
    damageSound = source;
    // A later landing overwrites damageSound, so this sequence keeps its own reference to fade and
    // destroy the right source.
    Ref<AudioSource> own = source;
    float duration = power * 0.5f * kMaxDamageTime;
    // Power 1 gives 5 seconds and, with maxFatigue 5, 1.25 fatigue. The duration is still uncapped
    // here, so power 3 costs 3.75 although its sound fades within 10 seconds.
    fatigue += duration / kMaxDamageTime * maxFatigue * 0.5f;
    if (fatigue > maxFatigue) {
        Die(LanguageData::translatedOr(kInjuriesText, "Died of your injuries"));
        if (own) scene().destroy(*own);
        co_return;
    }
    duration = std::min(duration, kMaxDamageTime);
    float remaining = duration;
    own->play();
    float volume = 1.0f;
    do {
        remaining -= Time::deltaTime();
        volume = remaining / duration;
        // The last step can take remaining below zero; the clamp keeps the volume in range while
        // the raw value ends the loop.
        own->setVolume(std::max(volume, 0.0f));
        co_await wait::endOfFrame();
    } while (volume > 0.0f);
    if (own) {
        own->stop();
        scene().destroy(*own);
    }
}

void testPlayer::Die(const std::string& causeOfDeath) {
    if (CharacterBody* body = chrContr.get()) body->setEnabled(false);
    transform().setPosition(kParkedAt);
    // The report and the death screen both read the run's score, so they come before it is
    // cleared.
    reportDeath(causeOfDeath);
    deadMenu::InitiateDeath(score, documents, playTime, causeOfDeath);
    score = 0;
    // This also ends a running damage fade, which then cannot free its source; the newest one is
    // stopped and destroyed below instead.
    stopAllSequences();
    // With this set, hideItemInHand(false) returns early and cannot bring the held item back.
    leftHandItemOff = true;
    if (SceneObject* holder = itemInHand.get()) holder->setActive(false);
    if (AudioSource* pain = damageSound.get()) {
        pain->stop();
        scene().destroy(*pain);
    }
    setEnabled(false);
}

void testPlayer::reportDeath(const std::string& causeOfDeath) {
    char line[160];
    // A long cause is cut short: snprintf writes at most 159 characters and the terminator.
    std::snprintf(line, sizeof line, "Player died: %s (score %d, documents %d, %.1f s played)", causeOfDeath.c_str(),
                  static_cast<int>(score), static_cast<int>(documents), static_cast<double>(playTime));
    Log::info(line);
}

} // namespace deeper
