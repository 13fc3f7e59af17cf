#pragma once

#include <cstddef>
#include <memory>

namespace deeper {

class Component;

// Copies what a component declares in visitFields from one component to another of
// the same type, together with the enabled flag of a behaviour. This is how every
// registered type is cloned, so a field added to visitFields is copied by
// Instantiate without anything else to write. Runtime state is left as the
// target's constructor made it. Raises GameError when the two visits list
// different fields (a visitFields that depends on values it does not declare).
// Returns how many set references it wrote: Instantiate remaps only the copies
// that have some.
size_t copyFields(const Component& source, Component& target);

// The declared fields (and enabled flag) of one component, read once and written
// into any number of copies of its type: Instantiate keeps one per component of a
// template it copies many times.
class FieldTape {
public:
    FieldTape();
    ~FieldTape();
    FieldTape(FieldTape&&) noexcept;
    FieldTape& operator=(FieldTape&&) noexcept;

    void read(const Component& source);
    // The same as copyFields from the component read, and returns the same.
    size_t write(Component& target) const;

private:
    struct Values;
    std::unique_ptr<Values> values_;
};

} // namespace deeper
