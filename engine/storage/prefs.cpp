// Sections: the store and its values; the file format; the writer thread (atomic write, coalescing,
// fork); reading the file (load, caps, the set-aside path); the public API.
#include "engine/storage/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/storage/json.h"
#include "engine/storage/read_file.h"

namespace engine {
namespace {

// ---- The store --------------------------------------------------------------------------------------

using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
using Clock = std::chrono::steady_clock;

// Entries made ahead of need, so that a key set for the first time during play takes one and allocates
// nothing: this many, each with room for a key and a text value of this length. They are made when the
// store opens and topped up at each Flush, which the game calls where a frame may take the time.
constexpr size_t kSpareEntries = 32;
constexpr size_t kSpareText = 64;
// The serialised file's buffers keep at least this much room beyond the store's size, for the same
// reason.
constexpr size_t kBufferRoom = 4096;

// The first pause after a failed write, and the longest one.
constexpr std::chrono::milliseconds kFirstRetry{500};
constexpr std::chrono::milliseconds kLongestRetry{30'000};

struct Store {
    Values values;
    std::vector<Values::node_type> spares;  // see kSpareEntries
    std::string path;
    std::string buffer;     // the serialised file, reused: no allocation once warm
    std::string notSaving;  // why the open store keeps everything in memory; empty while it saves
    bool dirty = false;
    uint64_t submitted = 0;  // contents handed to the writer so far
    int saves = 0;           // of them, since the store was opened
    // Failed writes: the last error logged (each distinct one once), and when to try again.
    std::string loggedError;
    bool failing = false;
    Clock::time_point retryAt{};
    std::chrono::milliseconds retryPause = kFirstRetry;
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

// Gives value to an entry, reusing the storage of a text it holds already.
template <class T, class V>
void Assign(Value& entry, const V& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* text = std::get_if<std::string>(&entry)) {
            text->assign(value);
            return;
        }
    }
    entry.template emplace<T>(value);
}

// Sets key to value, marking the store dirty only when the stored value (or its type) changes. A new
// key takes a spare entry while there is one.
template <class T, class V, class Same>
void Put(std::string_view key, const V& value, Same same) {
    Store& s = S();
    auto it = s.values.lower_bound(key);
    if (it == s.values.end() || it->first != key) {
        if (s.spares.empty()) {
            s.values.emplace_hint(it, std::string(key), Value(std::in_place_type<T>, value));
        } else {
            Values::node_type entry = std::move(s.spares.back());
            s.spares.pop_back();
            entry.key().assign(key);
            Assign<T>(entry.mapped(), value);
            s.values.insert(it, std::move(entry));
        }
    } else if (auto* current = std::get_if<T>(&it->second)) {
        if (same(*current, value)) return;
        *current = value;  // a string keeps its storage: no allocation for a value of similar length
    } else {
        it->second.template emplace<T>(value);
    }
    s.dirty = true;
}

// Tops the spare entries up to kSpareEntries.
void MakeSpares(Store& s) {
    s.spares.reserve(kSpareEntries);
    Values maker;
    while (s.spares.size() < kSpareEntries) {
        maker.emplace(std::string(), Value(std::in_place_type<std::string>));
        Values::node_type entry = maker.extract(maker.begin());
        entry.key().reserve(kSpareText);
        std::get<std::string>(entry.mapped()).reserve(kSpareText);
        s.spares.push_back(std::move(entry));
    }
}

// A removed entry becomes a spare while there is room for one and it still has a spare's room for text.
void Remove(Store& s, Values::iterator it) {
    const auto* text = std::get_if<std::string>(&it->second);
    if (s.spares.size() < kSpareEntries && text != nullptr && text->capacity() >= kSpareText &&
        it->first.capacity() >= kSpareText)
        s.spares.push_back(s.values.extract(it));
    else
        s.values.erase(it);
}

// ---- The file format --------------------------------------------------------------------------------

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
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
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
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

void Serialise(const Values& values, std::string& out) {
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

// ---- The writer thread ------------------------------------------------------------------------------

// One thread writes the file. The main thread copies its serialised buffer into `pending`; the writer
// copies `pending` into `writing` and writes that, so contents handed over while a write is in flight
// replace each other and only the newest is written next. Nothing here allocates once the buffers have
// grown, and nothing logs: failures go back to the main thread as text.
struct Writer {
    std::mutex mutex;
    std::condition_variable wake;  // the writer: something pending, or quit
    std::condition_variable done;  // the main thread: a write finished
    std::string pending;
    std::string writing;
    uint64_t pendingGeneration = 0;  // the generation in `pending`, 0 when nothing is pending
    uint64_t finished = 0;           // the newest generation whose write has ended, well or not
    bool lastFailed = false;         // whether that write failed
    bool resultReady = false;        // a write has ended since the main thread last looked
    std::string error;               // its failure, for the main thread
    bool busy = false;               // a write is in flight
    bool quit = false;
    bool running = false;
    bool startFailed = false;  // the thread could not be started for this store: it writes here
    pthread_t thread{};
    // Where to write, set by the main thread only while no write is pending or in flight.
    std::string path;
    std::string dirPath;
    std::string tempName;  // "<path>.tmp-<pid>-<n>", formatted in place
    size_t tempPrefix = 0;
    unsigned tempSequence = 0;
    std::atomic<int> writes{0};

    ~Writer() { Stop(); }

    void Stop() {
        if (!running) return;
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_one();
        pthread_join(thread, nullptr);
        running = false;
        quit = false;
    }
};

Writer& W() {
    static Writer writer;
    return writer;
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

// Creates a new temporary file next to the store, exclusively and without following a link: whatever
// sits at a name already (a file of another writer, a planted link, a directory) is never touched, the
// next name is tried instead.
int CreateTemporary(Writer& w) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        w.tempName.resize(w.tempPrefix);
        char suffix[48];
        const int n =
            std::snprintf(suffix, sizeof suffix, "%ld-%u", static_cast<long>(::getpid()), w.tempSequence++);
        w.tempName.append(suffix, static_cast<size_t>(n));
        const int fd = ::open(w.tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Temporary file, fsync, rename over the old file, fsync of the directory: at every moment the store's
// file is either the old complete one or the new complete one. Returns the failure, or nullptr.
const char* WriteAtomically(Writer& w, const std::string& data, int& savedErrno) {
    const int fd = CreateTemporary(w);
    if (fd < 0) {
        savedErrno = errno;
        return "cannot create a temporary file";
    }
    const char* failure = nullptr;
    if (!WriteAll(fd, data))
        failure = "cannot write";
    else if (::fsync(fd) != 0)
        failure = "cannot sync";
    if (failure != nullptr) savedErrno = errno;
    if (::close(fd) != 0 && failure == nullptr) {
        failure = "cannot write";
        savedErrno = errno;
    }
    if (failure == nullptr && ::rename(w.tempName.c_str(), w.path.c_str()) != 0) {
        failure = "cannot replace the file";
        savedErrno = errno;
    }
    if (failure != nullptr) {
        ::unlink(w.tempName.c_str());
        return failure;
    }
    const int dir = ::open(w.dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Some file systems cannot sync a directory; the rename itself has happened.
        ::fsync(dir);
        ::close(dir);
    }
    return nullptr;
}

void* WriterMain(void*) {
    Writer& w = W();
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.wake.wait(lock, [&] { return w.pendingGeneration != 0 || w.quit; });
        if (w.pendingGeneration == 0) break;  // quit, with everything written
        const uint64_t generation = w.pendingGeneration;
        w.pendingGeneration = 0;
        if (w.writing.capacity() < w.pending.size()) w.writing.reserve(2 * w.pending.size());
        w.writing.assign(w.pending);
        w.busy = true;
        lock.unlock();
        int savedErrno = 0;
        const char* failure = WriteAtomically(w, w.writing, savedErrno);
        lock.lock();
        w.busy = false;
        w.finished = generation;
        w.lastFailed = failure != nullptr;
        w.resultReady = true;
        if (failure != nullptr) {
            w.error = fmt::format("{} ({})", failure, std::strerror(savedErrno));
        } else {
            w.writes.fetch_add(1, std::memory_order_relaxed);
        }
        w.done.notify_all();
    }
    return nullptr;
}

// Across fork the child has no writer thread (only the forking thread survives) and the writer's lock
// may be held: the lock is taken around fork, and the child starts a thread of its own when it next
// saves. Contents the parent had pending or in flight are the parent's to write; the child's store is
// marked changed so that its own next save writes them.
void BeforeFork() {
    W().mutex.lock();
}
void AfterForkInParent() {
    W().mutex.unlock();
}
void AfterForkInChild() {
    Writer& w = W();
    const bool unwritten = w.pendingGeneration != 0 || w.busy;
    new (&w.mutex) std::mutex;
    new (&w.wake) std::condition_variable;
    new (&w.done) std::condition_variable;
    w.running = false;
    w.startFailed = false;
    w.quit = false;
    w.busy = false;
    w.pendingGeneration = 0;
    w.finished = S().submitted;
    w.lastFailed = false;
    w.resultReady = false;
    if (unwritten) S().dirty = true;
}

// A thread that cannot be started is reported once, and the store writes on the saving thread until it
// is opened again: trying on every save would log (and allocate) each time.
void StartWriter(Writer& w) {
    if (w.running || w.startFailed) return;
    static const bool registered = [] {
        pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
        return true;
    }();
    (void)registered;
    // The writer needs no signals: they stay with the main thread, which handles them.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const int failed = pthread_create(&w.thread, nullptr, WriterMain, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (failed != 0) {
        w.startFailed = true;
        Debug::LogError(fmt::format("Prefs: cannot start the writer ({}); writing on this thread",
                                    std::strerror(failed)));
        return;
    }
    w.running = true;
}

// Hands the serialised buffer to the writer (or writes it here when no thread could be started).
void Submit(Store& s) {
    Writer& w = W();
    StartWriter(w);
    const uint64_t generation = ++s.submitted;
    ++s.saves;
    if (!w.running) {
        int savedErrno = 0;
        const char* failure = WriteAtomically(w, s.buffer, savedErrno);
        std::lock_guard lock(w.mutex);
        w.finished = generation;
        w.lastFailed = failure != nullptr;
        w.resultReady = true;
        if (failure != nullptr)
            w.error = fmt::format("{} ({})", failure, std::strerror(savedErrno));
        else
            w.writes.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard lock(w.mutex);
        // Copied, not swapped: each buffer keeps its own capacity, so none comes back smaller than the
        // store and a warm save allocates nothing.
        // When it must grow, it grows with room to spare, as the serialised buffer does.
        if (w.pending.capacity() < s.buffer.size()) w.pending.reserve(2 * s.buffer.size());
        w.pending.assign(s.buffer);
        w.pendingGeneration = generation;
    }
    w.wake.notify_one();
}

// Waits until every hand-over so far has been written.
void WaitForWriter() {
    Writer& w = W();
    std::unique_lock lock(w.mutex);
    w.done.wait(lock, [&] { return w.finished >= S().submitted; });
}

// Takes in the outcome of the last finished write: a failure makes the changes pending again and sets
// the next attempt, with a pause that doubles; each distinct failure is logged once, and so is the return
// to working writes.
void TakeResults(Store& s) {
    Writer& w = W();
    std::unique_lock lock(w.mutex);
    if (!w.resultReady) return;
    w.resultReady = false;
    if (w.lastFailed) {
        if (w.finished == s.submitted) s.dirty = true;  // the newest contents are not on disk
        const bool report = !s.failing || w.error != s.loggedError;
        s.retryPause = s.failing ? std::min(s.retryPause * 2, kLongestRetry) : kFirstRetry;
        s.failing = true;
        s.retryAt = Clock::now() + s.retryPause;
        if (report) {
            s.loggedError = w.error;
            lock.unlock();
            Debug::LogError(
                fmt::format("Prefs: cannot save {}: {}; the changes are kept and saving is tried "
                            "again",
                            s.path, s.loggedError));
        }
    } else if (s.failing) {
        s.failing = false;
        s.loggedError.clear();
        lock.unlock();
        Debug::Log(fmt::format("Prefs: {} is saved again", s.path));
    }
}

// Makes the spare entries, and room in the file's buffers for the store to grow, so that the saves of
// the frames to come allocate nothing. It allocates itself: called where a frame may take the time.
void Prepare(Store& s) {
    MakeSpares(s);
    Serialise(s.values, s.buffer);
    const size_t room = 2 * s.buffer.size() + kBufferRoom;
    s.buffer.reserve(room);
    Writer& w = W();
    std::lock_guard lock(w.mutex);
    w.pending.reserve(room);
    if (!w.busy) w.writing.reserve(room);  // the writer's own while a write is in flight
}

// ---- Reading the file -------------------------------------------------------------------------------

// Fills values from the file's text; on a fault gives a description that starts with the file's name.
// Keys and values beyond the caps are dropped with an error line each; the rest is kept.
bool Parse(const std::string& path, std::string_view text, Values& values, std::string& fault) {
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
        if (key.size() > Prefs::MaxKeyBytes) {
            Debug::LogError(fmt::format("Prefs: {}: dropped the key '{}...': keys are at most {} bytes", path,
                                        key.substr(0, 40), Prefs::MaxKeyBytes));
            continue;
        }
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
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() > Prefs::MaxValueBytes) {
                Debug::LogError(
                    fmt::format("Prefs: {}: dropped the key '{}': its value is {} bytes, values "
                                "are at most {}",
                                path, key, text.size(), Prefs::MaxValueBytes));
                continue;
            }
            values.emplace(key, Value(std::in_place_type<std::string>, text));
        } else {
            fault = fmt::format("{}: key '{}': expected a number or a string, found {}", path, key,
                                value.type_name());
            return false;
        }
    }
    return true;
}

