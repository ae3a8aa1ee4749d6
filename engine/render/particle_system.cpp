/*
 * Simulates particle systems as timing and counts, without individual particles. Live systems
 * register themselves in one list, which AdvanceAll steps with scaled or unscaled time. Play,
 * Stop, Pause and Clear go through ForTree, which applies the matching step to this system and, if
 * asked, to those below it. A system plays while it emits and then until the last particles could
 * have died; bursts from Emit expire on the same private clock.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// The particles' own sequence (xorshift32 from a fixed start), apart from the global generator.
uint32_t NextSeed() {
    // The state must not be zero, since xorshift would stay there. Seeds depend on the order in
    // which systems are constructed.
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
}  // namespace

ParticleSystem::ParticleSystem() : randomSeed(NextSeed()) {
    Systems().push_back(this);
    // Room for eight live bursts before Emit has to allocate; clearing the list keeps that room.
    bursts_.reserve(8);
}
ParticleSystem::~ParticleSystem() {
    std::erase(Systems(), this);
}

namespace {
// Every particle system of the tree, inactive ones too, in the order GetComponentsInChildren lists them;
// played from hits, so it walks in place instead of collecting into a list.
template <class F>
void VisitTree(const GameObject& go, const ParticleSystem* self, F& f) {
    for (const auto& c : go.components())
        if (auto* p = CachedCast<ParticleSystem>(c.get()); p != nullptr && p != self) f(*p);
    for (const Transform* child : go.transform()->children()) VisitTree(*child->gameObject(), self, f);
}
}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    // This system goes first, and VisitTree skips it when it meets it again among the object's
    // components.
    f(*this);
    if (!withChildren || gameObject() == nullptr) return;
    VisitTree(*gameObject(), this, f);
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps time_ and is not counted as a new play.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system that has stopped emitting but still has particles passes this test and starts over.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0.0f;
    ++play_count_;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    paused_ = false;
    if (!playing_) return;
    if (emitting_) {
        emitting_ = false;
        emission_ended_ = clock_;
    }
    // Emission must be off by now, since ClearSelf ends playing only then.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ClearSelf();
}

void ParticleSystem::ClearSelf() {
    bursts_.clear();
    // Without emission nothing is left to show.
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.ClearSelf(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // The death time is fixed here, so a later change of startLifetime does not affect this burst.
    bursts_.push_back({count, clock_ + main.startLifetime});
}

int ParticleSystem::particleCount() const {
    int n = 0;
    for (const Burst& b : bursts_) n += b.count;
    return n;
}

void ParticleSystem::Advance(float dt) {
    if (paused_ || dt <= 0.0f) return;
    clock_ += dt;
    // Done before the playing test, so bursts emitted on a system that is not playing expire too.
    std::erase_if(bursts_, [this](const Burst& b) { return b.diesAt <= clock_; });
    if (!playing_) return;
    if (emitting_) {
        time_ += dt;
        if (time_ >= main.duration) {
            // With a duration of 5, a step to 5.2 wraps to 0.2, which keeps the loop in phase. A
            // zero duration is handled as a single run, because fmod by zero gives NaN.
            if (main.loop && main.duration > 0.0f) {
                time_ = std::fmod(time_, main.duration);
            } else {
                // Dated back by the overshoot, 0.2 in that example, so the remaining lifetime does
                // not depend on the frame length.
                emission_ended_ = clock_ - (time_ - main.duration);
                time_ = main.duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && bursts_.empty() && clock_ - emission_ended_ >= main.startLifetime) playing_ = false;
}

void ParticleSystem::AdvanceAll(float deltaTime, float unscaledDeltaTime) {
    for (ParticleSystem* p : Systems())
        if (p->gameObject() != nullptr)
            p->Advance((p->main.useUnscaledTime ? unscaledDeltaTime : deltaTime) * p->main.simulationSpeed);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // A leftover paused flag would make PlaySelf in the next OnEnable resume instead of start.
    // clock_ can run on, since it is used just for differences.
    playing_ = emitting_ = paused_ = false;
    bursts_.clear();
    time_ = 0.0f;
}

}  // namespace engine
