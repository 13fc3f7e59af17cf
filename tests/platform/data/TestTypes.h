/*
 * Gives tests a component whose visitFields hands its members to a FieldVisitor by name, with
 * Socket nested in a list so that references and plain lists also turn up inside a struct.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/data/Assets.h"
#include "platform/data/TextAsset.h"

#include <string>
#include <vector>

namespace deeper::testing {

struct Socket {
    std::string label;
    Ref<SceneObject> plug;
    std::vector<int32_t> pins; // a plain list after a reference
    void visitFields(FieldVisitor& v) {
        field(v, "label", label);
        field(v, "plug", plug);
        field(v, "pins", pins);
    }
};

// A behaviour with a field of every kind, for loading and copying tests.
class Linker : public Behaviour {
public:
    const char* typeName() const override { return "Linker"; }
    void visitFields(FieldVisitor& v) override {
        field(v, "count", count);
        field(v, "speed", speed);
        field(v, "title", title);
        field(v, "offset", offset);
        field(v, "tint", tint);
        field(v, "flag", flag);
        field(v, "target", target);
        field(v, "peer", peer);
        field(v, "list", list);
        field(v, "sockets", sockets);
        field(v, "notes", notes);
    }
    void awake() override { ++awakeCalls; }

    int32_t count = 1;
    float speed = 2.5f;
    std::string title = "untitled";
    Vec3 offset{0.0f};
    Color tint{1.0f};
    bool flag = false;
    Ref<SceneObject> target;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> list;
    std::vector<Socket> sockets;
    AssetRef<TextAsset> notes;
    // Left out of visitFields, so a visitor never sees it: it counts the awake calls made on this
    // object alone.
    int awakeCalls = 0;
};

void registerTestTypes();

} // namespace deeper::testing
