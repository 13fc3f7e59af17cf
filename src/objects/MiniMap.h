#pragma once

#include "objects/throwable.h"
#include "platform/render/Material.h"

namespace deeper {

class MeshRenderer;

// The minimap device: its screen shows the level's map (the generator's minimap
// texture, through mat) with a marker on the grid cell the device is in.
class MiniMap : public throwable {
public:
    const char* typeName() const override { return "MiniMap"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // Moves the marker; never has anything to activate.
    bool updtFunc();
    // The pose the device takes in the hand when it is put into the inventory.
    void setDefaultLocalOrientation();

    // Where the marker of cell (cx, cz) sits on a map of n cells per side, in the
    // map mesh's own units (the mesh spans -0.5..0.5).
    static Vec3 markerPosition(int cx, int cz, int n);

    // Scene data.
    AssetRef<Material> mat;      // the map's material, shared with the generator
    Ref<SceneObject> mapPosDisp; // the marker, a child of the map's mesh

    Ref<MeshRenderer> rend; // the map's mesh: the marker's parent
};

} // namespace deeper
