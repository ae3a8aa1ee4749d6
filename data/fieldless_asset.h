// The loader of a service's data asset whose fields have not arrived yet: any JSON object gives a fresh
// record, so the core's data links resolve from the start.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"

namespace Quorvin::Orvex::Core {

template <class T>
void RegisterFieldlessLoader() {
    engine::Assets::RegisterLoader<T>(std::string(T::Folder), [](const nlohmann::json&, const std::string&) {
        return std::make_unique<T>();
    });
}

}  // namespace Quorvin::Orvex::Core