// Renames a file that is not a store the game can use to the first free "<path>.corrupt-<n>", so that
// nothing is overwritten and the player's old data can still be looked at. False when it cannot be moved.
bool SetAside(const std::string& path, const std::string& fault) {
    for (int n = 1; n < 10'000; ++n) {
        const std::string aside = fmt::format("{}.corrupt-{}", path, n);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            Debug::LogError(fmt::format("Prefs: {}; set aside as {}, starting from defaults", fault, aside));
            return true;
        }
        Debug::LogError(fmt::format("Prefs: {}; cannot set it aside ({}): progress is not being saved", fault,
                                    std::strerror(errno)));
        return false;
    }
    Debug::LogError(
        fmt::format("Prefs: {}; no free name to set it aside: progress is not being saved", fault));
    return false;
}

// Temporary files of a write that was killed are never the store (the rename did not happen, so the
// store's file is still the last complete one): removed, whatever their writer. Only names of ours that
// are files or links go; a link is removed, never followed.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string dir = file.parent_path().empty() ? "." : file.parent_path().string();
    const std::string prefix = file.filename().string() + ".tmp";
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::string full = dir + "/" + std::string(name);
        struct stat info {};
        if (::lstat(full.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            ::unlink(full.c_str());
    }
    ::closedir(d);
}

