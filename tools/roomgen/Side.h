#pragma once

#include "Node.h"

namespace roomgen {

// Room measurements, in world units. A room fills one 10-unit cell with a small
// gap to its neighbours, which the free-standing door frames close.
constexpr float kInner = 4.6f;         // half the inner width of a room
constexpr float kWall = 0.2f;          // wall thickness
constexpr float kHeight = 3.2f;        // floor to ceiling
constexpr float kDoorHalfWidth = 0.8f; // the doorway is 1.6 wide, centred on the side
constexpr float kDoorHeight = 2.3f;
constexpr float kBand = 3.2f; // furniture stands between here and the wall

// A frame on one side of a room: `depth` runs from the room centre towards side d
// (0 = +z, 1 = +x, 2 = -z, 3 = -x), `lateral` along the wall, a quarter turn
// clockwise from the depth axis seen from above. All boxes stay axis-aligned.
class Side {
public:
    explicit Side(int d) : d_(((d % 4) + 4) % 4) {}
    int direction() const { return d_; }
    V3 forward() const;
    V3 right() const;
    V3 at(float lateral, float depth, float y) const;
    // Yaw in degrees that turns local +z to face along `forward`.
    float yawOut() const { return 90.0f * static_cast<float>(d_); }
    // Yaw that turns local +z to face back into the room.
    float yawIn() const { return 90.0f * static_cast<float>((d_ + 2) % 4); }

    // The world box spanning the given ranges of this frame.
    void box(float lat0, float lat1, float dep0, float dep1, float y0, float y1, V3& center, V3& size) const;

private:
    int d_;
};

} // namespace roomgen
