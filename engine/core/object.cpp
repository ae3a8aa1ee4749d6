/*
 * Gives every object a shared life token and an ID, keeps the registry's object count in step, and
 * routes destruction to the registry's queue or straight to DestroyNow.
 */
#include "engine/core/object.h"

#include "engine/core/registry.h"

namespace engine {
namespace {
uint64_t g_next_id = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(g_next_id++) {
    life_->object = this;
    ++ObjectRegistry::Instance().object_count_;
}

Object::~Object() {
    // Refs can outlast the object, so the token is marked dead and loses its pointer here.
    life_->alive = false;
    life_->object = nullptr;
    --ObjectRegistry::Instance().object_count_;
}

void Object::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->destroy_requested_) return;
    object->destroy_requested_ = true;
    ObjectRegistry::Instance().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    object->destroy_requested_ = true;
    object->DestroyNow();
}

}  // namespace engine
