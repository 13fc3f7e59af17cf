/*
 * Feeds broken prefab and scene JSON to the loaders and checks that each one is refused with a
 * DataError. For prefabs given as text, errorOf turns the exception into a string, which is
 * searched for the file, the path to the field or the reason. The field cases lean on the Linker
 * component and on asset lookup, so the fixture sets up both before each test. The last test
 * checks that a failed load has no effect on the active scene.
 */
#include "TestTypes.h"

#include "platform/core/Scene.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// The registry and the asset store are static, so each test starts by clearing the assets.
// Otherwise a prefab loaded by one test could be served to the next.
class DataErrors : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerTestTypes();
        Assets::clear();
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/tests/platform/data/files");
    }
};

// Gives the message of the DataError, or "no error" when the JSON is accepted, so a wrongly
// accepted case fails its search with readable text. Other exception types are not caught and fail
// the test by themselves.
std::string errorOf(const std::string& json) {
    try {
        Prefab::fromJson(json, "bad.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(DataErrors, MessagesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Expected texts are fragments. The first row pins the whole message from the file name on,
    // while many others pin just the end of the path and the reason, such as
    // fields.sockets[0].label for a struct inside a list.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "bad.json: root.components[0].type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Linker", "fields": {"cnt": 1}}]})", "unknown field \"cnt\""},
        {R"({"components": [{"type": "Linker", "fields": {"count": "seven"}}]})",
         "(Linker).fields.count: expected an integer"},
        {R"({"components": [{"type": "Linker", "fields": {"count": 1.5}}]})", "fields.count: expected an integer"},
        {R"({"components": [{"type": "Linker", "fields": {"offset": [1, 2]}}]})",
         "fields.offset: expected an array of 3"},
        {R"({"components": [{"type": "Linker", "fields": {"sockets": [{"label": 3}]}}]})",
         "fields.sockets[0].label: expected a string"},
        {R"({"components": [{"type": "Linker", "fields": {"target": {"ref": "Ghost"}}}]})",
         "fields.target: no object at \"Ghost\""},
        {R"({"components": [{"type": "Linker", "fields": {"peer": {"ref": "Kid"}}}], "children": [{"name": "Kid"}]})",
         "fields.peer: \"Kid\" has no component"},
        {R"({"components": [{"type": "Linker", "fields": {"notes": "missing.txt"}}]})",
         "fields.notes: missing.txt: no such asset file"},
        {R"({"components": [{"type": "Linker", "fields": {"notes": "../secret.txt"}}]})",
         "asset paths are relative to the data folder"},
        {R"({"components": [{"type": "Linker", "fields": {"notes": "/etc/passwd"}}]})",
         "asset paths are relative to the data folder"},
        {R"({"children": [{"prefab": "prefabs/none.json"}]})",
         "root.children[0].prefab: prefabs/none.json: no such asset file"},
        {R"({"layer": "Nowhere"})", "root.layer: unknown layer \"Nowhere\""},
        {R"({"colour": 1})", "root: unknown key \"colour\""},
        {R"({"name": "x", )", "bad.json: not valid JSON"},
    };
    for (const Case& c : cases) EXPECT_NE(errorOf(c.json).find(c.expected), std::string::npos) << errorOf(c.json);
}

TEST_F(DataErrors, APrefabThatContainsItselfIsRefused) {
    try {
        Assets::load<Prefab>("prefabs/self.json");
        // Reached only when the load succeeds, and FAIL then leaves the test.
        FAIL() << "expected a failure";
    } catch (const DataError& e) {
        // The wording matters here, since a missing self.json would raise a DataError too.
        EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
    }
}

// Children nested n deep, as a hostile or broken file would give them.
std::string nestedChildren(int depth) {
    // Depth 2 gives {"children": [{"children": [{}]}]}: the depth counts the levels below the
    // root, so the text holds depth + 1 objects.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST_F(DataErrors, NestingPastTheLimitIsRefusedNamingTheFile) {
    // One less than the limit, because the root is a level as well: 63 levels of children and the
    // root make the 64 allowed.
    EXPECT_EQ(errorOf(nestedChildren(ObjectBuilder::kMaxDepth - 1)), "no error") << "the limit itself is allowed";
    // Deep enough to have crashed the game before the limit.
    const struct {
        // Two limits are at work. At kMaxDepth the JSON nests 64 objects and 64 arrays around the
        // innermost object, 129 in all, which stays under the parser's 256, so the object limit
        // answers. At 20000 the parser's limit answers first.
        int depth;
        const char* expected;
    } cases[] = {
        {ObjectBuilder::kMaxDepth, "bad.json: root.children[0]"},
        {ObjectBuilder::kMaxDepth, "objects nest deeper than 64 levels"},
        {20000, "bad.json: arrays and objects nest deeper than 256 levels"},
    };
    for (const auto& c : cases)
        EXPECT_NE(errorOf(nestedChildren(c.depth)).find(c.expected), std::string::npos) << c.depth;
    // Scene files hold their objects in an array of their own and must refuse the same depth.
    EXPECT_THROW(loadSceneJson(R"({"objects": [)" + nestedChildren(20000) + "]}", "deep.json"), DataError);
}

TEST_F(DataErrors, AFailedSceneLoadLeavesTheActiveSceneAlone) {
    Scene current;
    Scene::setActive(&current);
    // The reference to Nobody cannot be resolved, so the load fails after the JSON itself has been
    // read. The new scene must not have been made active by then.
    EXPECT_THROW(loadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Linker",
        "fields": {"target": {"ref": "Nobody"}}}]}]})",
                               "broken.json"),
                 DataError);
    EXPECT_EQ(Scene::active(), &current);
}

} // namespace
} // namespace deeper
