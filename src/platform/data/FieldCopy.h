#pragma once

#include <cstddef>
#include <memory>

namespace deeper {

class Component;
class RefBase;

// Copies what a component declares in visitFields from one component to another of
// the same type, together with the enabled flag of a behaviour. This is how every
// registered type is cloned, so a field added to visitFields is copied by
// Instantiate without anything else to write. Runtime state is left as the
// target's constructor made it. Raises GameError when the two visits list
// different fields (a visitFields that depends on values it does not declare).
// Returns how many set references it wrote: Instantiate remaps only the copies
// that have some.
size_t copyFields(const Component& source, Component& target);

// The declared fields (and enabled flag) of components, read once and written
// into any number of copies of their types: Instantiate keeps one per template it
// copies many times, holding every component of the template one after another,
// each as a numbered record.
class FieldTape {
public:
    FieldTape();
    ~FieldTape();
    FieldTape(FieldTape&&) noexcept;
    FieldTape& operator=(FieldTape&&) noexcept;

    // Reads the component's fields after those already on the tape; returns the
    // number of its record.
    size_t read(const Component& source);
    // The same as copyFields from the component read as that record, and returns
    // the same.
    size_t write(size_t record, Component& target) const;
    // The references a record holds, set or not, in the order they were visited.
    size_t referenceCount(size_t record) const;
    const RefBase& reference(size_t record, size_t index) const;

private:
    struct Values;
    std::unique_ptr<Values> values_;
};

} // namespace deeper
