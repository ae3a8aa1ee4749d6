// Audio.Music.Controller: the menu and run music with its stem tracks. Created by the core on first use;
// nothing of it is used yet.
#pragma once

namespace Quorvin::Orvex::Core::Audio::Music {

class Controller {};

}  // namespace Quorvin::Orvex::Core::Audio::Music
