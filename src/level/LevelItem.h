#pragma once

namespace deeper {

class mapGenerator;

// What a storage needs of an item it creates, so the level knows no item types:
// the generator that files the item under the room it lies in, and how far to
// lift the item so that it rests on its spot rather than in it.
class LevelItem {
public:
    virtual ~LevelItem() = default;
    virtual void putInLevel(mapGenerator* gen) = 0;
    virtual float restingHeight() const = 0;
};

} // namespace deeper
