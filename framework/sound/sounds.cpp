/*
 * Keeps a map of template sources by name and plays effects and voice lines on pooled copies of
 * them, while groups fade the templates themselves. Each copy handed out is tracked until it
 * stops, and fades wait in a shared list. Both are advanced by ManualLateUpdate, which a
 * persistent object calls every frame; without it no fade would move and no finished copy would
 * return to the pool. AddSources has to fill the map before a name can be played.
 */
#include "framework/sound/sounds.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/pools/pool.h"
#include "framework/time/time_provider.h"

// Sections: settings and playing · library · fades · late step · components

namespace {
// Short ramps in seconds that lift a placed or attached sound from silence to its drawn volume. At
// 60 frames per second 0.02 s spans a little over one frame and 0.01 s less than one.
constexpr float kPlayAtFade = 0.02f;
constexpr float kPlayFollowFade = 0.01f;

// The volume a play gives: drawn from the copy's Sound (volume first, then pitch, from the global
// generator, so seeded runs stay in step), else 1 with the pitch left alone.
float DrawVolumeAndPitch(engine::AudioSource* copy) {
    if (Sound* sound = copy->GetComponent<Sound>()) {
        const float volume = engine::Random::Range(sound->volume.x, sound->volume.y);
        // Overwrites the pitch on every play, so a reused copy does not keep the draw of its last
        // one.
        copy->pitch = engine::Random::Range(sound->pitch.x, sound->pitch.y);
        return volume;
    }
    return 1.0f;
}
}  // namespace

// --- settings and playing ------------------------------------------------------------------------

void Sounds::SetSettingsSource(SettingFn sfxEnabled, SettingFn voiceEnabled) {
    sfx_enabled_ = sfxEnabled;
    voice_enabled_ = voiceEnabled;
}

engine::AudioSource* Sounds::Play(std::string_view name) {
    // Tested before Get, so a muted effect takes no copy from the pool and draws no random
    // numbers.
    if (sfx_enabled_ != nullptr && !sfx_enabled_()) return nullptr;
    engine::AudioSource* copy = Get(name);
    if (copy == nullptr) return nullptr;
    copy->volume = DrawVolumeAndPitch(copy);
    copy->Play();
    return copy;
}

engine::AudioSource* Sounds::PlayVoice(std::string_view name) {
    if (voice_enabled_ != nullptr && !voice_enabled_()) return nullptr;
    engine::AudioSource* copy = Get(name);
    if (copy == nullptr) return nullptr;
    // Set explicitly because a pooled copy may still hold the volume a fade left on it.
    copy->volume = 1.0f;
    copy->Play();
    return copy;
}

// The copy comes back tracked but not yet playing. The caller must start it or queue a fade for it
// before the next late step, which returns idle copies to the pool.
engine::AudioSource* Sounds::Get(std::string_view name) {
    auto found = sounds.find(name);
    if (found == sounds.end()) {
        engine::Debug::LogWarning(fmt::format("Could not find sound: {0}", name));
        return nullptr;
    }
    engine::AudioSource* templ = found->second.Get();
    if (templ == nullptr) {
        engine::Debug::LogWarning(fmt::format("Sound was unloaded: {0}", name));
        return nullptr;
    }
    engine::AudioSource* copy = Pool::Instance()->GetOrCreate(templ);
    if (copy == nullptr) return nullptr;  // the prefab of that name carries no source
    // Looked up by view first, so a string key is built only the first time a name is played.
    auto list = instances.find(name);
    if (list == instances.end()) list = instances.emplace(std::string(name), Copies{}).first;
    list->second.emplace_back(copy);
    return copy;
}

// --- library -------------------------------------------------------------------------------------

void Sounds::AddSources(const std::vector<engine::AudioSource*>& sources) {
    // Comes first so that the late step exists before any of these sources can be played or faded.
    Initialize();
    for (engine::AudioSource* source : sources) {
        const std::string& name = source->gameObject()->name();
        if (!sounds.emplace(name, source).second)
            throw engine::Exception(fmt::format("A sound named {0} has already been added.", name));
    }
}

void Sounds::Initialize() {
    // Makes repeated calls harmless: a second updater would run the late step twice a frame.
    if (updater) return;
    engine::GameObject* object = engine::GameObject::Create("SoundsLateUpdater");
    engine::SceneManager::DontDestroyOnLoad(object);
    updater = object->AddComponent<SoundsLateUpdate>();
}

