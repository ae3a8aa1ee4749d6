// The boot scene, build index 0: the core machine with its links, and the objects that live for the
// whole app (the application clock, the loading view, the first-start screens, the clear camera).
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Core {

void BuildBootScene(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Core
