/*
 * Ties each physics component class to the string the ComponentRegistry knows it by, all in one
 * function, so a new component type needs its own line there.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

namespace deeper {

void registerPhysicsComponents() {
    ComponentRegistry::registerCopyable<BoxCollider>("BoxCollider");
    // For SphereCollider, MeshCollider and PhysicsBody the string equals what typeName() returns;
    // renaming one means changing both.
    ComponentRegistry::registerType<SphereCollider>("SphereCollider");
    ComponentRegistry::registerType<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::registerType<MeshCollider>("MeshCollider");
    ComponentRegistry::registerCopyable<CompoundCollider>("CompoundCollider");
    ComponentRegistry::registerType<CharacterBody>("CharacterBody");
    ComponentRegistry::registerCopyable<PhysicsBody>("PhysicsBody");
    Layers::useForDataFiles();
}

} // namespace deeper