namespace {
// `copies` pooled copies of one sound and room to track them all playing.
void PrewarmOne(const std::string& name, engine::AudioSource* source, int copies,
                std::map<std::string, Sounds::Copies, std::less<>>& instances) {
    if (source == nullptr || copies <= 0 || !engine::Prefabs::Has(Pool::PrefabName(name))) return;
    Pool* pool = Pool::Instance();
    std::vector<engine::AudioSource*> made;
    made.reserve(static_cast<size_t>(copies));
    // All copies are taken before any goes back. Returning each at once would let the pool hand
    // out the same one again, leaving one copy instead of several.
    for (int i = 0; i < copies; ++i)
        if (engine::AudioSource* copy = pool->GetOrCreate(source)) made.push_back(copy);
    for (engine::AudioSource* copy : made) pool->ReturnToPool(engine::Ref<engine::Component>(copy));
    auto list = instances.find(name);
    if (list == instances.end()) list = instances.emplace(name, Sounds::Copies{}).first;
    // Leaves room for the copies tracked now plus the new ones: with 2 tracked and 3 prewarmed,
    // space for 5, so tracking them does not reallocate during play.
    list->second.reserve(
        std::max(list->second.capacity(), static_cast<size_t>(copies) + list->second.size()));
}
}  // namespace

void Sounds::Prewarm(int copies) {
    for (auto& [name, templ] : sounds) PrewarmOne(name, templ.Get(), copies, instances);
}

void Sounds::PrewarmEveryFrame(std::string_view name, float framesPerSecond) {
    auto found = sounds.find(name);
    if (found == sounds.end() || found->second.Get() == nullptr) return;
    engine::AudioSource* source = found->second.Get();
    const float length = source->clip() ? source->clip()->length() : 0.0f;
    // A 0.25 s clip at 60 frames per second overlaps itself 15 times, so 16 copies are made. A
    // source without a clip counts as length 0 and gets one.
    const int copies = static_cast<int>(std::ceil(std::max(0.0f, length) * framesPerSecond)) + 1;
    PrewarmOne(found->first, source, copies, instances);
}

// Drops only the names. Copies already playing and fades already queued carry on through the late
// step.
void Sounds::Clear() {
    sounds.clear();
}

void Sounds::Reset() {
    sounds.clear();
    instances.clear();
    groups.clear();
    faders.clear();
    // With the reference empty, the next Initialize makes a new updater.
    updater.Reset();
    sfx_enabled_ = voice_enabled_ = nullptr;
}

// --- fades ---------------------------------------------------------------------------------------

Sounds::AudioVolumeChange Sounds::AudioVolumeChange::Lerp(const AudioVolumeChange& a,
                                                          const AudioVolumeChange& b, float t) {
    // Both ends of a fade hold the same source, so only the volume is blended: from 1 to 0 at t
    // 0.25 gives 0.75.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.source, a.volume + (b.volume - a.volume) * t};
}

// Only queues the change; the volume first moves in the next late step. The source must not be
// null, since its current volume is read here as the starting point.
void Sounds::FadeTo(engine::AudioSource* source, float volume, float duration) {
    LerpHelper<AudioVolumeChange> fade;
    fade.from = {source, source->volume};
    fade.to = {source, volume};
    fade.duration = duration;
    fade.start = TimeProvider::time;
    faders.push_back(std::move(fade));
}

engine::AudioSource* Sounds::StartFadeIn(engine::AudioSource* copy, float fadeDuration) {
    // Has to precede FadeTo, which takes the current volume as its start. The draw below returns
    // the target without setting it, though it does set the pitch.
    copy->volume = 0.0f;
    const float target = DrawVolumeAndPitch(copy);
    FadeTo(copy, target, fadeDuration);  // the fader starts the copy
    return copy;
}

engine::AudioSource* Sounds::PlayFadeIn(std::string_view name, float fadeDuration) {
    engine::AudioSource* copy = Get(name);
    return copy == nullptr ? nullptr : StartFadeIn(copy, fadeDuration);
}

engine::AudioSource* Sounds::PlayAt(std::string_view name, engine::Vector3 position) {
    engine::AudioSource* copy = Get(name);
    if (copy == nullptr) return nullptr;
    // Placed while still silent, so the sound is never heard from where the pooled copy last was.
    copy->transform()->SetPosition(position);
    return StartFadeIn(copy, kPlayAtFade);
}

engine::AudioSource* Sounds::PlayFollow(std::string_view name, engine::Transform* parent) {
    engine::AudioSource* copy = Get(name);
    if (copy == nullptr) return nullptr;
    copy->transform()->SetParent(parent, false);
    // Zeroed after the parent is set, as a local position is relative to the parent.
    copy->transform()->SetLocalPosition(engine::Vec3::zero);
    return StartFadeIn(copy, kPlayFollowFade);
}

