// The level manager's object pools: fixed-size lists of inactive clones parked under "#Pooled
// Objects", handed out on request and returned by their PooledObject.

#include "game/core/level_pools.hpp"

#include <string>

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render_data/particle_system.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pooled_object.hpp"

namespace game {

void LevelPools::BuildBlood() {
    const int size = manager_.engine().shared<GameManager>().objectPoolBloodSize;
    Fill(manager_.objectPool_BloodNormal, manager_.bloodGorePrefabHigh.get(), size, GameManager::bloodLifeSpan);
    Fill(manager_.objectPool_BloodHeavy, manager_.bloodGorePrefabAterial.get(), size, GameManager::bloodLifeSpan);
}

void LevelPools::Fill(std::vector<rg::Ref<rg::GameObject>>& pool, const rg::GameObject* prototype, int count,
                      float lifeSpan) {
    if (!prototype || !manager_.poolHolder) return;
    rg::World& world = manager_.engine().world();
    for (int i = 0; i < count; ++i) {
        // Created like any other clone: it joins the world switched on, so its creation step
        // (awake, on_enable) runs now, while the pool is built; a bullet's damage is scaled for
        // the wave of this moment, not of its first shot. Then it is switched off and waits
        // under the holder; its start comes with its first hand-out.
        rg::GameObject& clone = world.adopt(rg::clone_tree(*prototype), manager_.poolHolder.get());
        auto& pooled = clone.add<PooledObject>();
        pooled.lifeSpan = lifeSpan;
        pooled.poolHolder = manager_.poolHolder;
        clone.set_active(false);
        pool.emplace_back(&clone);
    }
}

void LevelPools::BuildBullets(const rg::GameObject& bulletTemplate) {
    rg::World& world = manager_.engine().world();
    for (auto* pool :
         {&manager_.objectPool_Bullets, &manager_.objectPool_BulletFX, &manager_.objectPool_BulletGlassFX}) {
        for (auto& object : *pool)
            if (object) world.destroy(*object);
        pool->clear();
    }
    const int size = manager_.engine().shared<GameManager>().objectPoolBulletSize;
    // Interleaved as one clone of each per round, so the three lists fill in step.
    for (int i = 0; i < size; ++i) {
        Fill(manager_.objectPool_Bullets, &bulletTemplate, 1, GameManager::bulletLifeSpan);
        Fill(manager_.objectPool_BulletFX, manager_.dirtParticleEffectPrefab.get(), 1, GameManager::bulletLifeSpan);
        Fill(manager_.objectPool_BulletGlassFX, manager_.bulletProofGlassParticleEffectPrefab.get(), 1,
             GameManager::bulletLifeSpan);
    }
}

std::vector<rg::Ref<rg::GameObject>>* LevelPools::Of(PoolObjectType type) {
    switch (type) {
        case PoolObjectType::BloodFX: return &manager_.objectPool_BloodNormal;
        case PoolObjectType::BloodFXHigh: return &manager_.objectPool_BloodHeavy;
        case PoolObjectType::Bullet: return &manager_.objectPool_Bullets;
        case PoolObjectType::BulletFX: return &manager_.objectPool_BulletFX;
        case PoolObjectType::BulletGlassFX: return &manager_.objectPool_BulletGlassFX;
        case PoolObjectType::BulletShell: return nullptr;
    }
    return nullptr;
}

rg::GameObject* LevelPools::TakeFree(PoolObjectType type) {
    std::vector<rg::Ref<rg::GameObject>>* pool = Of(type);
    if (!pool || pool->empty()) return nullptr;

    rg::GameObject* object = nullptr;
    for (const auto& candidate : *pool)
        if (candidate && !candidate->active_in_hierarchy()) {
            object = candidate.get();
            break;
        }
    if (!object) {
        rg::GameObject* first = pool->front().get();
        if (!first) return nullptr;  // every clone gone (destroyed with the scene)
        manager_.engine().log().warning("Object pool [" + first->name() + "] size is not big enough !!!");
        object = first;
    }

    // A recycled object may still be flying or emitting; a parked one gets a fresh body when
    // it is switched on. Effects do not play here: whoever places the object plays it.
    if (auto* body = object->get<rg::RigidBody>()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_angular_velocity(glm::vec3(0.0f));
    }
    if (auto* particles = object->get<rg::ParticleSystem>()) particles->stop();
    object->set_active(true);
    if (auto* pooled = object->get<PooledObject>()) pooled->ActivatedPooledObj();
    return object;
}

}  // namespace game
