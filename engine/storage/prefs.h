// The preference store: typed key-value pairs (int, float, string) kept in memory and written as one JSON
// file in the data directory. Writes are atomic, so a crash or a kill during Save leaves either the old
// or the new file, never a torn one. Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    static constexpr std::string_view FileName = "prefs.json";

    // Each key keeps the type it was last set with; reading it as another type gives the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    // A value that is not finite has no form in the file; it is refused with an error line.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store when it changed since the last write; otherwise does nothing (no I/O, no
    // allocation). False when the write failed: the changes stay pending and the next Save tries again.
    static bool Save();

    // Loads the store from path (a missing file is an empty store). A file that cannot be read as a store
    // is renamed aside to "<path>.corrupt-<n>" with an error line, and the store starts empty.
    static void Open(const std::string& path);
    // Saves, then leaves an empty in-memory store behind.
    static void Close();
    // The file of the open store; empty for an in-memory store.
    static const std::string& Path();

    // Tests: forget everything, unsaved changes included, and go on with an empty in-memory store.
    static void ResetForTests();
    // Tests: how many times the file has been written since the store was opened.
    static int WriteCount();
    // The whole store as one JSON object {key: value}, for tooling (the script's dump).
    static nlohmann::json Snapshot();
};

}  // namespace engine
