#pragma once

#include "Node.h"

#include <map>
#include <string>

namespace roomgen {

// Mesh and collider-box files the generator writes, by path under the asset
// folder. Kit files shared by many rooms are registered once.
class MeshFiles {
public:
    void put(const std::string& path, Json mesh) { files_[path] = std::move(mesh); }
    bool has(const std::string& path) const { return files_.count(path) != 0; }
    const std::map<std::string, Json>& files() const { return files_; }

private:
    std::map<std::string, Json> files_;
};

} // namespace roomgen
