/*
 * Appends a copy of each intent to a shared list, then logs one line with extras in key order.
 */
#include "engine/platform/intents.h"

#include "engine/core/debug.h"

namespace engine {

void Intents::StartActivity(const AndroidIntent& intent) {
    started_.push_back(intent);
    std::string extras;
    for (const auto& [key, value] : intent.extras) extras += " " + key + "=" + value;
    Debug::Log("startActivity " + intent.action + extras + " type=" + intent.type);
}

}  // namespace engine
