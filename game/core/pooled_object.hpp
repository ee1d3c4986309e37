#pragma once
// PooledObject: added by the level manager's pools to every pooled clone. A hand-out starts the
// return timer; when it runs out (or at once through EarlyDestory) the object is parked again
// under the pool holder "#Pooled Objects", inactive. Deactivation ends the timer, so an early
// return drops the pending one.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class PooledObject : public rg::Behaviour {
public:
    /// Seconds from hand-out to the automatic return [Limit: >= 0]; the pools set 5 or 3.
    float lifeSpan = 10.0f;
    /// Set when the object was returned early; cleared on every hand-out.
    bool killed = false;
    /// Where the object is parked while inactive (the pool holder); the pools set it.
    rg::Ref<rg::GameObject> poolHolder;

    void awake() override;
    /// Called by the pool on hand-out: clears `killed` and, if the object is active in the
    /// scene, starts the return timer.
    void ActivatedPooledObj();
    /// Parks and deactivates the object at once; `killed` = true.
    void EarlyDestory();

    rg::Routine ReturnAfterLifeSpan();

    static void describe(rg::TypeBuilder<PooledObject>& t);

private:
    void park();
};

}  // namespace game