// Loads the file into the store. False when the file is there but could not be used nor set aside: the
// store must not write then, or the first save would replace what the player has.
bool Load(Store& s) {
    std::string text;
    std::string failure;
    switch (ReadRegularFile(s.path, text, failure, Prefs::MaxFileBytes)) {
        case ReadStatus::Missing:
            return true;
        case ReadStatus::Failed:
            return SetAside(s.path, fmt::format("cannot read {} ({})", s.path, failure));
        case ReadStatus::Ok:
            break;
    }
    Values values;
    if (!Parse(s.path, text, values, failure)) return SetAside(s.path, failure);
    s.values = std::move(values);
    return true;
}

void Clear(Store& s) {
    s.values.clear();
    s.path.clear();
    s.notSaving.clear();
    s.dirty = false;
    s.saves = 0;
    s.failing = false;
    s.loggedError.clear();
}

void OpenStore(const std::string& path, bool writable, std::string_view reason) {
    if (!S().path.empty()) Prefs::Close();
    Store& s = S();
    Writer& w = W();
    WaitForWriter();
    Clear(s);
    w.writes = 0;
    s.path = path;
    {
        std::lock_guard lock(w.mutex);
        w.path = path;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        w.dirPath = parent.empty() ? "." : parent.string();
        w.tempName = path + ".tmp-";
        w.tempPrefix = w.tempName.size();
        w.tempSequence = 0;
        w.tempName.reserve(w.tempPrefix + 48);
        w.startFailed = false;
        w.lastFailed = false;
        w.resultReady = false;
    }
    if (writable) {
        RemoveLeftoverTemporaries(path);
        if (!Load(s)) s.notSaving = fmt::format("{} could not be read nor set aside", path);
    } else {
        std::string text, failure;
        Values values;
        const ReadStatus status = ReadRegularFile(path, text, failure, Prefs::MaxFileBytes);
        if (status == ReadStatus::Ok && Parse(path, text, values, failure))
            s.values = std::move(values);
        else if (status == ReadStatus::Failed)
            Debug::LogError(fmt::format("Prefs: cannot read {} ({})", path, failure));
        else if (status == ReadStatus::Ok)
            Debug::LogError(fmt::format("Prefs: {}", failure));
        s.notSaving = std::string(reason);
    }
    Prepare(s);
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
    return std::string(ViewString(key, defaultValue));
}

