// Sections: the store and its values; reading and writing the file (format, atomic write, load and the
// corrupt-file path); the public API.
#include "engine/storage/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/storage/json.h"

namespace engine {
namespace {

// ---- The store --------------------------------------------------------------------------------------

using Value = std::variant<int32_t, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::string path;
    std::string tempPath;
    std::string dirPath;
    std::string buffer;  // the serialised file, reused from one write to the next
    bool dirty = false;
    int writes = 0;
};

Store& S() {
    static Store store;
    return store;
}

template <class T>
const T* Find(std::string_view key) {
    const Store& s = S();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Sets key to value, marking the store dirty only when the stored value (or its type) changes.
template <class T, class V, class Same>
void Put(std::string_view key, const V& value, Same same) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value(std::in_place_type<T>, value));
    } else if (auto* current = std::get_if<T>(&it->second)) {
        if (same(*current, value)) return;
        *current = value;  // a string keeps its storage: no allocation for a value of similar length
    } else {
        it->second.template emplace<T>(value);
    }
    s.dirty = true;
}

// ---- The file ---------------------------------------------------------------------------------------

std::string ErrnoText() {
    return std::strerror(errno);
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (i + n > text.size()) return 0;
    uint32_t cp = c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// A JSON string, escaped by hand so that a save allocates nothing once its buffer has grown. Invalid
// UTF-8 cannot be written as JSON; such bytes become U+FFFD rather than failing the save.
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0xF];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.data() + i, n);
            i += n;
        }
    }
    out += '"';
}

void AppendInt(std::string& out, int32_t value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// The shortest text that reads back as the same float through a double, which is how the file is parsed;
// always with a point or an exponent so that it reads back as a float and not an int.
void AppendFloat(std::string& out, float value) {
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double back = 0;
    std::from_chars(buffer, end, back);
    if (std::bit_cast<uint32_t>(static_cast<float>(back)) != std::bit_cast<uint32_t>(value))
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Serialise(const std::map<std::string, Value, std::less<>>& values, std::string& out) {
    out.clear();
    out += '{';
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        AppendQuoted(out, key);
        out += ": ";
        if (const auto* i = std::get_if<int32_t>(&value)) {
            AppendInt(out, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            AppendFloat(out, *f);
        } else {
            AppendQuoted(out, std::get<std::string>(value));
        }
    }
    out += first ? "}\n" : "\n}\n";
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file, fsync, rename over the old file, fsync of the directory: at every moment the store's
// file is either the old complete one or the new complete one.
bool WriteAtomically(const Store& s) {
    int fd = ::open(s.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError(fmt::format("Prefs: cannot write {} ({})", s.tempPath, ErrnoText()));
        return false;
    }
    bool ok = WriteAll(fd, s.buffer) && ::fsync(fd) == 0;
    std::string failure = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = ErrnoText();
    }
    if (ok && ::rename(s.tempPath.c_str(), s.path.c_str()) != 0) {
        ok = false;
        failure = ErrnoText();
    }
    if (!ok) {
        ::unlink(s.tempPath.c_str());
        Debug::LogError(fmt::format("Prefs: cannot write {} ({})", s.path, failure));
        return false;
    }
    int dir = ::open(s.dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Some file systems cannot sync a directory; the rename itself has happened.
        if (::fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP) {
            Debug::LogError(fmt::format("Prefs: cannot sync {} ({})", s.dirPath, ErrnoText()));
        }
        ::close(dir);
    }
    return true;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadFile(const std::string& path, std::string& out, std::string& failure) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        failure = ErrnoText();
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    out.clear();
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = ErrnoText();
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Fills values from the file's text; on a fault gives a description that starts with the file's name.
bool Parse(const std::string& path, std::string_view text, std::map<std::string, Value, std::less<>>& values,
           std::string& fault) {
    if (text.empty()) {
        fault = fmt::format("{}: the file is empty", path);
        return false;
    }
    nlohmann::json root;
    try {
        root = ParseJson(text, path);
    } catch (const JsonError& e) {
        fault = e.what();
        return false;
    }
    if (!root.is_object()) {
        fault = fmt::format("{}: expected an object of keys, found {}", path, root.type_name());
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_number_integer()) {
            bool fits =
                value.is_number_unsigned()
                    ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (!fits) {
                fault = fmt::format("{}: key '{}': integer out of range", path, key);
                return false;
            }
            values.emplace(key, Value(std::in_place_type<int32_t>, value.get<int32_t>()));
        } else if (value.is_number_float()) {
            std::optional<float> f = NarrowToFloat(value.get<double>());
            if (!f) {
                fault = fmt::format("{}: key '{}': number out of range", path, key);
                return false;
            }
            values.emplace(key, Value(std::in_place_type<float>, *f));
        } else if (value.is_string()) {
            values.emplace(key, Value(std::in_place_type<std::string>, value.get<std::string>()));
        } else {
            fault = fmt::format("{}: key '{}': expected a number or a string, found {}", path, key,
                                value.type_name());
            return false;
        }
    }
    return true;
}

// Renames a corrupt file to the first free "<path>.corrupt-<n>", so that nothing is overwritten and the
// player's old data can still be looked at.
void SetAside(const std::string& path, const std::string& fault) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string aside = fmt::format("{}.corrupt-{}", path, n);
        if (std::filesystem::exists(aside, ec)) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            Debug::LogError(fmt::format("Prefs: {}; set aside as {}, starting from defaults", fault, aside));
        } else {
            Debug::LogError(fmt::format("Prefs: {}; cannot set it aside ({}), starting from defaults", fault,
                                        ErrnoText()));
        }
        return;
    }
}

