#pragma once
/// `Ref<T>`: a weak handle to a game object, a component or a transform.
///
/// A handle reads as empty (`!ref`, `get() == nullptr`) once its target has been destroyed, the
/// way any missing optional reference does. Keep handles, never raw pointers, across frames.
/// Dereferencing an empty handle is a programming error (asserted).

#include <cassert>
#include <cstddef>
#include <utility>

#include "engine/object/life.hpp"

namespace rg {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    /// Converts from a handle of a derived type.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) {
        if (token_) token_->retain();
    }
    Ref(Ref&& other) noexcept
        : ptr_(std::exchange(other.ptr_, nullptr)), token_(std::exchange(other.token_, nullptr)) {}
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Ref copy(other);
            swap(copy);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~Ref() {
        if (token_) token_->release();
    }

    /// The target, or nullptr once it is destroyed (or if none was set).
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset(T* target = nullptr) {
        if (token_) token_->release();
        ptr_ = target;
        token_ = target ? target->life_token() : nullptr;
        if (token_) token_->retain();
    }
    void swap(Ref& other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(token_, other.token_);
    }

    /// Same target (two empty handles are equal; a handle to a destroyed object equals empty).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

}  // namespace rg
