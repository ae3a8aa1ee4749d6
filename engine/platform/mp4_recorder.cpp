// Sections: clock | the encoder thread | the recorder | camera input | audio input | the platform
#include "engine/platform/mp4_recorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/audio_tap.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/media/media.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

// Carries the end of a recording from the encoder thread to DeliverCompletions. The text is the
// file's path on success, otherwise the error.
struct Completion {
    Mp4Recorder::FinishCallback done;
    bool ok;
    std::string text;
};

// What the recorders share; guarded by `mutex` where the encoder threads touch it.
struct Platform {
    std::mutex mutex;
    // Signalled after each job and when a thread ends; WaitForEncoders sleeps on it.
    std::condition_variable idle;
    std::deque<Completion> completions;  // in the order their writing ended
    std::filesystem::path folder;
    std::vector<Mp4Settings> created;
    bool hold = false;
    bool failNext = false;
    // Part of the file name, so two recorders created in the same millisecond get different files.
    // Reset leaves it running on.
    int64_t counter = 0;
    int busyWorkers = 0;  // threads with work in hand
};

// Never destroyed: encoder threads may still report while the process exits.
Platform& P() {
    static auto* platform = new Platform();
    return *platform;
}

}  // namespace

// ---- clock ----

RealtimeClock::RealtimeClock() : start_(Time::realtimeSinceStartupAsDouble()) {}

// Time since the start without the pauses. Started at 10, paused at 14, resumed at 20: at 25 it
// gives 25 - 10 - 6 = 9, and during the pause it stands at 4.
double RealtimeClock::Timestamp() const {
    const double now = paused_ ? paused_at_ : Time::realtimeSinceStartupAsDouble();
    return std::max(0.0, now - start_ - paused_total_);
}

void RealtimeClock::SetPaused(bool paused) {
    // A repeated call must change nothing: a second pause would move the pause's start, and a
    // second resume would count the same pause again.
    if (paused == paused_) return;
    const double now = Time::realtimeSinceStartupAsDouble();
    if (paused)
        paused_at_ = now;
    else
        paused_total_ += now - paused_at_;
    paused_ = paused;
}

// ---- the encoder thread ----

struct Mp4Recorder::Worker {
    // Pictures, sound and the finish share one queue, so the finish is reached after all that was
    // queued before it.
    struct Job {
        enum class Type { Frame, Audio, Finish } type = Type::Frame;
        std::vector<Color32> pixels;  // empty: black
        // How many video frames the picture fills.
        int64_t repeat = 1;
        std::vector<float> audio;
        FinishCallback done;
        bool fail = false;
    };

    Mp4Settings settings;
    std::string path;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<std::vector<Color32>> spare;  // buffers back from the encoder
    std::vector<std::vector<float>> spareAudio;
    // Counts waiting jobs that hold pixels; black ones cost no buffer and are left out.
    int picturesQueued = 0;
    // True while a job is out of the queue but not yet done. Without it, an empty queue would look
    // like finished work.
    bool busy = false;
    std::atomic<bool> aborted{false};
    // Set as the thread's last step, after which joining it hardly waits.
    std::atomic<bool> exited{false};

    void Run();
    void Encode(media::MediaEncoder& encoder, Job& job, std::vector<uint8_t>& black, std::string& error);
    void Report(Job& job, bool ok, std::string text);
};

namespace {
// Threads whose recorder may be gone; joined once they have ended.
std::vector<std::shared_ptr<Mp4Recorder::Worker>>& Workers();
}  // namespace

