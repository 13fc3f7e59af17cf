/*
 * Shared ground for interface tests: a scene with one canvas, helpers to place elements on it and
 * to play pointers, and two components that record what happens to them. Pointer helpers pass
 * through send() into one EventSystem, which keeps its state between calls, so a press can be
 * followed by moves and a release. PointerRecorder writes what it receives to a journal that the
 * test owns, while OperationTarget counts calls made by name. Nothing advances time by itself: a
 * test calls frame() for that.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deeper::testing {

using namespace deeper::ui;

// Writes every pointer event it takes into a journal as "event:object:pointer".
class PointerRecorder : public Behaviour,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    // The journal is borrowed and must outlive the component. With a null journal events are taken
    // but not written down.
    explicit PointerRecorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    const char* typeName() const override { return "PointerRecorder"; }

    void onPointerEnter(PointerEventData& e) override { note("enter", e); }
    void onPointerExit(PointerEventData& e) override { note("exit", e); }
    void onPointerDown(PointerEventData& e) override {
        note("down", e);
        // A copy taken at the press, so later events don't change it. It holds plain pointers,
        // good for as long as those objects exist.
        lastHovered = e.hovered;
    }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onDrag(PointerEventData& e) override { note("drag", e); }
    void onEndDrag(PointerEventData& e) override { note("end", e); }

    std::vector<SceneObject*> lastHovered;

private:
    void note(const char* event, const PointerEventData& e) {
        // For example, pointer 5 pressed on an object named "Back" gives "down:Back:5".
        if (journal_) journal_->push_back(std::string(event) + ":" + object().name + ":" + std::to_string(e.pointerId));
    }
    std::vector<std::string>* journal_;
};

// Operations for buttons and other controls to call, counted.
class OperationTarget : public Behaviour {
public:
    const char* typeName() const override { return "OperationTarget"; }
    // Offers each operation under the name that data and controls use to call it. The callbacks
    // capture this component, so they must not be called after it is gone.
    void visitOperations(OperationVisitor& v) override {
        v.operation("Ping", [this] { ++pings; });
        v.operationInt("SetInt", [this](int x) { ints.push_back(x); });
        v.operationFloat("SetFloat", [this](float x) { floats.push_back(x); });
        v.operationBool("SetBool", [this](bool x) { bools.push_back(x); });
        // Throws on purpose, to try out how a caller copes with an operation that fails.
        v.operation("Fail", [] { throw GameError("operation failed on purpose"); });
    }
    int pings = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
};

// A scene with one canvas whose units are screen pixels (the reference
// resolution is the screen), so element rectangles read as pixels.
class UiFixture : public ::testing::Test {
protected:
    // A derived fixture that wants another size must change the screen before calling this,
    // because it is read here for both the canvas size and the reference resolution.
    void SetUp() override {
        Time::reset();
        Canvas::setScreenSize(screen);
        Scene::setActive(&scene);
        canvasObject = &scene.create("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        canvas->referenceResolution = screen;
    }
    void TearDown() override { Scene::setActive(nullptr); }

    // An element placed by its lower-left and upper-right corners in canvas units.
    SceneObject& element(const std::string& name, Vec2 min, Vec2 max, SceneObject* parent = nullptr) {
        SceneObject& o = scene.create(name, parent ? parent : canvasObject);
        auto& rt = o.addComponent<RectTransform>();
        // The corners are given in canvas units even for nested elements, so the parent's corner
        // is subtracted. A child at (95, 95) in a parent at (40, 40) gets the offset (55, 55). The
        // parent therefore has to be in place before its children are added.
        const Rect p = RectTransform::rectOf(*o.parent());
        rt.setAnchors(Vec2(0.0f), Vec2(0.0f));
        rt.setOffsets(min - p.min, max - p.min);
        return o;
    }
    // An element with an image that pointers hit.
    SceneObject& box(const std::string& name, Vec2 min, Vec2 max, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, min, max, parent);
        o.addComponent<Image>();
        return o;
    }

    PointerRecorder& recorder(SceneObject& o, std::vector<std::string>& journal) {
        // The cast is sound because the component added is exactly this type. The test's journal
        // has to live as long as the object.
        return static_cast<PointerRecorder&>(o.addComponent(std::make_unique<PointerRecorder>(&journal)));
    }

    void send(PointerInput::Kind kind, int id, Vec2 at, bool touch = true) {
        events.process(scene, PointerInput{kind, id, at, touch, Vec2(0.0f)});
    }
    // Touch is the default; pass false to act as a mouse.
    void down(int id, Vec2 at, bool touch = true) { send(PointerInput::Kind::Down, id, at, touch); }
    void move(int id, Vec2 at, bool touch = true) { send(PointerInput::Kind::Move, id, at, touch); }
    void up(int id, Vec2 at, bool touch = true) { send(PointerInput::Kind::Up, id, at, touch); }
    void tap(int id, Vec2 at) {
        down(id, at);
        up(id, at);
    }
    // Starts run before updates, so components waiting to start do so ahead of this frame's
    // updates. The default step is a sixtieth of a second.
    void frame(float dt = 1.0f / 60.0f) {
        Time::beginFrame(dt);
        scene.runStarts();
        scene.runUpdates();
    }

    Vec2 screen{800.0f, 600.0f};
    Scene scene;
    EventSystem events;
    // This pointer and the next refer to objects made in the scene above; they are set by SetUp()
    // and not owned here.
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace deeper::testing
