#include "ToolKit.h"

#include "Shell.h"

namespace roomgen {
namespace {

const std::string kRubber = "materials/common/rubber.json";
const std::string kDark = "materials/common/metal_dark.json";
const std::string kMetal = "materials/common/metal.json";
const std::string kBlack = "materials/common/black.json";
const std::string kLedGreen = "materials/common/led_green.json";
const std::string kLedRed = "materials/common/led_red.json";
const std::string kLedAmber = "materials/common/led_amber.json";

constexpr float kWidth = 0.075f;
constexpr float kHeight = 0.13f;
constexpr float kDepth = 0.024f;

// A point on the face: x across, y up, d out of the face (f is the face's side).
V3 onFace(float f, float x, float y, float d) { return {x, y, f * (kDepth * 0.5f + d)}; }

// The body every tool shares: a casing with rubber bumpers on its corners and a
// darker band round its face. The casing's material comes first, so it is the
// one that glows while the player aims at the tool.
void casing(Shell& s, const std::string& body, float f) {
    s.box({0.0f, 0.0f, 0.0f}, {kWidth, kHeight, kDepth}, body, false);
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            s.box({x * (kWidth * 0.5f - 0.004f), y * (kHeight * 0.5f - 0.006f), 0.0f},
                  {0.012f, 0.016f, kDepth + 0.004f}, kRubber, false);
        }
    }
    s.box(onFace(f, 0.0f, 0.0f, 0.0005f), {kWidth - 0.008f, kHeight - 0.012f, 0.001f}, kDark, false);
    s.box(onFace(-f, 0.0f, -0.01f, 0.0005f), {0.05f, 0.07f, 0.001f}, kRubber, false); // grip on the back
}

// A stubby antenna on the top, to one side.
void antenna(Shell& s, float x, float length) {
    s.cylinder({x, kHeight * 0.5f + 0.006f, 0.0f}, 0.006f, 0.012f, kRubber);
    s.cylinder({x, kHeight * 0.5f + 0.012f + length * 0.5f, 0.0f}, 0.0025f, length, kMetal);
    s.cylinder({x, kHeight * 0.5f + 0.012f + length, 0.0f}, 0.004f, 0.004f, kRubber);
}

// Round push buttons in a row on the face.
void buttons(Shell& s, float f, float y, int count, const std::string& material) {
    const float spacing = 0.018f;
    const float x0 = -spacing * static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i) {
        s.cylinder(onFace(f, x0 + spacing * static_cast<float>(i), y, 0.002f), 0.005f, 0.004f, material,
                   {90.0f, 0.0f, 0.0f}, false, 10);
    }
}

// The door activator: a remote with one big red trigger button under a guard,
// a status light and a long antenna, in safety yellow.
void doorActivator(MeshFiles& meshes) {
    Shell s;
    const float f = 1.0f;
    casing(s, "materials/items/tool_yellow.json", f);
    s.box(onFace(f, 0.0f, 0.01f, 0.003f), {0.05f, 0.05f, 0.006f}, kDark, false); // guard round the trigger
    s.cylinder(onFace(f, 0.0f, 0.01f, 0.007f), 0.016f, 0.008f, "materials/common/button.json", {90.0f, 0.0f, 0.0f},
               false, 16);
    s.box(onFace(f, 0.0f, -0.04f, 0.0015f), {0.05f, 0.012f, 0.003f}, "materials/common/hazard.json", false);
    s.cylinder(onFace(f, 0.022f, 0.05f, 0.002f), 0.003f, 0.004f, kLedGreen, {90.0f, 0.0f, 0.0f}, false, 8);
    antenna(s, -0.025f, 0.07f);
    meshes.put("meshes/items/door_activator.json", s.meshJson());
}

