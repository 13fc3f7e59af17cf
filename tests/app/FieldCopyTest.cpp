// Every registered type is copied by Instantiate through its one visitFields
// declaration: each declared field set to something other than its default must
// arrive in the copy, references into the copied tree pointing at the copy's parts.
#include "app/Registration.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/Asset.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/Layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace deeper {
namespace {

// Labels the objects and components of one tree by their place in it, so that a
// reference in the original and one in its copy compare equal when they point at
// the same part of their own tree.
using Labels = std::map<const Handled*, std::string>;

void labelTree(const SceneObject& object, const std::string& path, Labels& labels) {
    labels[&object] = path;
    for (size_t i = 0; i < object.components().size(); ++i) {
        labels[object.components()[i].get()] = path + "#" + std::to_string(i);
    }
    labels[&object.transform()] = path + "#transform";
    int child = 0;
    for (const Transform* t : object.transform().children()) {
        labelTree(t->object(), path + "/" + std::to_string(child++), labels);
    }
}

// Sets every field to a value its default is not: flags flipped, numbers moved,
// texts lengthened, lists grown by two, references and assets bound.
class Scrambler final : public FieldVisitor {
public:
    Scrambler(SceneObject& inside, SceneObject& outside) : inside_(inside), outside_(outside) {}
    void visit(const char*, bool& value) override { value = !value; }
    void visit(const char*, int32_t& value) override { value += 3 + step(); }
    void visit(const char*, float& value) override { value += 1.25f + static_cast<float>(step()); }
    void visit(const char*, std::string& value) override { value += "~" + std::to_string(step()); }
    void visit(const char*, Vec2& value) override { value += Vec2{0.5f, static_cast<float>(step())}; }
    void visit(const char*, Vec3& value) override { value += Vec3{0.5f, 1.0f, static_cast<float>(step())}; }
    void visit(const char*, Vec4& value) override { value += Vec4{0.25f, 0.5f, 0.75f, static_cast<float>(step())}; }
    void visit(const char*, Quat& value) override {
        value = glm::normalize(value * Quat{0.9f, 0.1f * static_cast<float>(1 + step()), 0.2f, 0.3f});
    }
    void visitRef(const char*, RefBase& ref, const RefType& type) override {
        // Alternate between a part of the copied tree and one outside it.
        SceneObject& owner = step() % 2 == 0 ? inside_ : outside_;
        if (type.accepts(&owner)) {
            ref.setHandled(&owner);
            return;
        }
        if (type.accepts(&owner.transform())) {
            ref.setHandled(&owner.transform());
            return;
        }
        for (const auto& component : owner.components()) {
            if (type.accepts(component.get())) {
                ref.setHandled(component.get());
                return;
            }
        }
    }
    void visitAsset(const char*, AssetRefBase& asset) override {
        asset.setShared(std::make_shared<Asset>(), "scrambled/" + std::to_string(step()));
    }
    void visitArray(const char*, ArrayField& array) override {
        array.resize(array.size() + 2);
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

private:
    int step() { return counter_++; }
    SceneObject& inside_;
    SceneObject& outside_;
    int counter_ = 0;
};

// Writes what a copy carries, one line per field. It answers as the copying visitor
// does, so state a behaviour builds at run time is left out as it is from copies.
class Dumper final : public FieldVisitor {
public:
    explicit Dumper(const Labels& labels) : labels_(labels) {}
    bool copying() const override { return true; }
    void visit(const char* name, bool& value) override { line(name) << value; }
    void visit(const char* name, int32_t& value) override { line(name) << value; }
    void visit(const char* name, float& value) override { line(name) << value; }
    void visit(const char* name, std::string& value) override { line(name) << '"' << value << '"'; }
    void visit(const char* name, Vec2& value) override { line(name) << value.x << ',' << value.y; }
    void visit(const char* name, Vec3& value) override { line(name) << value.x << ',' << value.y << ',' << value.z; }
    void visit(const char* name, Vec4& value) override {
        line(name) << value.x << ',' << value.y << ',' << value.z << ',' << value.w;
    }
    void visit(const char* name, Quat& value) override {
        line(name) << value.w << ',' << value.x << ',' << value.y << ',' << value.z;
    }
    void visitRef(const char* name, RefBase& ref, const RefType&) override {
        const Handled* target = ref.getHandled();
        auto it = labels_.find(target);
        line(name) << (target == nullptr     ? std::string("none")
                       : it != labels_.end() ? "tree:" + it->second
                                             : "outside:" + std::to_string(ref.index()));
    }
    void visitAsset(const char* name, AssetRefBase& asset) override {
        line(name) << asset.path() << '@' << asset.sharedAsset().get();
    }
    void visitArray(const char* name, ArrayField& array) override {
        line(name) << "[" << array.size() << "]";
        prefix_.push_back(std::string(name) + ".");
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
        prefix_.pop_back();
    }
    void visitRecord(const char* name, RecordField& record) override {
        prefix_.push_back(std::string(name) + ".");
        record.visitFields(*this);
        prefix_.pop_back();
    }
    std::vector<std::string> finish() {
        flush();
        return lines_;
    }

private:
    std::ostringstream& line(const char* name) {
        flush();
        for (const auto& p : prefix_) out_ << p;
        out_ << name << '=';
        pending_ = true;
        return out_;
    }
    void flush() {
        if (pending_) lines_.push_back(out_.str());
        out_.str({});
        pending_ = false;
    }

