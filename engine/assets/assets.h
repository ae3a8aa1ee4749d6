// Data assets by type and name from the content folder: content/<folder>/<name>.json is read once through
// the loader registered for its type, and every later Load gives the same instance (run-time fields on
// assets are process-wide). Also plain text files of the content (sheets). Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Assets {
public:
    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const nlohmann::json& data, const std::string& name)>;

    // The folder that holds content/; defaults to the source tree's content folder.
    static void SetContentRoot(const std::filesystem::path& dir);
    static const std::filesystem::path& ContentRoot();

    // Registers (or replaces) the loader of T; instances of T loaded before are forgotten. A loader
    // reports a bad value by throwing (JsonView does it with the field's name); Load adds the file's.
    template <class T>
    static void RegisterLoader(std::string folder, Loader<T> load) {
        RegisterErased(typeid(T), std::move(folder),
                       [load = std::move(load)](const nlohmann::json& data, const std::string& name) {
                           return std::shared_ptr<void>(load(data, name));
                       });
    }

    // The asset of type T named name. Throws engine::Exception naming the file (and the field) when the
    // file is missing or malformed, and when T has no loader.
    template <class T>
    static T* Load(std::string_view name) {
        return static_cast<T*>(LoadErased(typeid(T), name));
    }
    // As Load, but logs the error and gives null.
    template <class T>
    static T* TryLoad(std::string_view name) {
        return static_cast<T*>(TryLoadErased(typeid(T), name));
    }

    // Names (without ".json") of the JSON files in content/<folder>, sorted; empty when there is no such
    // folder.
    static std::vector<std::string> List(std::string_view folder);
    // The text of content/<relativePath>. Throws engine::Exception naming the file when it cannot be read.
    static std::string ReadText(std::string_view relativePath);

    // Tests: forgets every loaded instance (pointers given out before dangle). Loaders stay registered.
    static void Clear();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const nlohmann::json&, const std::string&)>;
    static void RegisterErased(std::type_index type, std::string folder, ErasedLoader load);
    static void* LoadErased(std::type_index type, std::string_view name);
    static void* TryLoadErased(std::type_index type, std::string_view name);
};

}  // namespace engine
