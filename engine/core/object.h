// Object: the base of everything that lives in a scene (game objects and components), with a
// liveness flag that weak handles (Ref<T>) watch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; outlives the object.
struct ObjectLife {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }

    // False from the moment the object is really destroyed (end of frame after Destroy, or at once
    // for DestroyImmediate).
    bool IsAlive() const { return life_->alive; }
    // True once Destroy was asked for, even before the end of the frame.
    bool IsDestroyRequested() const { return destroy_requested_; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    // Deferred to the end of the frame. Destroying a game object destroys its children.
    static void Destroy(Object* object);
    // At once; for builders and tests, never from inside the object's own hooks.
    static void DestroyImmediate(Object* object);

protected:
    // Runs the actual teardown; GameObject and Component override it.
    virtual void DestroyNow() = 0;
    void MarkDead() { life_->alive = false; }

private:
    friend class Engine;
    friend class GameObject;
    friend class ObjectRegistry;
    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
    bool destroy_requested_ = false;
};

// A weak handle: null once its object is destroyed. Copying never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.LifeToken()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // For conversions between Ref types only.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<ObjectLife>& LifeToken() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

// True when the object exists and has not been destroyed (the engine's "!= null" test).
template <class T>
bool IsAlive(const T* object) {
    return object != nullptr && object->IsAlive();
}

}  // namespace engine