// The encoder is opened here, on its own thread. If that fails the loop still runs: jobs are taken
// and skipped, and the first error is kept until the Finish job reports it.
void Mp4Recorder::Worker::Run() {
    media::MediaEncoder encoder;
    media::EncoderSettings es;
    es.width = settings.width;
    es.height = settings.height;
    es.fps = settings.frameRate;
    es.bitrate = settings.bitRate;
    // Turns the interval into frames: 2 at 30 frames a second gives 60. The encoder gets at least
    // 1.
    es.keyframeInterval = std::max(1, settings.keyFrameInterval * settings.frameRate);
    es.audio = settings.hasAudio();
    // The game goes on beside it: the encoder keeps to two threads, whatever the machine has.
    es.threads = 2;
    std::string error;
    if (!encoder.Open(path, es)) error = "cannot open the encoder: " + encoder.error();
    std::vector<uint8_t> black;
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return !jobs.empty() || aborted.load(); });
            // An abort goes ahead of whatever is still queued.
            if (aborted.load()) break;
            job = std::move(jobs.front());
            jobs.pop_front();
            // Lowered under the same lock as the removal, so CommitFrame sees a count that fits
            // the queue.
            if (job.type == Job::Type::Frame && !job.pixels.empty()) --picturesQueued;
            busy = true;
        }
        const bool last = job.type == Job::Type::Finish;
        // Runs without the lock, so the game can go on queueing while a picture is encoded.
        Encode(encoder, job, black, error);
        {
            std::lock_guard lock(mutex);
            busy = false;
            // Pixel buffers go back for TakeBuffer to reuse; the cap limits the memory kept.
            if (job.type == Job::Type::Frame && !job.pixels.empty() && spare.size() < 4)
                spare.push_back(std::move(job.pixels));
            if (job.type == Job::Type::Audio && spareAudio.size() < 8)
                spareAudio.push_back(std::move(job.audio));
        }
        {
            // Taking the mutex before the signal keeps a waiter from missing it between its test
            // and its sleep. The worker's own mutex must be released first: WaitForEncoders takes
            // the platform's mutex and then the worker's, and the opposite order here could
            // deadlock.
            std::lock_guard lock(P().mutex);
            P().idle.notify_all();
        }
        if (last) break;
    }
    // An aborted recording leaves no file and reports no completion. The encoder lets go first,
    // then the file is removed; an error from the removal is ignored.
    if (aborted.load()) {
        encoder.Abort();
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    {
        std::lock_guard lock(P().mutex);
        exited = true;
        P().idle.notify_all();
    }
}

void Mp4Recorder::Worker::Encode(media::MediaEncoder& encoder, Job& job, std::vector<uint8_t>& black,
                                 std::string& error) {
    switch (job.type) {
        case Job::Type::Frame: {
            // After a first error pictures are skipped, but the queue keeps moving so that the
            // finish is still reached.
            if (!error.empty()) return;
            const int w = encoder.isOpen() ? settings.width : 0;
            const uint8_t* picture = nullptr;
            int stride = 0;
            if (job.pixels.size() ==
                static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height)) {
                // Bottom row first: start at the last row and walk up.
                picture = reinterpret_cast<const uint8_t*>(
                    job.pixels.data() + static_cast<size_t>(settings.height - 1) * settings.width);
                // In a 4 x 3 picture the pointer starts at pixel 8 and each row steps back 16
                // bytes.
                stride = -settings.width * 4;
            } else {
                // Made once, at the first black frame, and reused by Run for the rest of the
                // recording.
                if (black.empty()) black.assign(static_cast<size_t>(settings.width) * settings.height * 4, 0);
                picture = black.data();
                stride = w * 4;
            }
            // The same picture is pushed once for each frame it covers, which keeps the video at
            // its fixed rate when the game drew fewer frames.
            for (int64_t i = 0; i < job.repeat; ++i)
                if (!encoder.PushFrame(picture, stride)) {
                    error = "encoding a picture: " + encoder.error();
                    return;
                }
            return;
        }
        case Job::Type::Audio:
            if (error.empty() && !encoder.PushAudio(job.audio.data(), static_cast<int>(job.audio.size())))
                error = "encoding sound: " + encoder.error();
            return;
        case Job::Type::Finish: {
            // An earlier real error wins over the one asked for by FailNextFinish.
            if (error.empty() && job.fail) error = "the recorder failed to finish writing";
            if (error.empty() && !encoder.Finish()) error = "finishing the file: " + encoder.error();
            if (!error.empty()) {
                // A failed recording leaves no partial file behind; the callback gets the reason
                // and the path.
                encoder.Abort();
                std::error_code ec;
                std::filesystem::remove(path, ec);
                Report(job, false, error + " (" + path + ")");
            } else {
                Report(job, true, path);
            }
            return;
        }
    }
}

