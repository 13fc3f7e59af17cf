/*
 * Turns lifecycle hooks into entries such as "a:awake" in a list the test owns, so that calls to
 * several behaviours can be compared in order. The list must outlive the recorder, since onDestroy
 * writes to it too.
 */
#pragma once

#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace deeper::testing {

// A behaviour that writes every hook it receives into a shared journal.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "r")
        : journal_(journal), label_(std::move(label)) {}
    const char* typeName() const override { return "Recorder"; }

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        // Noted before the throw, so a failing update still shows in the journal.
        note("update");
        if (failInUpdate) throw GameError("boom");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    bool failInUpdate = false;

private:
    void note(const char* hook) {
        if (journal_) journal_->push_back(label_ + ":" + hook);
    }
    std::vector<std::string>* journal_;
    std::string label_;
};

} // namespace deeper::testing
