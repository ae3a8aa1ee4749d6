// HomeContext: the home machine's context record, the authored data of the home scene.
#pragma once

namespace Quorvin::Orvex::Game {
struct GameSettings;
struct LevelList;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Home {

class HomeContext {
public:
    Game::GameSettings* gameSettings = nullptr;
    Game::LevelList* levelList = nullptr;
};

}  // namespace Quorvin::Orvex::Home
