#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Handle.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace deeper {

// The untyped part of a handle, so that loaders and Instantiate can read and
// rewrite references without knowing their type.
class RefBase {
public:
    Handled* getHandled() const { return resolveHandle(index_, generation_); }
    void setHandled(Handled* target) {
        index_ = target ? target->handleIndex() : 0;
        generation_ = target ? target->handleGeneration() : 0;
    }
    bool isSet() const { return index_ != 0; }
    uint32_t index() const { return index_; }
    // The same handle, also once its target is gone (== compares the targets, and
    // every destroyed target reads as none).
    bool sameHandle(const RefBase& other) const { return index_ == other.index_ && generation_ == other.generation_; }

protected:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A reference to a scene object or component that reads as none once the target
// is destroyed. Dereferencing none raises MissingReferenceError.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { setHandled(target); }
    Ref(T& target) { setHandled(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        setHandled(other.get());
    }

    T* get() const { return static_cast<T*>(getHandled()); }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T& checked() const {
        T* target = get();
        if (!target) {
            throw MissingReferenceError(isSet() ? "the referenced object has been destroyed"
                                                : "the reference is not set");
        }
        return *target;
    }
};

} // namespace deeper
