// The home scene: the home machine and its screens (the main menu, the pilot carousel, the AR error
// message) on one canvas, "HomeCanvas".
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Home {

void BuildHomeScene(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Home
