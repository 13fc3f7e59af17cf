#pragma once

namespace deeper {

class SceneObject;

// What the room check needs of a cupboard door, so that the level names no door
// type: the leaf it swings and how far it opens, in degrees.
class SwingingDoor {
public:
    virtual ~SwingingDoor() = default;
    virtual const SceneObject* swungLeaf() const = 0;
    virtual float openingAngle() const = 0;
};

} // namespace deeper
