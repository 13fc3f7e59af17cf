/*
 * Runs an AssetRef through copy, assignment, vector growth and move, and checks that asset, path
 * and the answer of pathIsItsAssets come through each. A table pairs two assets with different
 * paths, one asset registered in Assets and one not.
 */
#include "platform/data/Assets.h"
#include "platform/data/TextAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

// A reference keeps a path of its own apart from the asset; copies, assignments
// and moves must carry it, and a copy must not share it with its original.
TEST(AssetRefTest, CopiesAndMovesCarryTheirPath) {
    auto loaded = std::make_shared<TextAsset>();
    // Of the two assets only this one is registered, so only the case that pairs it with this same
    // path expects pathIsItsAssets to hold.
    Assets::put<TextAsset>("notes/loaded.txt", loaded);
    auto made = std::make_shared<TextAsset>();
    struct Case {
        const char* name;
        std::shared_ptr<TextAsset> asset;
        std::string path;
        std::string expectedPath;
        bool itsAssets;
    };
    const std::vector<Case> cases = {
        {"the asset's own path", loaded, "notes/loaded.txt", "notes/loaded.txt", true},
        {"a path of its own", made, "made/in/code", "made/in/code", false},
        {"another path than its asset's", loaded, "elsewhere.txt", "elsewhere.txt", false},
        {"no path", made, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetRef<TextAsset> original;
        original.setShared(c.asset, c.path);
        EXPECT_EQ(original.path(), c.expectedPath);
        EXPECT_EQ(original.pathIsItsAssets(), c.itsAssets);

        AssetRef<TextAsset> copied(original);
        AssetRef<TextAsset> assigned;
        // The target starts with an asset and path of its own, so the assignment has to replace
        // old state and not merely fill an empty reference.
        assigned.setShared(made, "to/be/replaced");
        assigned = original;
        std::vector<AssetRef<TextAsset>> grown(1, original);
        grown.resize(64); // moves the first entry
        for (const AssetRef<TextAsset>* ref : {&copied, &assigned, &grown[0]}) {
            EXPECT_EQ(ref->get(), c.asset.get());
            EXPECT_EQ(ref->path(), c.expectedPath);
            EXPECT_EQ(ref->pathIsItsAssets(), c.itsAssets);
        }
        original.reset();
        EXPECT_EQ(original.path(), "");
        EXPECT_EQ(copied.path(), c.expectedPath) << "a copy keeps its path when the original lets go";
        // This comes last because copied may not be relied on for its path once it is moved from.
        AssetRef<TextAsset> moved(std::move(copied));
        EXPECT_EQ(moved.path(), c.expectedPath);
    }
    // The registry is shared by the whole program, so the entry would otherwise remain for later
    // tests.
    Assets::clear();
}

} // namespace
} // namespace deeper
