#include "app/game.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/backend/null/null_backend.h"

int main(int argc, char** argv) {
    orvex::RegisterGame();
    engine::NullBackend backend;
    engine::Engine::Instance().SetBackend(&backend);
    engine::SceneManager::LoadSceneImmediate(engine::SceneRegistry::NameAt(0));
    for (int i = 0; i < 10; ++i) engine::Engine::Instance().Step(1.0f / 60.0f);
    engine::Engine::ResetAll();
    return 0;
}
