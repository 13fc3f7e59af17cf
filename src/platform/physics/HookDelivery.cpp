#include "platform/physics/HookDelivery.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Guard.h"
#include "platform/physics/Collider.h"

#include <string>

namespace deeper {

void sendToBehaviours(Collider& receiver, const char* hookName, const std::function<void(Behaviour&)>& hook) {
    SceneObject& object = receiver.object();
    // An object on its way out hears no more of the world.
    if (object.destroyPending()) return;
    Ref<SceneObject> alive(object);
    // Hooks may add components; walk by index and re-read the size.
    for (size_t i = 0; alive && i < object.components().size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        const std::string where = object.name + "/" + behaviour->typeName() + "." + hookName;
        guarded(where, [&] { hook(*behaviour); });
    }
}

} // namespace deeper
