// Writes the facility's room templates, their catalogues, kit meshes and
// materials under an asset folder: roomgen <asset folder>. Every template is
// checked first; a bad one fails the run (and so the build) with its name.
#include "Biome.h"
#include "DoorKit.h"
#include "MeshFiles.h"
#include "RoomBuilder.h"
#include "ToolKit.h"
#include "Validation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using roomgen::Json;

// Writes one file below the root, making its folders first, and returns false after naming the
// file on stderr. The error code from create_directories is not read: if the folder is missing,
// the stream fails to open and the test after the output catches that.
bool writeJson(const std::filesystem::path& root, const std::string& path, const Json& content) {
    const std::filesystem::path file = root / path;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Binary mode keeps the line ends as a bare '\n' on every platform, and trunc drops the
    // content of an earlier run.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content.dump(1) << '\n';
    if (!out) {
        std::fprintf(stderr, "roomgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// Keeps the model, which the checks and the catalogue read, beside the prefab that is written to
// the model's path.
struct Built {
    roomgen::RoomModel model;
    Json prefab;
};

// The paths keep the order in which the rooms were built. Both counts of 5 have to agree with the
// loops in main and with the 0..4 ranges that checkRoom accepts.
Json catalogue(const std::string& name, const std::vector<Built>& rooms) {
    Json paths = Json::array();
    for (const Built& b : rooms) paths.push_back(b.model.path);
    return Json{
        {"name", name},
        {"components", Json::array({Json{{"type", "RoomsLIb"},
                                         {"fields", Json{{"typesCount", 5}, {"biomsCount", 5}, {"rooms", paths}}}}})}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: roomgen <asset folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // One collection takes the door and tool meshes and is passed to each room builder, so it can
    // be written only after the last room is built.
    roomgen::MeshFiles meshes;
    roomgen::addDoorMeshes(meshes);
    roomgen::addToolMeshes(meshes);
    std::vector<Built> rooms;
    std::vector<Built> gates;
    std::vector<Built> elevators;
    for (const roomgen::Biome& biome : roomgen::biomes()) {
        for (int type = 0; type < 5; ++type) {
            for (int variant = 0; variant < 2; ++variant) {
                roomgen::RoomBuilder b(biome, roomgen::RoomKind::Ordinary, type, variant, meshes);
                // Building has its own statement because a braced list is evaluated left to right:
                // with build() inside the push_back, model() would be read before it had run.
                Json prefab = b.build().toJson();
                rooms.push_back({b.model(), std::move(prefab)});
            }
            roomgen::RoomBuilder lift(biome, roomgen::RoomKind::Elevator, type, 0, meshes);
            Json liftPrefab = lift.build().toJson();
            elevators.push_back({lift.model(), std::move(liftPrefab)});
        }
        // Gate rooms start at type 3 because checkRoom refuses any other type below it. Each biome
        // gives 10 ordinary rooms, 5 elevator rooms and 4 gate rooms.
        for (int type = 3; type < 5; ++type) {
            for (int variant = 0; variant < 2; ++variant) {
                roomgen::RoomBuilder b(biome, roomgen::RoomKind::Gate, type, variant, meshes);
                Json prefab = b.build().toJson();
                gates.push_back({b.model(), std::move(prefab)});
            }
        }
    }

    std::vector<std::string> problems;
    auto models = [](const std::vector<Built>& list) {
        std::vector<roomgen::RoomModel> m;
        for (const Built& b : list) m.push_back(b.model);
        return m;
    };
    for (const auto* list : {&rooms, &gates, &elevators})
        for (const Built& b : *list)
            for (std::string& p : roomgen::checkRoom(b.model)) problems.push_back(std::move(p));
    for (std::string& p : roomgen::checkCatalogue("rooms", models(rooms), {0, 1, 2, 3, 4}, 5)) problems.push_back(p);
    for (std::string& p : roomgen::checkCatalogue("gate rooms", models(gates), {3, 4}, 5)) problems.push_back(p);
    for (std::string& p : roomgen::checkCatalogue("elevator rooms", models(elevators), {0, 1, 2, 3, 4}, 5))
        problems.push_back(p);
    // All problems are printed before the run ends, and no file has been written by this point, so
    // a failed check leaves the asset folder as it was.
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "roomgen: %s\n", p.c_str());
        return 1;
    }

    bool ok = true;
    // The write stands before `&& ok` on purpose: the other way round, the first failure would
    // short-circuit and skip all later files, along with their error messages.
    for (const roomgen::MaterialFile& m : roomgen::materialFiles()) ok = writeJson(out, m.path, m.content) && ok;
    for (const auto& [path, mesh] : meshes.files()) ok = writeJson(out, path, mesh) && ok;
    size_t fusePoints = 0;
    for (const auto* list : {&rooms, &gates, &elevators}) {
        for (const Built& b : *list) {
            ok = writeJson(out, b.model.path, b.prefab) && ok;
            // Counts the storage ids equal to kFuseId, for the summary line only.
            for (const roomgen::StorageRecord& s : b.model.storages)
                for (int id : s.ids) fusePoints += id == roomgen::kFuseId ? 1u : 0u;
        }
    }
    ok = writeJson(out, "prefabs/rooms/catalogue_rooms.json", catalogue("RoomsLib", rooms)) && ok;
    ok = writeJson(out, "prefabs/rooms/catalogue_gates.json", catalogue("GateRoomsLib", gates)) && ok;
    ok = writeJson(out, "prefabs/rooms/catalogue_elevators.json", catalogue("ElevatorsLib", elevators)) && ok;
    if (!ok) return 1;
    std::printf(
        "roomgen: %zu rooms, %zu gate rooms, %zu elevator rooms, %zu mesh and collider files, %zu fuse places\n",
        rooms.size(), gates.size(), elevators.size(), meshes.files().size(), fusePoints);
    return 0;
}
