// The preference store: typed key-value pairs (int, float, string) kept in memory and written as one JSON
// file in the data directory. The API is main thread only. Save() serialises the store and hands it to a
// writer thread, so no disk I/O happens on the frame; the writer writes the newest contents it was given
// (older ones not yet written are skipped), each through a temporary file, fsync and rename, so files land
// whole and in order and a kill at any moment leaves either the old or the new file. Flush() waits until
// everything saved so far is on disk.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static constexpr std::string_view FileName = "prefs.json";
    // Read from the file: a key or a string value above these is dropped with an error line naming it.
    static constexpr size_t MaxKeyBytes = 256;
    static constexpr size_t MaxValueBytes = 64 * 1024;
    // The largest store file read at all; a larger one is set aside like a corrupt one.
    static constexpr size_t MaxFileBytes = 16u << 20;

    // Each key keeps the type it was last set with; reading it as another type gives the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The stored string without a copy, valid until the key is next set or deleted; the default when the
    // key is absent or not a string.
    static std::string_view ViewString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    // A value that is not finite has no form in the file; it is refused with an error line.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Hands the store to the writer when it changed since the last hand-over; otherwise does nothing. No
    // I/O and no allocation on the calling thread. False while writes fail: each distinct failure is
    // logged once, the changes stay pending and are tried again after a growing pause.
    static bool Save();
    // Saves and waits until the contents are on disk (retrying a failed write at once). False when they
    // could not be stored, or when the store does not save at all (see Saving).
    static bool Flush();
    // Once a frame: takes in the outcome of finished writes (logging a failure) and, while writes fail,
    // tries again once the pause is over, even when nothing new is saved.
    static void Poll();

    // Loads the store from path (a missing file is an empty store). A file that cannot be read, or cannot
    // be read as a store, is renamed aside to "<path>.corrupt-<n>" with an error line, and the store
    // starts empty; when even that fails the store keeps running in memory only (see Saving).
    static void Open(const std::string& path);
    // Loads the store from path but never writes it: for a second game on a data directory in use.
    static void OpenWithoutSaving(const std::string& path, std::string_view reason);
    // Flushes, then leaves an empty in-memory store behind. False as Flush.
    static bool Close();
    // The file of the open store; empty for an in-memory store.
    static const std::string& Path();
    // False when the open store keeps progress in memory only; NotSavingReason then says why.
    static bool Saving();
    static const std::string& NotSavingReason();
    // The last write failure logged, while writes fail; empty otherwise.
    static const std::string& LastError();

    // Tests: forget everything, unsaved changes included, and go on with an empty in-memory store.
    static void ResetForTests();
    // Tests: how many times the store has been saved (handed to the writer) since it was opened, and how
    // many times the file was written; writes of contents saved in quick succession are coalesced.
    static int WriteCount();
    static int DiskWriteCount();
    // The whole store as one JSON object {key: value}, for tooling (the script's dump).
    static nlohmann::json Snapshot();
};

}  // namespace engine
