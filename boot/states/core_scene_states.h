// The scene-loading core states: each loads its scene in place of the current one behind the loading
// view and the clear camera, and stays active until the next loader is called. They differ only in the
// scene, in whether the application clock's time scale is put back to 1, and in three small additions:
// the home state diverts to the upgrade refund while one is due, the challenges state opens the home
// scene's challenges screen, and leaving the tutorial state marks the tutorial played.
#pragma once

#include "boot/states/core_state.h"
#include "engine/routine/routine.h"

namespace SceneLinks {
class SceneLink;
}

namespace Quorvin::Orvex::Core {

class CoreSceneState : public CoreEnumeratorBehaviour {
public:
    engine::Routine Enumerator() override;
    void OnLeave() override;

protected:
    virtual SceneLinks::SceneLink* Scene() const = 0;
    virtual bool ResetsTimeScale() const { return true; }
    // Runs instead of the load when it gives true; it has activated another state then.
    virtual bool Divert() { return false; }
    // Runs after the load, while the loading view is still up.
    virtual engine::Routine AfterLoad() { co_return; }
    // Where the game goes when the scene cannot be built: the map for a level, home for the rest;
    // nothing for home itself, which would only fail again.
    virtual void FallBack();
    // The last load of this state's scene failed and the game has gone elsewhere.
    bool buildFailed = false;
};

class CoreHomeState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneHome; }
    bool Divert() override;
    void FallBack() override {}
};

class CoreHomeChallengesState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneHome; }
    engine::Routine AfterLoad() override;
    void FallBack() override {}
};

class CoreMapState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneMap; }
};

class CoreDefinedState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneDefined; }
    void FallBack() override;
};

// The daily run keeps the clock's speed it was left with.
class CoreDailyState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneDaily; }
    bool ResetsTimeScale() const override { return false; }
};

class CoreScanState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneScan; }
};

// Leaving it by any road marks the tutorial played.
class CoreTutorialState final : public CoreSceneState {
public:
    void OnLeave() override;

protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneTutorial; }
};

class CoreEndlessState final : public CoreSceneState {
protected:
    SceneLinks::SceneLink* Scene() const override { return context->sceneEndless; }
};

}  // namespace Quorvin::Orvex::Core
