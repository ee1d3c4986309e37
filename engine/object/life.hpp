#pragma once
/// Liveness tokens: how weak handles learn that their target is gone.
///
/// Every engine object (game object or component) owns one token. A `Ref<T>` shares it, so the
/// token outlives the object and reads `alive == false` once the object has been destroyed.
/// Counting is not atomic: objects and handles belong to the main thread.

#include <cstdint>

namespace rg {

struct LifeToken {
    std::uint32_t refs = 1;
    bool alive = true;

    void retain() { ++refs; }
    void release() {
        if (--refs == 0) delete this;
    }
};

/// Base of everything a `Ref<T>` can point at. Not copyable: cloning goes through the type
/// registry, which copies described fields only.
class Object {
public:
    Object() : token_(new LifeToken) {}
    virtual ~Object() {
        token_->alive = false;
        token_->release();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    LifeToken* life_token() const { return token_; }

private:
    LifeToken* token_;
};

}  // namespace rg
