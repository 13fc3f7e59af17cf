// The touch controls' pictures. Buttons are a dark glass disc with a light rim
// and a white symbol, so the interface's tint recolours them whole (the
// activate button turns red when its tool cannot act) and they read against
// both a lit wall and the dark. Strokes are at least a twelfth of the picture
// wide: at a phone's arm's length a button is about a centimetre across.
#include "Pictures.h"

#include <cmath>

namespace touchart {

namespace {

constexpr Rgba kGlass{0.05f, 0.06f, 0.07f, 0.55f};
constexpr Rgba kRim{0.88f, 0.9f, 0.93f, 0.92f};
constexpr Rgba kSymbol{0.96f, 0.97f, 0.98f, 1.0f};
constexpr Rgba kDim{0.96f, 0.97f, 0.98f, 0.45f};
constexpr float kStroke = 0.14f;

void buttonBase(Icon& icon) {
    icon.fill(circle({0.0f, 0.0f}, 0.95f), kGlass);
    icon.fill(ring({0.0f, 0.0f}, 0.89f, 0.085f), kRim);
}

Shape arrow(Point from, Point to, float head) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    const Point u{dx / length, dy / length};
    const Point n{-u.y * head * 0.75f, u.x * head * 0.75f};
    const Point base{to.x - u.x * head, to.y - u.y * head};
    return unite(segment(from, base, kStroke),
                 polygon({to, {base.x + n.x, base.y + n.y}, {base.x - n.x, base.y - n.y}}));
}

// The palm the held item sits in: a shallow tray.
Shape tray() {
    return unite(
        segment({-0.42f, -0.5f}, {0.42f, -0.5f}, kStroke),
        unite(segment({-0.42f, -0.5f}, {-0.5f, -0.3f}, kStroke), segment({0.42f, -0.5f}, {0.5f, -0.3f}, kStroke)));
}

void activate(Icon& icon) {
    buttonBase(icon);
    // A spark: the tool's pulse, two blades joined by a band.
    icon.fill(polygon({{0.2f, 0.66f}, {-0.3f, -0.04f}, {0.06f, -0.04f}}), kSymbol);
    icon.fill(polygon({{-0.3f, -0.04f}, {0.06f, -0.04f}, {0.3f, 0.06f}, {-0.06f, 0.06f}}), kSymbol);
    icon.fill(polygon({{-0.2f, -0.66f}, {0.3f, 0.06f}, {-0.06f, 0.06f}}), kSymbol);
}

void itemShow(Icon& icon) {
    buttonBase(icon);
    icon.fill(tray(), kSymbol);
    icon.fill(arrow({0.0f, -0.3f}, {0.0f, 0.58f}, 0.32f), kSymbol);
}

void itemHide(Icon& icon) {
    buttonBase(icon);
    icon.fill(tray(), kSymbol);
    icon.fill(arrow({0.0f, 0.58f}, {0.0f, -0.3f}, 0.32f), kSymbol);
}

void lighterBody(Icon& icon) {
    icon.fill(roundedBox({0.0f, -0.3f}, {0.24f, 0.3f}, 0.07f), kSymbol);
    // The wheel and the chimney over the body.
    icon.fill(circle({-0.1f, 0.08f}, 0.09f), kSymbol);
    icon.fill(
        subtract(roundedBox({0.09f, 0.1f}, {0.14f, 0.1f}, 0.03f), roundedBox({0.09f, 0.13f}, {0.07f, 0.09f}, 0.02f)),
        kSymbol);
}

Shape flame() {
    // A drop: a round foot and a pointed tip.
    return unite(circle({0.09f, 0.36f}, 0.13f), polygon({{-0.03f, 0.39f}, {0.21f, 0.39f}, {0.12f, 0.76f}}));
}

void lighterOff(Icon& icon) {
    buttonBase(icon);
    lighterBody(icon);
    icon.fill([outline = flame()](Point p) { return std::abs(outline(p)) - 0.025f; }, kDim);
}

void lighterOn(Icon& icon) {
    buttonBase(icon);
    // A warm glow behind the flame, as the lit lighter shows in the hand.
    icon.fill(circle({0.09f, 0.45f}, 0.42f), [](Point p) {
        const float d = std::hypot(p.x - 0.09f, p.y - 0.45f) / 0.42f;
        return Rgba{1.0f, 0.62f, 0.25f, 0.45f * (1.0f - d) * (1.0f - d)};
    });
    lighterBody(icon);
    icon.fill(flame(), [](Point p) {
        const float t = std::clamp((p.y - 0.24f) / 0.52f, 0.0f, 1.0f);
        return Rgba{1.0f, 0.55f + 0.4f * (1.0f - t), 0.12f + 0.5f * (1.0f - t), 1.0f};
    });
}

void store(Icon& icon) {
    buttonBase(icon);
    // Into the bag: a satchel with a plus, unlike the palm's arrow of the hide button.
    icon.fill(roundedBox({0.0f, -0.22f}, {0.48f, 0.34f}, 0.1f), kSymbol);
    icon.fill(subtract(ring({0.0f, 0.14f}, 0.2f, 0.1f), roundedBox({0.0f, -0.1f}, {0.4f, 0.24f}, 0.0f)), kSymbol);
    icon.fill(unite(segment({-0.19f, -0.22f}, {0.19f, -0.22f}, 0.12f), segment({0.0f, -0.41f}, {0.0f, -0.03f}, 0.12f)),
              Rgba{0.1f, 0.11f, 0.12f, 1.0f});
}

void chevron(Icon& icon, float side) {
    buttonBase(icon);
    icon.fill(unite(segment({0.18f * side, 0.42f}, {-0.2f * side, 0.0f}, 0.17f),
                    segment({-0.2f * side, 0.0f}, {0.18f * side, -0.42f}, 0.17f)),
              kSymbol);
}

void changeLeft(Icon& icon) { chevron(icon, 1.0f); }
void changeRight(Icon& icon) { chevron(icon, -1.0f); }

void useButtonBase(Icon& icon) {
    icon.fill(circle({0.0f, 0.0f}, 0.96f), Rgba{0.05f, 0.06f, 0.07f, 0.62f});
    icon.fill(ring({0.0f, 0.0f}, 0.9f, 0.07f), kRim);
    icon.fill(ring({0.0f, 0.0f}, 0.78f, 0.025f), Rgba{0.88f, 0.9f, 0.93f, 0.35f});
}

void joystickRing(Icon& icon) {
    icon.fill(circle({0.0f, 0.0f}, 0.97f), [](Point p) {
        const float d = std::hypot(p.x, p.y);
        return Rgba{1.0f, 1.0f, 1.0f, 0.12f + 0.18f * d * d};
    });
    icon.fill(ring({0.0f, 0.0f}, 0.93f, 0.06f), Rgba{1.0f, 1.0f, 1.0f, 0.95f});
    // Four notches: the way each side walks.
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.5707964f;
        const Point tip{0.8f * std::cos(a), 0.8f * std::sin(a)};
        const Point n{-std::sin(a), std::cos(a)};
        const Point back{0.68f * std::cos(a), 0.68f * std::sin(a)};
        icon.fill(
            polygon({tip, {back.x + n.x * 0.09f, back.y + n.y * 0.09f}, {back.x - n.x * 0.09f, back.y - n.y * 0.09f}}),
            Rgba{1.0f, 1.0f, 1.0f, 0.85f});
    }
}