void Load(Store& s) {
    std::string text;
    std::string failure;
    switch (ReadFile(s.path, text, failure)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            Debug::LogError(
                fmt::format("Prefs: cannot read {} ({}), starting from defaults", s.path, failure));
            return;
        case ReadResult::Ok:
            break;
    }
    std::map<std::string, Value, std::less<>> values;
    if (!Parse(s.path, text, values, failure)) {
        SetAside(s.path, failure);
        return;
    }
    s.values = std::move(values);
}

}  // namespace

// ---- API --------------------------------------------------------------------------------------------

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Put<int32_t>(key, value, [](int32_t a, int32_t b) { return a == b; });
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Debug::LogError(fmt::format("Prefs: key '{}': {} cannot be stored", key, value));
        return;
    }
    Put<float>(key, value,
               [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put<std::string>(key, value, [](const std::string& a, std::string_view b) { return a == b; });
}

bool Prefs::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = S();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.dirty) return true;
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    Serialise(s.values, s.buffer);
    if (!WriteAtomically(s)) return false;
    s.dirty = false;
    ++s.writes;
    return true;
}

void Prefs::Open(const std::string& path) {
    if (!S().path.empty()) Close();
    Store& s = S();
    s.values.clear();
    s.dirty = false;
    s.writes = 0;
    s.path = path;
    s.tempPath = path + ".tmp";
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    s.dirPath = parent.empty() ? "." : parent.string();
    // A temporary file left by a write that was killed is never the store: the rename did not happen,
    // so the store's file is still the last complete one.
    ::unlink(s.tempPath.c_str());
    Load(s);
}

void Prefs::Close() {
    Save();
    ResetForTests();
}

const std::string& Prefs::Path() {
    return S().path;
}

void Prefs::ResetForTests() {
    Store& s = S();
    s.values.clear();
    s.path.clear();
    s.tempPath.clear();
    s.dirPath.clear();
    s.dirty = false;
    s.writes = 0;
}

int Prefs::WriteCount() {
    return S().writes;
}

}  // namespace engine

namespace engine {

nlohmann::json Prefs::Snapshot() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : S().values)
        std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}

}  // namespace engine