    const Labels& labels_;
    std::vector<std::string> prefix_;
    std::vector<std::string> lines_;
    std::ostringstream out_;
    bool pending_ = false;
};

std::vector<std::string> dump(Component& component, const Labels& labels) {
    Dumper dumper(labels);
    component.visitFields(dumper);
    std::vector<std::string> lines = dumper.finish();
    if (Behaviour* behaviour = component.asBehaviour()) {
        lines.push_back(std::string("enabled=") + (behaviour->enabled() ? "1" : "0"));
    }
    return lines;
}

class FieldCopyTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FieldCopyTest, InstantiateCopiesEveryDeclaredField) {
    const ComponentType* type = ComponentRegistry::find(GetParam());
    ASSERT_NE(type, nullptr);

    // Everything lives under an inactive holder, so no hook runs on the original or
    // the copy and the scrambled values are only ever compared.
    Scene scene;
    SceneObject& holder = scene.create("Holder");
    holder.setActive(false);
    SceneObject& original = scene.create("Original", &holder);
    SceneObject& part = scene.create("Part", &original);
    SceneObject& outside = scene.create("Outside", &holder);
    // One of every registered type beside the tested one, for component references.
    for (const std::string& name : ComponentRegistry::names()) {
        const ComponentType* other = ComponentRegistry::find(name);
        part.addComponent(other->create());
        outside.addComponent(other->create());
    }

    Component& tested = original.addComponent(type->create());
    Labels none;
    const std::vector<std::string> defaults = dump(tested, none);
    Scrambler scrambler(part, outside);
    tested.visitFields(scrambler);
    if (Behaviour* behaviour = tested.asBehaviour()) behaviour->setEnabledBeforeAttach(!behaviour->enabled());

    // The part's components are scrambled too: a copy writes them one after
    // another, and each must get its own values and no neighbour's.
    for (const auto& component : part.components()) {
        Scrambler partScrambler(part, outside);
        component->visitFields(partScrambler);
    }

    Labels originalLabels;
    labelTree(original, "", originalLabels);
    const std::vector<std::string> expected = dump(tested, originalLabels);
    ASSERT_NE(expected, defaults) << GetParam() << ": the scrambled component reads as a fresh one";
    std::vector<std::vector<std::string>> expectedParts;
    for (const auto& component : part.components()) expectedParts.push_back(dump(*component, originalLabels));

