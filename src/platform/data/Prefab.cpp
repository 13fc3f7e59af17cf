/*
 * Compiles prefab JSON into a template tree under an inactive holder object in a scene of the
 * prefab's own. Loading reads the text, refuses cycles and deep file nesting, then builds the
 * objects and binds their references. The accessors that allow changes drop the holder's copy
 * plans first, while the const root leaves them in place.
 */
#include "platform/data/Prefab.h"

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TextAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace deeper {
namespace {

// Files being compiled right now, to catch a prefab that contains itself.
std::vector<std::string>& compiling() {
    static std::vector<std::string> files;
    return files;
}

// Prefabs within prefabs, file by file; each file's objects nest at most
// ObjectBuilder::kMaxDepth deep on top.
constexpr size_t kMaxNestedFiles = 16;

} // namespace

Prefab::Prefab() : scene_(std::make_unique<Scene>("prefab")) {
    holder_ = &scene_->create("prefab holder");
    // An inactive holder keeps every template object asleep.
    holder_->setActive(false);
    keepCopyPlansUnder(*holder_);
}

// Runs while scene_ still owns the holder, since members are destroyed only after this body.
Prefab::~Prefab() { stopKeepingCopyPlansUnder(*holder_); }

SceneObject& Prefab::holder() {
    // Plans go at this call, not at the later change, so call again before changing a tree that
    // was copied since.
    dropCopyPlansUnder(*holder_);
    return *holder_;
}

Scene& Prefab::holderScene() {
    dropCopyPlansUnder(*holder_);
    return *scene_;
}

const SceneObject& Prefab::root() const {
    if (holder_->transform().childCount() == 0) throw DataError(path() + ": the prefab is empty");
    return holder_->transform().child(0).object();
}

SceneObject& Prefab::editableRoot() {
    dropCopyPlansUnder(*holder_);
    return const_cast<SceneObject&>(static_cast<const Prefab&>(*this).root());
}

std::shared_ptr<Prefab> Prefab::loadAsset(const std::filesystem::path& file) {
    auto text = TextAsset::loadAsset(file);
    return fromJson(text->text(), file.string());
}

std::shared_ptr<Prefab> Prefab::fromJson(const std::string& text, const std::string& file) {
    auto& stack = compiling();
    if (std::find(stack.begin(), stack.end(), file) != stack.end()) {
        throw DataError(file + ": the prefab contains itself");
    }
    // The stack holds the enclosing files, not this one: with 16 open, a 17th is refused.
    if (stack.size() >= kMaxNestedFiles) {
        throw DataError(file + ": prefabs nest more than " + std::to_string(kMaxNestedFiles) +
                        " files deep, the most they may");
    }
    nlohmann::json json = JsonFile::parse(text, file);
    auto prefab = std::make_shared<Prefab>();
    // Pushed only after parsing, so a parse error leaves the stack as it was.
    stack.push_back(file);
    try {
        ObjectBuilder builder(*prefab->scene_, file);
        SceneObject& root = builder.build(json, &prefab->holder_->transform(), "root");
        builder.resolveRefs(&root);
    } catch (...) {
        // A name left behind would make the next load of this file fail as containing itself.
        stack.pop_back();
        throw;
    }
    stack.pop_back();
    return prefab;
}

} // namespace deeper