void joystickKnob(Icon& icon) {
    icon.fill(circle({0.0f, 0.0f}, 0.96f), [](Point p) {
        // Lit from above: a domed thumb rest.
        const float shade = 0.72f + 0.22f * std::clamp(p.y * 0.6f - p.x * 0.2f + 0.4f, 0.0f, 1.0f);
        return Rgba{shade, shade, shade, 1.0f};
    });
    icon.fill(ring({0.0f, 0.0f}, 0.9f, 0.07f), Rgba{0.3f, 0.32f, 0.35f, 0.8f});
    icon.fill(ring({0.0f, 0.0f}, 0.45f, 0.05f), Rgba{0.3f, 0.32f, 0.35f, 0.35f});
}

// Item icons: a white silhouette on the glass disc, one per kind.
void itemMinimap(Icon& icon) {
    buttonBase(icon);
    icon.fill(subtract(roundedBox({0.0f, 0.0f}, {0.5f, 0.42f}, 0.08f), roundedBox({0.0f, 0.0f}, {0.38f, 0.3f}, 0.03f)),
              kSymbol);
    icon.fill(
        unite(segment({-0.26f, -0.16f}, {-0.26f, 0.14f}, 0.08f),
              unite(segment({-0.26f, 0.14f}, {0.16f, 0.14f}, 0.08f), segment({0.16f, 0.14f}, {0.16f, -0.08f}, 0.08f))),
        kSymbol);
    icon.fill(circle({0.16f, -0.12f}, 0.09f), kSymbol);
}

