#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Aabb.h"
#include "platform/render/LiveList.h"

#include <memory>
#include <string>
#include <vector>

namespace deeper {

class Mesh;
class Scene;

// Text drawn in the world (the light meter's numbers), in the object's local xy
// plane, read from a camera looking along +z. Unlit: it shows in the dark.
// Glyphs come from the shared font atlas; the mesh is rebuilt when the text or
// layout changes.
class TextMesh final : public Behaviour {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Alignment { Left, Center, Right };

    TextMesh() = default;
    ~TextMesh() override;
    const char* typeName() const override { return "TextMesh"; }
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    std::string text; // UTF-8, "\n" breaks lines
    Color color{1.0f};
    float characterSize = 0.1f; // world height of one line
    float lineSpacing = 1.0f;
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;

    // The glyph quads for the current text (local units); rebuilt when needed.
    const std::shared_ptr<Mesh>& mesh();
    Aabb bounds();

    static std::vector<TextMesh*> liveIn(const Scene& scene);

private:
    friend class LiveList<TextMesh>;
    void rebuild();

    std::shared_ptr<Mesh> mesh_;
    std::string builtText_;
    float builtSize_ = -1.0f;
    float builtSpacing_ = -1.0f;
    Anchor builtAnchor_ = Anchor::MiddleCenter;
    Alignment builtAlignment_ = Alignment::Center;
    static inline LiveList<TextMesh> live_;
    int liveSlot_ = -1;
};

} // namespace deeper
