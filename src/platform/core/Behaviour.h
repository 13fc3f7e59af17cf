#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

#include <string>
#include <string_view>

namespace deeper {

class Collider;
struct Collision;
struct CharacterBodyHit;

// A component with an enabled flag and the host's hooks. Hooks run only while the
// behaviour is enabled and its object is active in the hierarchy:
//   awake      once, the first time the object is active (also when disabled)
//   onEnable   each time it becomes enabled and active
//   start      once, before its first update
//   update     every frame
//   onDisable  each time it stops being enabled and active (and before destroy)
//   onDestroy  once, when destroyed, if awake ran
class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // For loaders: the flag of a behaviour not yet added to an object.
    void setEnabledBeforeAttach(bool enabled) { enabled_ = enabled; }
    // Enabled, awake and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The default marks the behaviour as one without a per-frame hook, so the scene
    // stops visiting it.
    virtual void update() { wantsUpdate_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onContactBegin(const Collision&) {}
    virtual void onContactEnd(const Collision&) {}
    virtual void onCharacterBodyHit(const CharacterBodyHit&) {}

    // Runs the sequence's first step at once, up to its first wait.
    SequenceHandle startSequence(std::string name, Sequence sequence);
    void stopSequence(SequenceHandle handle);
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

protected:
    // A copy of a prototype (ComponentType::clone) keeps its enabled flag alone:
    // it is not awake, not live, and has no place in the scene's lists yet.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

private:
    friend class Scene;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;
    bool wantsUpdate_ = true;
    bool destroyed_ = false;
    bool sequencesStarted_ = false; // spares the runner a search for most behaviours
    int updateSlot_ = -1;           // place in the scene's update list
    int startSlot_ = -1;            // place in the scene's list of pending starts
};

inline Behaviour* Component::asBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

} // namespace deeper