// The minimap device: a wide screen in a thick bezel (the screen itself is the
// prefab's map object), a direction pad below and a short antenna.
void minimap(MeshFiles& meshes) {
    Shell s;
    const float f = -1.0f;
    casing(s, "materials/items/tool_grey.json", f);
    s.box(onFace(f, 0.0f, 0.016f, 0.0015f), {0.068f, 0.072f, 0.002f}, kBlack, false); // bezel behind the map
    s.box(onFace(f, 0.0f, -0.04f, 0.002f), {0.022f, 0.007f, 0.003f}, kDark, false);   // direction pad
    s.box(onFace(f, 0.0f, -0.04f, 0.002f), {0.007f, 0.022f, 0.003f}, kDark, false);
    buttons(s, f, -0.055f, 2, kRubber);
    s.cylinder(onFace(f, 0.027f, -0.04f, 0.002f), 0.0025f, 0.004f, kLedAmber, {90.0f, 0.0f, 0.0f}, false, 8);
    antenna(s, 0.026f, 0.03f);
    meshes.put("meshes/items/minimap.json", s.meshJson());
}

// The monster detector: a needle dial on the face (its lamp, on top, is the
// prefab's glowing object), a speaker grille and a whip antenna.
void detector(MeshFiles& meshes) {
    Shell s;
    const float f = 1.0f;
    casing(s, "materials/items/tool_olive.json", f);
    s.cylinder(onFace(f, 0.0f, 0.022f, 0.001f), 0.027f, 0.002f, "materials/items/plastic_white.json",
               {90.0f, 0.0f, 0.0f}, false, 24);
    for (float a : {-50.0f, -25.0f, 0.0f, 25.0f, 50.0f}) { // scale marks
        s.turnedBox(onFace(f, 0.0f, 0.022f, 0.0025f), {0.0015f, 0.046f, 0.001f}, {0.0f, 0.0f, a}, kBlack);
    }
    s.cylinder(onFace(f, 0.0f, 0.022f, 0.003f), 0.022f, 0.002f, "materials/items/plastic_white.json",
               {90.0f, 0.0f, 0.0f}, false, 24);
    s.turnedBox(onFace(f, -0.006f, 0.03f, 0.0045f), {0.0015f, 0.022f, 0.001f}, {0.0f, 0.0f, 25.0f}, kLedRed); // needle
    for (int i = 0; i < 4; ++i) { // grille slots
        s.box(onFace(f, 0.0f, -0.03f - 0.007f * static_cast<float>(i), 0.001f), {0.04f, 0.002f, 0.002f}, kBlack, false);
    }
    buttons(s, f, -0.056f, 1, kRubber);
    s.cylinder({0.0f, kHeight * 0.5f + 0.004f, 0.0f}, 0.013f, 0.008f, kDark); // the lamp's socket
    antenna(s, -0.026f, 0.09f);
    meshes.put("meshes/items/detector.json", s.meshJson());
}

// The light meter: a dark display window for the reading (the digits are the
// prefab's text), a white light sensor dome on top and two buttons.
void lightMeter(MeshFiles& meshes) {
    Shell s;
    const float f = 1.0f;
    casing(s, "materials/items/tool_blue.json", f);
    s.box(onFace(f, 0.0f, 0.022f, 0.0015f), {0.062f, 0.036f, 0.002f}, "materials/common/display_blue.json", false);
    s.box(onFace(f, 0.0f, -0.012f, 0.001f), {0.05f, 0.004f, 0.002f}, kMetal, false);
    buttons(s, f, -0.035f, 3, kRubber);
    s.cylinder({0.0f, kHeight * 0.5f + 0.003f, 0.0f}, 0.012f, 0.006f, kDark);
    s.cylinder({0.0f, kHeight * 0.5f + 0.008f, 0.0f}, 0.009f, 0.006f, "materials/items/plastic_white.json", {}, false,
               16);
    meshes.put("meshes/items/light_meter.json", s.meshJson());
}

} // namespace

void addToolMeshes(MeshFiles& meshes) {
    doorActivator(meshes);
    minimap(meshes);
    detector(meshes);
    lightMeter(meshes);
}

} // namespace roomgen
