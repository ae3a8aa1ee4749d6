#include "engine/assets/assets.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/storage/json.h"

#ifndef ORVEX_SOURCE_CONTENT_DIR
#define ORVEX_SOURCE_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

struct TypeEntry {
    std::string folder;
    std::function<std::shared_ptr<void>(const nlohmann::json&, const std::string&)> load;
    std::map<std::string, std::shared_ptr<void>, std::less<>> instances;
};

struct Registry {
    std::filesystem::path root = ORVEX_SOURCE_CONTENT_DIR;
    std::unordered_map<std::type_index, TypeEntry> types;
    // The files whose loaders are running, outermost first: a file that comes round again is a cycle.
    std::vector<std::pair<std::type_index, std::string>> loading;
};

Registry& R() {
    static Registry registry;
    return registry;
}

std::string TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Loaders do not know which file they read; their errors get its name here.
[[noreturn]] void RethrowNamingFile(const std::string& file, const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with(file)) throw JsonError(std::string(what));
    throw JsonError(fmt::format("{}: {}", file, JsonMessage(e)));
}

}  // namespace

void Assets::SetContentRoot(const std::filesystem::path& dir) {
    R().root = dir;
}

const std::filesystem::path& Assets::ContentRoot() {
    return R().root;
}

void Assets::RegisterErased(std::type_index type, std::string folder, ErasedLoader load) {
    TypeEntry& entry = R().types[type];
    entry.folder = std::move(folder);
    entry.load = std::move(load);
    entry.instances.clear();
}

void* Assets::LoadErased(std::type_index type, std::string_view name) {
    auto found = R().types.find(type);
    if (found == R().types.end()) {
        throw Exception(
            fmt::format("Assets: no loader registered for {} (asset '{}')", TypeName(type), name));
    }
    if (auto it = found->second.instances.find(name); it != found->second.instances.end())
        return it->second.get();

    const std::string file = (R().root / found->second.folder / fmt::format("{}.json", name)).string();
    // A file that links back to one still loading (a level whose next level leads back to it) would load
    // for ever: refused, naming the files round the cycle.
    std::vector<std::pair<std::type_index, std::string>>& loading = R().loading;
    for (size_t i = 0; i < loading.size(); ++i) {
        if (loading[i].first != type || loading[i].second != file) continue;
        std::string cycle;
        for (size_t k = i; k < loading.size(); ++k) cycle += loading[k].second + " -> ";
        throw JsonError(fmt::format("{}: a cycle of references: {}{}", file, cycle, file));
    }
    const nlohmann::json data = ReadJsonFile(file);
    loading.emplace_back(type, file);
    struct Pop {
        std::vector<std::pair<std::type_index, std::string>>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{loading};
    const std::string key(name);
    std::shared_ptr<void> asset;
    try {
        // A copy: the loader may load other assets, or even register loaders, while it runs.
        auto load = found->second.load;
        asset = load(data, key);
    } catch (const Exception& e) {
        RethrowNamingFile(file, e);
    } catch (const nlohmann::json::exception& e) {
        RethrowNamingFile(file, e);
    }
    if (!asset) throw Exception(fmt::format("{}: the loader gave no asset", file));
    // Looked up again: a loader that loads its own links may have loaded this very name meanwhile, and
    // the first instance stays the one everybody shares.
    auto& instances = R().types.at(type).instances;
    return instances.emplace(key, std::move(asset)).first->second.get();
}

void* Assets::TryLoadErased(std::type_index type, std::string_view name) {
    try {
        return LoadErased(type, name);
    } catch (const Exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

std::vector<std::string> Assets::List(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(R().root / folder, ec)) {
        if (item.is_regular_file(ec) && item.path().extension() == ".json") {
            names.push_back(item.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Assets::ReadText(std::string_view relativePath) {
    return ReadTextFile(R().root / relativePath);
}

void Assets::Clear() {
    for (auto& [type, entry] : R().types) entry.instances.clear();
}

}  // namespace engine
