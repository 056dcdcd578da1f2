#pragma once
/// How the engine's services (input, physics, drawing, audio, the preference store) join the
/// frame. A service registered with Engine::provide that derives from EngineHooks is called at
/// its steps of the frame, in the order the services were provided.

namespace platform {

class Engine;
struct StagedScene;

class EngineHooks {
public:
    virtual ~EngineHooks() = default;

    /// First step of a frame: read touches, keys, pads or the scripted controls of a bot.
    virtual void pollInput(Engine& /*engine*/) {}
    /// After the components' fixed steps, once per fixed step of `step` scaled seconds.
    virtual void fixedStep(Engine& /*engine*/, float /*step*/) {}
    virtual void draw(Engine& /*engine*/) {}
    virtual void mixAudio(Engine& /*engine*/) {}
    /// The active scene is about to be replaced: its objects are still there.
    virtual void sceneUnloading(Engine& /*engine*/) {}
    /// An asynchronous load has built its scene ahead, asleep until it activates: prepare what
    /// it will need now (the navigation bakes its navmesh), while the active scene runs on.
    virtual void sceneStaged(Engine& /*engine*/, const StagedScene& /*scene*/) {}
    /// A scene has just been loaded and built.
    virtual void sceneLoaded(Engine& /*engine*/) {}
    /// The app is leaving the screen (phone call, home button); it may be killed there.
    virtual void enteredBackground(Engine& /*engine*/) {}
    /// The app is back on the screen.
    virtual void enteredForeground(Engine& /*engine*/) {}
    /// The app is quitting: finish what must reach the disk.
    virtual void quitting(Engine& /*engine*/) {}
};

} // namespace platform