std::string_view Prefs::ViewString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? std::string_view(*v) : defaultValue;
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
    Remove(s, it);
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
    if (s.path.empty() || !s.notSaving.empty()) {
        s.dirty = false;
        return s.notSaving.empty();
    }
    TakeResults(s);
    if (!s.dirty) return !s.failing;
    if (s.failing && Clock::now() < s.retryAt) return false;
    Serialise(s.values, s.buffer);
    s.dirty = false;
    Submit(s);
    return !s.failing;
}

void Prefs::Poll() {
    Store& s = S();
    if (s.path.empty() || !s.notSaving.empty()) return;
    TakeResults(s);
    if (s.failing && s.dirty && Clock::now() >= s.retryAt) Save();
}

bool Prefs::Flush() {
    Store& s = S();
    if (s.path.empty() || !s.notSaving.empty()) return Save();
    if (s.dirty) {
        Serialise(s.values, s.buffer);
        s.dirty = false;
        Submit(s);
    }
    WaitForWriter();
    TakeResults(s);
    Prepare(s);
    return !s.failing && !s.dirty;
}

void Prefs::Open(const std::string& path) {
    OpenStore(path, true, {});
}

void Prefs::OpenWithoutSaving(const std::string& path, std::string_view reason) {
    OpenStore(path, false, reason);
}

bool Prefs::Close() {
    const bool stored = Flush();
    ResetForTests();
    return stored;
}

const std::string& Prefs::Path() {
    return S().path;
}

bool Prefs::Saving() {
    return S().notSaving.empty();
}

const std::string& Prefs::NotSavingReason() {
    return S().notSaving;
}

const std::string& Prefs::LastError() {
    return S().loggedError;
}

void Prefs::ResetForTests() {
    WaitForWriter();
    Clear(S());
    W().writes = 0;
}

int Prefs::WriteCount() {
    return S().saves;
}

int Prefs::DiskWriteCount() {
    return W().writes.load(std::memory_order_relaxed);
}

nlohmann::json Prefs::Snapshot() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : S().values) std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}

}  // namespace engine