void Sounds::PlayGroup(std::vector<std::string> names, const std::string& groupName,
                       float crossfadeDuration) {
    // With members A and B and names B and C, B is struck from the names and plays on, A fades to
    // 0 and leaves, and C joins and fades to 1. The names are a by-value copy, so they can be
    // consumed here.
    auto group = groups.find(groupName);
    if (group == groups.end()) {
        group = groups.emplace(groupName, std::vector<std::string>{}).first;
    } else {
        std::vector<std::string>& members = group->second;
        // Walks from the end so that erasing a member shifts only those already visited.
        for (size_t i = members.size(); i-- > 0;) {
            auto named = std::find(names.begin(), names.end(), members[i]);
            if (named != names.end()) {
                names.erase(named);
                continue;
            }
            auto found = sounds.find(members[i]);
            // A member whose source is gone has nothing to fade but still leaves the group below.
            if (found != sounds.end() && found->second) FadeTo(found->second.Get(), 0.0f, crossfadeDuration);
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::string& name : names) {
        auto found = sounds.find(name);
        // An unknown name does not join, so a later call with it tries again rather than taking it
        // for a playing member.
        if (found == sounds.end() || !found->second) {
            engine::Debug::LogWarning(fmt::format("Could not find sound: {0}", name));
            continue;
        }
        FadeTo(found->second.Get(), 1.0f, crossfadeDuration);
        group->second.push_back(std::move(name));
    }
}

// Sources stop in the late step once their fade is over, not here. Idle ones are skipped because a
// fade starts any source that is not playing, which would set silent sounds off.
void Sounds::StopAll(float duration) {
    for (auto& [name, source] : sounds)
        if (source && source->isPlaying()) FadeTo(source.Get(), 0.0f, duration);
    for (auto& [name, copies] : instances)
        for (auto& copy : copies)
            if (copy && copy->isPlaying()) FadeTo(copy.Get(), 0.0f, duration);
}

// --- late step -----------------------------------------------------------------------------------

void Sounds::ManualLateUpdate() {
    const float now = TimeProvider::time;
    for (size_t i = faders.size(); i-- > 0;) {
        LerpHelper<AudioVolumeChange>& fade = faders[i];
        engine::AudioSource* source = fade.from.source.Get();
        // The source was destroyed while fading, so its fade is dropped.
        if (source == nullptr) {
            faders.erase(faders.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float volume = fade.GetValue(AudioVolumeChange::Lerp, now).volume;
        // Set before Play, so a fade-in begins at its faded volume instead of the one the source
        // had.
        source->volume = volume;
        if (!source->isPlaying() && fade.IsStarted(now)) source->Play();
        // For a fade starting at 10 s and lasting 0.5 s, the volume is halfway at 10.25 and on
        // target at 10.5, and the fade is removed on the first step after that.
        if (fade.IsComplete(now)) {
            // Stopping here lets the loop below see the copy as finished and return it to the pool
            // in this same step.
            if (volume <= 0.0f) source->Stop();
            faders.erase(faders.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Copies die with their scene; a finished one goes back to the pool. Walking from the end lets
    // removals happen in place.
    for (auto& [name, copies] : instances) {
        // Must run after the fades: a copy queued for a fade-in is idle until the loop above
        // starts it, and would otherwise go back to the pool unheard.
        for (size_t i = copies.size(); i-- > 0;) {
            engine::AudioSource* copy = copies[i].Get();
            if (copy != nullptr && copy->isPlaying()) continue;
            // A destroyed copy cannot be reused, so only its entry is removed.
            if (copy != nullptr) Pool::Instance()->ReturnToPool(copies[i]);
            copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// --- components ----------------------------------------------------------------------------------

void SoundCollection::Awake() {
    std::vector<engine::AudioSource*> sources;
    gameObject()->GetComponentsInChildren<engine::AudioSource>(sources, true);
    Sounds::AddSources(sources);
}

void SoundCollection::Start() {
    engine::Transform* parent = transform()->parent();
    engine::SceneManager::DontDestroyOnLoad(parent != nullptr ? parent->gameObject() : gameObject());
}

void AudioManager::Update() {
    engine::Vector2 position;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        // Only the frame in which the first finger lands counts, so holding or dragging makes no
        // more clicks. Returning here also keeps the mouse from being read while a touch is down.
        if (touch.phase != engine::TouchPhase::Began) return;
        position = touch.position;
    } else if (engine::Input::GetMouseButtonDown(0)) {
        position = engine::Vector2(engine::Input::mousePosition());
    } else {
        return;
    }
    engine::EventSystem* events = engine::EventSystem::current();
    // Saves the raycast for presses that miss the UI.
    if (events == nullptr || !events->IsPointerOverGameObject()) return;
    events->RaycastAll(position, hits_);
    for (const engine::RaycastResult& hit : hits_) {
        // Asks for the two widget types by name, so a press on another kind of selectable stays
        // silent.
        const engine::Selectable* widget = hit.gameObject->GetComponent<engine::Button>();
        if (widget == nullptr) widget = hit.gameObject->GetComponent<engine::Toggle>();
        // Goes through Play, so the click obeys the sound-effects setting.
        if (widget != nullptr && widget->interactable()) Sounds::Play("ButtonClick");
    }
}