// Runs on the encoder thread, so it queues the callback instead of calling it.
void Mp4Recorder::Worker::Report(Job& job, bool ok, std::string text) {
    std::lock_guard lock(P().mutex);
    P().completions.push_back(Completion{std::move(job.done), ok, std::move(text)});
}

// ---- the recorder ----

std::shared_ptr<Mp4Recorder> Mp4Recorder::Create(const Mp4Settings& settings) {
    Platform& p = P();
    // Must come before the lock below, since OutputFolder takes the same mutex itself and a
    // std::mutex can't be locked twice by one thread.
    std::filesystem::path folder = Mp4Recorders::OutputFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int64_t n = 0;
    {
        std::lock_guard lock(p.mutex);
        n = ++p.counter;
        p.created.push_back(settings);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::string path = (folder / fmt::format("clip_{}_{}.mp4", ms, n)).string();
    return std::shared_ptr<Mp4Recorder>(new Mp4Recorder(settings, std::move(path)));
}

Mp4Recorder::Mp4Recorder(const Mp4Settings& settings, std::string path)
    : settings_(settings), path_(std::move(path)) {
    worker_ = std::make_shared<Worker>();
    // Settings and path must be in place before the thread starts, because Run reads them without
    // a lock.
    worker_->settings = settings_;
    worker_->path = path_;
    // The thread holds a plain pointer; the entry in Workers() keeps the worker alive until the
    // thread has been joined.
    Worker* w = worker_.get();
    worker_->thread = std::thread([w] { w->Run(); });
    // The thread outlives the recorder while it writes; it is joined once it has ended.
    Workers().push_back(worker_);
}

// A recorder dropped before FinishWriting loses its file. After FinishWriting, the thread carries
// on and completes it.
Mp4Recorder::~Mp4Recorder() {
    if (!closed_) Abort();
}

// At time t the video should hold floor(t * rate) + 1 frames. At 30 a second, time 0 asks for 1
// and 0.11 asks for 4, so a recorder with 3 frames is due.
bool Mp4Recorder::FrameDue(double timestamp) const {
    if (closed_) return false;
    return frames_ < static_cast<int64_t>(std::floor(timestamp * settings_.frameRate)) + 1;
}

// A reused buffer still shows an old picture, so the caller must fill all of it. The size has to
// match the settings, or Encode takes the frame as black.
std::vector<Color32> Mp4Recorder::TakeBuffer() {
    std::vector<Color32> buffer;
    {
        std::lock_guard lock(worker_->mutex);
        if (!worker_->spare.empty()) {
            buffer = std::move(worker_->spare.back());
            worker_->spare.pop_back();
        }
    }
    buffer.resize(static_cast<size_t>(settings_.width) * static_cast<size_t>(settings_.height));
    return buffer;
}

void Mp4Recorder::CommitFrame(std::vector<Color32> pixels, double timestamp) {
    if (closed_) return;
    // With 4 frames written at 30 a second, time 0.25 asks for 8, so this picture fills 4.
    const int64_t due = static_cast<int64_t>(std::floor(timestamp * settings_.frameRate)) + 1 - frames_;
    if (due <= 0) return;
    // Counted before the picture is queued: each path below adds these frames to some job, and the
    // video keeps its length even when a picture is dropped.
    frames_ += due;
    {
        std::lock_guard lock(worker_->mutex);
        // The encoder is behind: the picture waiting last is shown longer instead of queueing another.
        if (!pixels.empty() && worker_->picturesQueued >= 3) {
            for (auto it = worker_->jobs.rbegin(); it != worker_->jobs.rend(); ++it)
                if (it->type == Worker::Job::Type::Frame) {
                    it->repeat += due;
                    if (worker_->spare.size() < 4) worker_->spare.push_back(std::move(pixels));
                    return;
                }
        }
        // Black after black (nothing drawn): the waiting one lasts longer; the queue stays short.
        if (pixels.empty()) {
            // Looks at the last two jobs because a sound job may sit between two black ones.
            int looked = 0;
            for (auto it = worker_->jobs.rbegin(); it != worker_->jobs.rend() && looked < 2; ++it, ++looked)
                if (it->type == Worker::Job::Type::Frame) {
                    // Lengthening a real picture would show it where black belongs, so a new black
                    // job is queued instead.
                    if (!it->pixels.empty()) break;
                    it->repeat += due;
                    // No wake is needed: the job was announced when it was queued.
                    return;
                }
        }
        if (!pixels.empty()) ++worker_->picturesQueued;
        Worker::Job job;
        job.pixels = std::move(pixels);
        job.repeat = due;
        worker_->jobs.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void Mp4Recorder::CommitSamples(const float* samples, int count, double timestamp) {
    if (closed_ || !settings_.hasAudio()) return;
    // How many samples the track should hold by now. The slack is a tenth of a second, 4800
    // samples at 48000 Hz.
    const int64_t target = static_cast<int64_t>(std::llround(timestamp * settings_.sampleRate));
    const int64_t slack = settings_.sampleRate / 10;
    Worker::Job job;
    job.type = Worker::Job::Type::Audio;
    {
        std::lock_guard lock(worker_->mutex);
        if (!worker_->spareAudio.empty()) {
            job.audio = std::move(worker_->spareAudio.back());
            worker_->spareAudio.pop_back();
            // Buffers come back with old samples in them; clearing drops those but keeps the
            // memory.
            job.audio.clear();
        }
    }
    // Behind the clock (nothing heard, or a slow mix): silence up to where the heard sound belongs.
    const int64_t behind = target - count - samples_;
    // At 48000 Hz and time 1.0, with 40000 samples written and 800 heard, the track is 7200
    // behind: that much silence goes in first. A gap of 3000 would be left alone, but with nothing
    // heard any gap is filled.
    if (behind > (count > 0 ? slack : 0)) job.audio.assign(static_cast<size_t>(behind), 0.0f);
    // Stops the track from running more than the slack ahead of the clock. With a target of 48000
    // and 52500 written, 300 of 800 heard samples are kept and the rest dropped.
    const int64_t room =
        std::max<int64_t>(0, target + slack - samples_ - static_cast<int64_t>(job.audio.size()));
    const int64_t kept = std::min<int64_t>(count, room);
    if (samples != nullptr && kept > 0) job.audio.insert(job.audio.end(), samples, samples + kept);
    if (job.audio.empty()) {
        std::lock_guard lock(worker_->mutex);
        if (job.audio.capacity() > 0 && worker_->spareAudio.size() < 8)
            worker_->spareAudio.push_back(std::move(job.audio));
        return;
    }
    // Silence and heard sound both count, before the job is queued or merged below.
    samples_ += static_cast<int64_t>(job.audio.size());
    {
        std::lock_guard lock(worker_->mutex);
        // Sound still waiting near the end of the queue takes this too: one job, one buffer.
        int looked = 0;
        // The first sound job found from the end is the newest one, so appending to it keeps the
        // samples in order.
        for (auto it = worker_->jobs.rbegin(); it != worker_->jobs.rend() && looked < 2; ++it, ++looked)
            if (it->type == Worker::Job::Type::Audio) {
                it->audio.insert(it->audio.end(), job.audio.begin(), job.audio.end());
                if (worker_->spareAudio.size() < 8) worker_->spareAudio.push_back(std::move(job.audio));
                return;
            }
        worker_->jobs.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void Mp4Recorder::FinishWriting(FinishCallback done) {
    // A second finish, or one after Abort, does nothing, and its callback is not called.
    if (closed_) return;
    // The sound track lasts as long as the pictures.
    if (settings_.hasAudio() && settings_.frameRate > 0) {
        const double length = static_cast<double>(frames_) / settings_.frameRate;
        // 90 frames at 30 a second last 3 seconds, or 144000 samples at 48000 Hz; with 143000
        // written, 1000 of silence are added. A longer track is not cut.
        const int64_t missing = static_cast<int64_t>(std::llround(length * settings_.sampleRate)) - samples_;
        if (missing > 0) {
            Worker::Job silence;
            silence.type = Worker::Job::Type::Audio;
            silence.audio.assign(static_cast<size_t>(missing), 0.0f);
            samples_ += missing;
            std::lock_guard lock(worker_->mutex);
            worker_->jobs.push_back(std::move(silence));
        }
    }
    // From here CommitFrame and CommitSamples ignore what they are given, so the Finish job stays
    // last in the queue.
    closed_ = true;
    Worker::Job job;
    job.type = Worker::Job::Type::Finish;
    job.done = std::move(done);
    {
        std::lock_guard lock(P().mutex);
        // Read and cleared in one step, so one request makes one finish fail.
        job.fail = std::exchange(P().failNext, false);
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void Mp4Recorder::Abort() {
    // Once FinishWriting has been called, the recording can no longer be aborted.
    if (closed_) return;
    closed_ = true;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.clear();
        // Set under the mutex so the thread can't miss it between testing its condition and going
        // to sleep. A job already being encoded is completed first.
        worker_->aborted = true;
    }
    worker_->wake.notify_one();
}

// ---- camera input ----

CameraInput::CameraInput(std::shared_ptr<Mp4Recorder> recorder, std::shared_ptr<RealtimeClock> clock,
                         std::vector<Ref<Camera>> cameras)
    : recorder_(std::move(recorder)), clock_(std::move(clock)), cameras_(std::move(cameras)) {
    const Mp4Settings& s = recorder_->settings();
    // Has the video's exact size, which is what lets Encode accept its pixels as a picture.
    target_ = std::make_shared<RenderTexture>(s.width, s.height, 24);
    hook_ = Engine::Instance().AddHook(FramePhase::EndOfFrame, [this](float) { OnFrameEnd(); });
}

CameraInput::~CameraInput() {
    // The hook holds a pointer to this object, so it has to go before the object does.
    Engine::Instance().RemoveHook(hook_);
    if (target_) target_->Release();
}

void CameraInput::OnFrameEnd() {
    // Read once, so the check and the commit work with the same time.
    const double now = clock_->Timestamp();
    if (clock_->paused() || !recorder_->FrameDue(now)) return;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
        // The camera's own target is put back after the extra render. The cameras draw one after
        // another, in list order, into the same texture.
        std::shared_ptr<RenderTexture> own = camera->targetTexture();
        camera->SetTargetTexture(target_);
        camera->Render();
        camera->SetTargetTexture(std::move(own));
    }
    // Headless nothing is drawn: the frame is black. Drawn pixels change hands with a spare buffer
    // that the renderer fills next time, so nothing big is copied here.
    std::vector<Color32> picture;
    if (target_->HasPixels()) {
        picture = recorder_->TakeBuffer();
        std::swap(picture, target_->pixels());
    }
    recorder_->CommitFrame(std::move(picture), now);
}

// ---- audio input ----

AudioInput::AudioInput(std::shared_ptr<Mp4Recorder> recorder, std::shared_ptr<RealtimeClock> clock)
    : recorder_(std::move(recorder)), clock_(std::move(clock)) {
    // Without sound neither the tap nor the hook is added, which is why the destructor tests each
    // for 0.
    if (!recorder_->settings().hasAudio()) return;
    tap_ = AudioTap::Add([this](const float* stereo, int frames, int rate) { Hear(stereo, frames, rate); });
    hook_ = Engine::Instance().AddHook(FramePhase::EndOfFrame, [this](float) { OnFrameEnd(); });
}

AudioInput::~AudioInput() {
    if (tap_ != 0) AudioTap::Remove(tap_);
    if (hook_ != 0) Engine::Instance().RemoveHook(hook_);
}

void AudioInput::Hear(const float* stereo, int frames, int rate) {
    if (rate <= 0 || clock_->paused()) return;
    // Linear resampling of the mono mix to the recorder's rate.
    const double step = static_cast<double>(rate) / recorder_->settings().sampleRate;
    for (int i = 0; i < frames; ++i) {
        const float s = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        while (phase_ < 1.0) {
            heard_.push_back(last_ + (s - last_) * static_cast<float>(phase_));
            phase_ += step;
        }
        // The position and the last value carry over to the next call, so blocks join without a
        // gap or a jump.
        phase_ -= 1.0;
        last_ = s;
    }
}

void AudioInput::OnFrameEnd() {
    if (clock_->paused()) return;
    // Called even when nothing was heard, so that CommitSamples can fill the time with silence.
    recorder_->CommitSamples(heard_.data(), static_cast<int>(heard_.size()), clock_->Timestamp());
    heard_.clear();
}

// ---- the platform ----

namespace {
// The list is not destroyed at exit, because destroying a std::thread that is still joinable ends
// the process. It has no lock, so recorders must be created, delivered and reset from one thread.
std::vector<std::shared_ptr<Mp4Recorder::Worker>>& Workers() {
    static auto* workers = new std::vector<std::shared_ptr<Mp4Recorder::Worker>>();
    return *workers;
}

// Joins just the threads that have ended, so it doesn't wait for one still encoding.
void JoinEnded() {
    auto& all = Workers();
    for (auto it = all.begin(); it != all.end();) {
        if ((*it)->exited.load()) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

void Mp4Recorders::SetOutputFolder(std::filesystem::path folder) {
    std::lock_guard lock(P().mutex);
    P().folder = std::move(folder);
}

// The folder that was set comes first, then the app's data path, then the system's temporary
// folder. Setting an empty folder brings back the defaults.
std::filesystem::path Mp4Recorders::OutputFolder() {
    {
        std::lock_guard lock(P().mutex);
        if (!P().folder.empty()) return P().folder;
    }
    if (!Application::persistentDataPath().empty())
        return std::filesystem::path(Application::persistentDataPath()) / "recordings";
    return std::filesystem::temp_directory_path() / "orvex-recordings";
}

// Encoding goes on while held; finished recordings wait in the queue, undelivered.
void Mp4Recorders::SetHoldFinishes(bool hold) {
    std::lock_guard lock(P().mutex);
    P().hold = hold;
}

void Mp4Recorders::ReleaseFinishes() {
    // Has released the mutex by the time it returns, so the delivery can take it. The callbacks
    // run now, not at the next end of frame.
    SetHoldFinishes(false);
    DeliverCompletions();
}

void Mp4Recorders::FailNextFinish() {
    std::lock_guard lock(P().mutex);
    P().failNext = true;
}

// Waits for queued work, not for recordings to be closed: an open recorder counts as idle once its
// jobs are done. No callbacks run here; completions stay queued.
void Mp4Recorders::WaitForEncoders() {
    for (const auto& worker : Workers()) {
        std::unique_lock lock(P().mutex);
        P().idle.wait(lock, [&] {
            if (worker->exited.load()) return true;
            // An aborted recorder's work ends with its file removed, when its thread exits.
            if (worker->aborted.load()) return false;
            std::lock_guard inner(worker->mutex);
            return worker->jobs.empty() && !worker->busy;
        });
    }
}

const std::vector<Mp4Settings>& Mp4Recorders::Created() {
    return P().created;
}

// Held completions count; recordings still being encoded don't.
int32_t Mp4Recorders::PendingCompletions() {
    std::lock_guard lock(P().mutex);
    return static_cast<int32_t>(P().completions.size());
}

void Mp4Recorders::DeliverCompletions() {
    // Called every frame: nothing is allocated while there is nothing to deliver.
    std::vector<Completion> ready;
    {
        std::lock_guard lock(P().mutex);
        if (P().hold || P().completions.empty()) return;
        ready.assign(std::make_move_iterator(P().completions.begin()),
                     std::make_move_iterator(P().completions.end()));
        // The completions are moved out and the lock released before the callbacks run, because a
        // callback may call something that takes this mutex, such as FinishWriting.
        P().completions.clear();
    }
    for (Completion& c : ready)
        if (c.done) c.done(c.ok, c.text);
    // Reached when something was delivered, so the thread of an aborted recorder may stay listed
    // until a later delivery or Reset.
    JoinEnded();
}

void Mp4Recorders::Reset() {
    // Waiting comes first, so that a finish under way adds its completion before the queue is
    // cleared and not after. The callbacks of cleared completions are not called; the output
    // folder is kept.
    WaitForEncoders();
    {
        std::lock_guard lock(P().mutex);
        P().completions.clear();
        P().created.clear();
        P().hold = false;
        P().failNext = false;
    }
    JoinEnded();
}

void Mp4Recorders::Install() {
    Reset();
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { DeliverCompletions(); });
}

}  // namespace engine
