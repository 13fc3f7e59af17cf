// Instantiating a 30-object prefab 1,000 times: about what a 30 × 30 level asks
// of one frame when it places its rooms.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace deeper {
namespace {

// A room part with a few fields and references, like the room kit's pieces.
class Part : public Behaviour {
public:
    const char* typeName() const override { return "BenchPart"; }
    void visitFields(FieldVisitor& v) override {
        field(v, "weight", weight);
        field(v, "label", label);
        field(v, "anchor", anchor);
        field(v, "peers", peers);
    }
    float weight = 1.0f;
    std::string label = "part";
    Ref<SceneObject> anchor;
    std::vector<Ref<SceneObject>> peers;
};

std::shared_ptr<Prefab> makeRoomPrefab() {
    // The name here matches what typeName() returns, so change the two together.
    ComponentRegistry::registerType<Part>("BenchPart");
    auto prefab = std::make_shared<Prefab>();
    Scene& holder = prefab->holderScene();
    SceneObject& root = holder.create("Room", &prefab->holder());
    // The root's own part keeps an empty anchor and no peers; only the leaves' parts hold
    // references.
    root.addComponent<Part>();
    std::vector<SceneObject*> all{&root};
    // 1 root + 5 groups + 24 leaves = 30 objects.
    for (int g = 0; g < 5; ++g) {
        SceneObject& group = holder.create("Group", &root);
        all.push_back(&group);
        // Groups 0 to 3 get 5 leaves and group 4 gets 4, so 4 x 5 + 4 = 24.
        for (int l = 0; l < (g < 4 ? 5 : 4); ++l) {
            SceneObject& leaf = holder.create("Leaf", &group);
            leaf.transform().setLocalPosition({static_cast<float>(l), 0.0f, static_cast<float>(g)});
            auto& part = leaf.addComponent<Part>();
            // Both references point at objects inside the prefab, the root and the leaf's own
            // group.
            part.anchor = Ref<SceneObject>(root);
            part.peers = {Ref<SceneObject>(group)};
            all.push_back(&leaf);
        }
    }
    return prefab;
}

void BM_Instantiate1000(benchmark::State& state) {
    // Built once before the loop, so neither registration nor building the prefab is timed.
    auto prefab = makeRoomPrefab();
    for (auto _ : state) {
        state.PauseTiming();
        // A new scene per iteration keeps the 30,000 objects of one pass from piling up under the
        // next.
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) Instantiate(*prefab, *scene);
        benchmark::DoNotOptimize(scene->objectCount());
        state.PauseTiming();
        // Tearing the scene down happens while the clock is stopped, so only the instantiating
        // counts.
        scene.reset();
        // The clock must run again before the iteration ends, as the next one begins by pausing
        // it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
