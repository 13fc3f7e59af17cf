#pragma once

#include <functional>

namespace deeper {

class Behaviour;
class Collider;

// Calls a hook on every live behaviour of the collider's object, each inside
// the host's guard, so that one failing hook stops neither the others nor the
// physics step.
void sendToBehaviours(Collider& receiver, const char* hookName, const std::function<void(Behaviour&)>& hook);

} // namespace deeper