    // Made from the tree itself, and twice from a plan of it, whose one tape holds
    // the tested component after one of every other type.
    for (const bool planned : {false, true}) {
        SCOPED_TRACE(planned ? "from a plan" : "from the tree");
        std::optional<CopyPlanScope> plans;
        if (planned) plans.emplace();
        for (int copies = planned ? 2 : 1; copies > 0; --copies) {
            SceneObject& copy = Instantiate(original, scene, &holder.transform());
            Labels copyLabels;
            labelTree(copy, "", copyLabels);
            Component* copied = nullptr;
            for (const auto& component : copy.components()) {
                if (std::string(component->typeName()) == tested.typeName()) copied = component.get();
            }
            ASSERT_NE(copied, nullptr);
            EXPECT_EQ(dump(*copied, copyLabels), expected) << GetParam();
            const SceneObject& partCopy = copy.transform().child(0).object();
            ASSERT_EQ(partCopy.components().size(), expectedParts.size());
            for (size_t i = 0; i < expectedParts.size(); ++i) {
                EXPECT_EQ(dump(*partCopy.components()[i], copyLabels), expectedParts[i])
                    << partCopy.components()[i]->typeName() << " beside " << GetParam();
            }
        }
    }
}

// Every declared field of every component of a tree, each line named by the
// component's place, with its object's name, tag, layer, flag and pose.
std::vector<std::string> dumpTree(const SceneObject& root) {
    Labels labels;
    labelTree(root, "", labels);
    std::vector<std::string> lines;
    for (const auto& [handled, label] : labels) {
        const auto* component = dynamic_cast<const Component*>(handled);
        if (component && !component->isTransform()) {
            for (const std::string& line : dump(const_cast<Component&>(*component), labels)) {
                lines.push_back(label + " " + component->typeName() + "." + line);
            }
        } else if (const auto* object = dynamic_cast<const SceneObject*>(handled)) {
            const Transform& t = object->transform();
            std::ostringstream out;
            out << label << " object " << object->name << " tag=" << object->tag << " layer=" << object->layer
                << " active=" << object->activeSelf() << " pos=" << t.localPosition().x << ',' << t.localPosition().y
                << ',' << t.localPosition().z << " rot=" << t.localRotation().w << ',' << t.localRotation().x << ','
                << t.localRotation().y << ',' << t.localRotation().z;
            lines.push_back(out.str());
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The first line where two dumps part, or "" when they agree.
std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "(nothing)";
        const std::string b = i < want.size() ? want[i] : "(nothing)";
        if (a != b) return "copy has " + a + ", field by field " + b;
    }
    return "";
}

// Every prefab a tree names through an asset field, and the prefabs they name.
class PrefabCollector final : public ReferenceVisitor {
public:
    void visitRef(const char*, RefBase& ref, const RefType&) override {
        // The templates a scene holds itself: the door, the player, the monsters.
        auto* object = dynamic_cast<SceneObject*>(ref.getHandled());
        if (object && !object->activeInHierarchy() && !object->parent()) sceneTemplates.insert(object);
    }
    void visitAsset(const char*, AssetRefBase& asset) override {
        auto prefab = std::dynamic_pointer_cast<Prefab>(asset.sharedAsset());
        if (prefab && prefabs.insert(prefab).second) walk(prefab->root());
    }
    void visitArray(const char*, ArrayField& array) override {
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

    void walk(const SceneObject& object) {
        for (const auto& component : object.components()) component->visitFields(*this);
        for (const Transform* child : object.transform().children()) walk(child->object());
    }

    std::set<std::shared_ptr<Prefab>> prefabs;
    std::set<SceneObject*> sceneTemplates;
};

// A level copies its rooms and items from prototypes (a fresh component given
// the template's fields once, copied memberwise). Each such copy must carry what
// a copy given the fields one by one carries, and share nothing it declares with
// the next copy of the same prototype.
TEST(PrototypeCopyTest, TheFacilityTemplatesCopyAsFieldByField) {
    registerAllTypes();
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    Layers::useForDataFiles();
    const std::unique_ptr<Scene> level = loadSceneFile("scenes/level.json");
    PrefabCollector collector;
    for (const SceneObject* root : level->roots()) collector.walk(*root);
    std::vector<const SceneObject*> templates(collector.sceneTemplates.begin(), collector.sceneTemplates.end());
    for (const auto& prefab : collector.prefabs) templates.push_back(&prefab->root());
    ASSERT_GT(collector.prefabs.size(), 50u) << "the rooms and the items";

    Scene scene;
    SceneObject& holder = scene.create("Holder");
    holder.setActive(false);
    SceneObject& outside = scene.create("Outside", &holder);
    std::set<std::string> prototyped;
    for (const SceneObject* original : templates) {
        SCOPED_TRACE(original->name);
        const std::vector<std::string> fieldByField = dumpTree(Instantiate(*original, scene, &holder.transform()));
        CopyPlanScope plans;
        SceneObject& first = Instantiate(*original, scene, &holder.transform());
        SceneObject& second = Instantiate(*original, scene, &holder.transform());
        EXPECT_EQ(firstDifference(dumpTree(first), fieldByField), "");
        Labels labels;
        labelTree(first, "", labels);
        for (const auto& [handled, label] : labels) {
            auto* component = dynamic_cast<Component*>(const_cast<Handled*>(handled));
            if (!component || component->isTransform()) continue;
            if (component->componentType && component->componentType->clone) prototyped.insert(component->typeName());
            Scrambler scrambler(first, outside);
            component->visitFields(scrambler);
            if (Behaviour* behaviour = component->asBehaviour())
                behaviour->setEnabledBeforeAttach(!behaviour->enabled());
        }
        EXPECT_EQ(firstDifference(dumpTree(second), fieldByField), "")
            << "a copy shares what it declares with the first";
    }
    // The level's many components are made from prototypes.
    for (const char* type : {"MeshRenderer", "BoxCollider", "AudioSource", "PhysicsBody", "throwable",
                             "storageItemsGenerator", "StandartDoorScr", "Light", "LightScr"}) {
        EXPECT_EQ(prototyped.count(type), 1u) << type;
    }
}

std::vector<std::string> registeredNames() {
    registerAllTypes();
    return ComponentRegistry::names();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredType, FieldCopyTest, ::testing::ValuesIn(registeredNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

} // namespace
} // namespace deeper