void itemDetector(Icon& icon) {
    buttonBase(icon);
    icon.fill(roundedBox({0.0f, -0.2f}, {0.34f, 0.3f}, 0.07f), kSymbol);
    icon.fill(segment({0.2f, 0.1f}, {0.36f, 0.62f}, 0.08f), kSymbol);
    icon.fill(circle({0.36f, 0.62f}, 0.08f), kSymbol);
    icon.fill(circle({0.0f, -0.18f}, 0.16f), kGlass);
    icon.fill(segment({0.0f, -0.18f}, {0.1f, -0.06f}, 0.05f), kSymbol);
}

void itemLightMeter(Icon& icon) {
    buttonBase(icon);
    icon.fill(circle({0.0f, 0.05f}, 0.22f), kSymbol);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.7853982f;
        icon.fill(segment({0.34f * std::cos(a), 0.05f + 0.34f * std::sin(a)},
                          {0.52f * std::cos(a), 0.05f + 0.52f * std::sin(a)}, 0.09f),
                  kSymbol);
    }
}

void itemDoorActivator(Icon& icon) {
    buttonBase(icon);
    // A door frame with a bar across it.
    icon.fill(
        subtract(roundedBox({0.0f, -0.05f}, {0.3f, 0.5f}, 0.04f), roundedBox({0.0f, -0.13f}, {0.18f, 0.42f}, 0.02f)),
        kSymbol);
    icon.fill(segment({-0.5f, -0.05f}, {0.5f, -0.05f}, kStroke), kSymbol);
}

void itemFuse(Icon& icon) {
    buttonBase(icon);
    icon.fill(roundedBox({0.0f, 0.0f}, {0.16f, 0.36f}, 0.06f), kSymbol);
    icon.fill(roundedBox({0.0f, 0.44f}, {0.22f, 0.08f}, 0.03f), kSymbol);
    icon.fill(roundedBox({0.0f, -0.44f}, {0.22f, 0.08f}, 0.03f), kSymbol);
    icon.fill(segment({-0.07f, 0.16f}, {0.07f, -0.16f}, 0.05f), kGlass);
}

void itemOther(Icon& icon) {
    buttonBase(icon);
    icon.fill(subtract(roundedBox({0.0f, 0.0f}, {0.4f, 0.4f}, 0.06f), roundedBox({0.0f, 0.0f}, {0.28f, 0.28f}, 0.03f)),
              kSymbol);
    icon.fill(segment({-0.4f, 0.12f}, {0.4f, 0.12f}, 0.08f), kSymbol);
}

} // namespace

std::vector<Picture> allPictures() {
    return {
        {"activate", 256, activate},
        {"item_show", 256, itemShow},
        {"item_hide", 256, itemHide},
        {"lighter_off", 256, lighterOff},
        {"lighter_on", 256, lighterOn},
        {"store", 256, store},
        {"change_left", 256, changeLeft},
        {"change_right", 256, changeRight},
        {"use", 320, useButtonBase},
        {"joystick_ring", 384, joystickRing},
        {"joystick_knob", 192, joystickKnob},
        {"item_minimap", 128, itemMinimap},
        {"item_detector", 128, itemDetector},
        {"item_light_meter", 128, itemLightMeter},
        {"item_door_activator", 128, itemDoorActivator},
        {"item_fuse", 128, itemFuse},
        {"item_other", 128, itemOther},
    };
}

} // namespace touchart
