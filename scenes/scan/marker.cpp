/*
 * Keeps the live markers in one static list and shows one of them at a time. GetOrInstantiate
 * finds a listed marker by name or makes a new copy, which joins the list when the member Set runs
 * on it. That call hides the listed markers, snaps this one to its anchor and makes it the active
 * one, so callers set the anchor first. The static Set picks a listed marker by image name and
 * passes it on to the member Set. TrackedObject works apart from the list and turns a billboard
 * toward the camera.
 */
#include "scenes/scan/marker.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "framework/time/time_provider.h"

namespace Quorvin::Orvex::Scan {

std::vector<engine::Ref<Marker>> Marker::instances;

Marker* Marker::GetOrInstantiate(const Marker& templateMarker) {
    // Destroyed markers are dropped first, so the loop below can follow each reference without a
    // null check.
    std::erase_if(instances, [](const engine::Ref<Marker>& m) { return m.Get() == nullptr; });
    const std::string& name = templateMarker.gameObject()->name();
    for (const engine::Ref<Marker>& live : instances)
        if (live->gameObject()->name() == name) return live.Get();
    // Each template is a registered prefab of its own name.
    engine::GameObject* copy = engine::Prefabs::Has(name) ? engine::Prefabs::Instantiate(name) : nullptr;
    Marker* marker = copy != nullptr ? copy->GetComponent<Marker>() : nullptr;
    if (marker == nullptr) return nullptr;
    // The copy takes the template's exact name, since later searches here and in the static Set
    // compare names.
    copy->SetName(name);
    copy->transform()->SetPosition(engine::Vector3(0.0f));
    copy->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetActive(true);
    if (name == OmbrelName) ombrel_ = marker;
    return marker;
}

// Forgets the list only; the marker objects themselves are not destroyed.
void Marker::ClearInstances() {
    instances.clear();
}

// An image whose name matches no listed marker changes nothing, and the marker shown before stays.
void Marker::Set(engine::ARTrackedImage* image) {
    if (image == nullptr) return;
    for (const engine::Ref<Marker>& live : instances) {
        Marker* marker = live.Get();
        if (marker == nullptr || marker->gameObject()->name() != image->referenceImageName) continue;
        marker->trackedImage = image;
        marker->Set();
        return;
    }
}

bool Marker::IsOmbrelActive() {
    const Marker* avatar = ombrel();
    return avatar != nullptr && avatar->content.Get() != nullptr && avatar->content->activeSelf();
}

void Marker::Set() {
    // The loop hides this marker too if it is listed; its content is turned on again at the end.
    for (const engine::Ref<Marker>& live : instances)
        if (Marker* marker = live.Get()) marker->Hide();
    const bool listed = std::any_of(instances.begin(), instances.end(),
                                    [this](const engine::Ref<Marker>& m) { return m.Get() == this; });
    if (!listed) instances.emplace_back(this);
    activeMarker_ = this;
    // A fraction of 1 jumps the whole way, so the content does not appear at its old place and
    // drift over.
    LerpToAnchor(1.0f);
    if (engine::GameObject* shown = content.Get()) shown->SetActive(true);
}

void Marker::Hide() {
    if (engine::GameObject* shown = content.Get()) shown->SetActive(false);
}

// Covers a share of the gap that is left: from x = 0 to an anchor at x = 4, t = 0.25 gives x = 1.
// Without a live anchor the marker stays where it is.
void Marker::LerpToAnchor(float t) {
    const engine::Transform* target = anchor.Get();
    if (target == nullptr) return;
    t = std::clamp(t, 0.0f, 1.0f);
    engine::Transform* self = transform();
    self->SetPosition(glm::mix(self->position(), target->position(), t));
    self->SetRotation(glm::slerp(self->rotation(), target->rotation(), t));
    self->SetLocalScale(glm::mix(self->localScale(), target->localScale(), t));
}

void Marker::ResetStatics() {
    instances.clear();
    activeMarker_ = nullptr;
    ombrel_ = nullptr;
}

void TrackedObject::Update() {
    const engine::Camera* camera = arCamera.Get();
    engine::Transform* node = billboardNode.Get();
    if (camera == nullptr || node == nullptr) return;
    engine::Vector3 toCamera = camera->transform()->position() - node->position();
    // Dropping the height keeps the billboard upright, turning about the vertical axis alone.
    toCamera.y = 0.0f;
    // With the camera straight above or below there is no direction to normalize, so the node
    // keeps its rotation.
    if (glm::dot(toCamera, toCamera) < 1e-12f) return;
    const glm::quat target = glm::quatLookAtLH(glm::normalize(toCamera), engine::Vector3(0.0f, 1.0f, 0.0f));
    // A frame of 0.02 s with a damping of 5 turns a tenth of the remaining way; the clamp stops a
    // long frame from overshooting.
    node->SetRotation(glm::slerp(node->rotation(), target,
                                 std::clamp(TimeProvider::deltaTime * billboardDamping, 0.0f, 1.0f)));
}

}  // namespace Quorvin::Orvex::Scan
