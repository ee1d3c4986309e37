#pragma once
/// LevelPools: the work behind the level manager's object pools (blood, bullets, impacts). The
/// pool lists and their holder stay GameManager's fields (`objectPool_BloodNormal`, ...,
/// `poolHolder`), where the rest of the level sees them; this part of the manager fills them,
/// hands objects out and rebuilds the bullet pools. Owned by GameManager, which forwards its
/// pool operations here.

#include <vector>

#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
}

namespace game {

class GameManager;
enum class PoolObjectType;

class LevelPools {
public:
    explicit LevelPools(GameManager& manager) : manager_(manager) {}
    LevelPools(const LevelPools&) = delete;
    LevelPools& operator=(const LevelPools&) = delete;

    /// Fills the two blood pools with `objectPoolBloodSize` clones each of the manager's
    /// bloodGorePrefabHigh and bloodGorePrefabAterial (creation step of the manager).
    void BuildBlood();
    /// See GameManager::BuildPoolBullets.
    void BuildBullets(const rg::GameObject& bulletTemplate);
    /// See GameManager::GetFreePoolObject.
    rg::GameObject* TakeFree(PoolObjectType type);
    /// See GameManager::pool_of.
    std::vector<rg::Ref<rg::GameObject>>* Of(PoolObjectType type);

private:
    /// Appends `count` clones of `prototype` to `pool`: each is created active under the pool
    /// holder (its creation step runs), given a PooledObject with `lifeSpan` seconds, then
    /// switched off. Nothing without a prototype or a holder.
    void Fill(std::vector<rg::Ref<rg::GameObject>>& pool, const rg::GameObject* prototype, int count, float lifeSpan);

    GameManager& manager_;
};

}  // namespace game
