// Full, demangled type names ("Quorvin::Orvex::Core::CoreHomeState") for logs and error texts.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

// The demangled name of the dynamic type of an object.
inline std::string TypeNameOf(const std::type_info& info) {
    return Demangle(info.name());
}

// Cached per type: safe to call on hot paths after the first time.
template <class T>
const std::string& TypeName() {
    static const std::string name = Demangle(typeid(T).name());
    return name;
}

}  // namespace engine
