#pragma once
// Small scenes for the engine tests: a component that writes down every call it gets, and a
// fixture that owns a fresh engine stepped at 60 frames a second.

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::testing {

using Journal = std::vector<std::string>;

/// Writes "<label>.<callback>" into a shared journal for every engine call.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    int fixedSteps = 0;
    int frameSteps = 0;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override {
        ++fixedSteps;
        note("fixed");
    }
    void update() override {
        ++frameSteps;
        note("update");
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void note(const std::string& what) { journal_->push_back(label_ + "." + what); }

private:
    Journal* journal_;
    std::string label_;
};

class EngineTest : public ::testing::Test {
protected:
    Journal journal; // outlives the engine, whose removal callbacks still write to it
    Engine engine;
    HeadlessRunner runner{engine};

    void step(int frames = 1) { runner.step(frames); }
    Journal take() { return std::exchange(journal, {}); }
};

} // namespace platform::testing
