// GameManager's object pools: fixed-size lists of inactive clones parked under "#Pooled Objects",
// handed out on request and returned by their PooledObject.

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

void GameManager::build_blood_pools() {
    const int size = engine().shared<GameManager>().objectPoolBloodSize;
    fill_pool(objectPool_BloodNormal, bloodGorePrefabHigh.get(), size, bloodLifeSpan);
    fill_pool(objectPool_BloodHeavy, bloodGorePrefabAterial.get(), size, bloodLifeSpan);
}

void GameManager::fill_pool(std::vector<rg::Ref<rg::GameObject>>& pool, const rg::GameObject* prototype, int count,
                            float lifeSpan) {
    if (!prototype || !poolHolder) return;
    for (int i = 0; i < count; ++i) {
        // Created like any other clone: it joins the world switched on, so its creation step
        // (awake, on_enable) runs now, while the pool is built; a bullet's damage is scaled for
        // the wave of this moment, not of its first shot. Then it is switched off and waits
        // under the holder; its start comes with its first hand-out.
        rg::GameObject& clone = engine().world().adopt(rg::clone_tree(*prototype), poolHolder.get());
        auto& pooled = clone.add<PooledObject>();
        pooled.lifeSpan = lifeSpan;
        pooled.poolHolder = poolHolder;
        clone.set_active(false);
        pool.emplace_back(&clone);
    }
}

void GameManager::BuildPoolBullets(const rg::GameObject& bulletTemplate) {
    for (auto* pool : {&objectPool_Bullets, &objectPool_BulletFX, &objectPool_BulletGlassFX}) {
        for (auto& object : *pool)
            if (object) engine().world().destroy(*object);
        pool->clear();
    }
    const int size = engine().shared<GameManager>().objectPoolBulletSize;
    // Interleaved as one clone of each per round, so the three lists fill in step.
    for (int i = 0; i < size; ++i) {
        fill_pool(objectPool_Bullets, &bulletTemplate, 1, bulletLifeSpan);
        fill_pool(objectPool_BulletFX, dirtParticleEffectPrefab.get(), 1, bulletLifeSpan);
        fill_pool(objectPool_BulletGlassFX, bulletProofGlassParticleEffectPrefab.get(), 1, bulletLifeSpan);
    }
}

std::vector<rg::Ref<rg::GameObject>>* GameManager::pool_of(PoolObjectType type) {
    switch (type) {
        case PoolObjectType::BloodFX: return &objectPool_BloodNormal;
        case PoolObjectType::BloodFXHigh: return &objectPool_BloodHeavy;
        case PoolObjectType::Bullet: return &objectPool_Bullets;
        case PoolObjectType::BulletFX: return &objectPool_BulletFX;
        case PoolObjectType::BulletGlassFX: return &objectPool_BulletGlassFX;
        case PoolObjectType::BulletShell: return nullptr;
    }
    return nullptr;
}

rg::GameObject* GameManager::GetFreePoolObject(PoolObjectType type) {
    std::vector<rg::Ref<rg::GameObject>>* pool = pool_of(type);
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
        engine().log().warning("Object pool [" + first->name() + "] size is not big enough !!!");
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
