#pragma once

namespace deeper {

class Component;

// Copies what a component declares in visitFields from one component to another of
// the same type, together with the enabled flag of a behaviour. This is how every
// registered type is cloned, so a field added to visitFields is copied by
// Instantiate without anything else to write. Runtime state is left as the target's
// constructor made it. Raises GameError when the two visits list different fields
// (a visitFields that depends on values it does not declare).
void copyFields(const Component& source, Component& target);

} // namespace deeper
