#include "platform/data/FieldCopy.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/data/Asset.h"

#include <string>
#include <variant>
#include <vector>

namespace deeper {
namespace {

// The path is kept only when it is not the asset's own, which is rare: a level
// copies tens of thousands of references and should copy no string for them.
struct AssetValue {
    std::shared_ptr<Asset> asset;
    std::string path;
    bool itsOwnPath = false;
};

// One visited value; an array is recorded as its length followed by its elements.
using TapeValue = std::variant<bool, int32_t, float, std::string, Vec2, Vec3, Vec4, Quat, RefBase, AssetValue, size_t>;

// The source's values in visiting order. Values, not pointers: visitFields may show
// a local (an enumeration's integer, a converted text) that is gone after the call.
class TapeRecorder final : public FieldVisitor {
public:
    explicit TapeRecorder(std::vector<TapeValue>& tape) : tape_(tape) {}
    bool copying() const override { return true; }
    void visit(const char*, bool& value) override { tape_.emplace_back(value); }
    void visit(const char*, int32_t& value) override { tape_.emplace_back(value); }
    void visit(const char*, float& value) override { tape_.emplace_back(value); }
    void visit(const char*, std::string& value) override { tape_.emplace_back(value); }
    void visit(const char*, Vec2& value) override { tape_.emplace_back(value); }
    void visit(const char*, Vec3& value) override { tape_.emplace_back(value); }
    void visit(const char*, Vec4& value) override { tape_.emplace_back(value); }
    void visit(const char*, Quat& value) override { tape_.emplace_back(value); }
    void visitRef(const char*, RefBase& ref, const RefType&) override { tape_.emplace_back(ref); }
    void visitAsset(const char*, AssetRefBase& asset) override {
        if (asset.pathIsItsAssets()) {
            tape_.emplace_back(AssetValue{asset.sharedAsset(), {}, true});
        } else {
            tape_.emplace_back(AssetValue{asset.sharedAsset(), asset.path(), false});
        }
    }
    void visitArray(const char*, ArrayField& array) override {
        tape_.emplace_back(array.size());
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

private:
    std::vector<TapeValue>& tape_;
};

// Writes the recorded values into the target, in the same order. Strings and
// assets are moved out of the tape: it is cleared before the next copy.
class TapePlayer final : public FieldVisitor {
public:
    TapePlayer(std::vector<TapeValue>& tape, const char* typeName) : tape_(tape), typeName_(typeName) {}
    bool copying() const override { return true; }
    void visit(const char* name, bool& value) override { value = next<bool>(name); }
    void visit(const char* name, int32_t& value) override { value = next<int32_t>(name); }
    void visit(const char* name, float& value) override { value = next<float>(name); }
    void visit(const char* name, std::string& value) override { value = std::move(next<std::string>(name)); }
    void visit(const char* name, Vec2& value) override { value = next<Vec2>(name); }
    void visit(const char* name, Vec3& value) override { value = next<Vec3>(name); }
    void visit(const char* name, Vec4& value) override { value = next<Vec4>(name); }
    void visit(const char* name, Quat& value) override { value = next<Quat>(name); }
    void visitRef(const char* name, RefBase& ref, const RefType&) override { ref = next<RefBase>(name); }
    void visitAsset(const char* name, AssetRefBase& asset) override {
        auto& value = next<AssetValue>(name);
        if (value.asset && value.itsOwnPath) {
            asset.setSharedAtItsPath(std::move(value.asset));
        } else if (value.asset) {
            asset.setShared(std::move(value.asset), std::move(value.path));
        } else {
            asset.reset();
        }
    }
    void visitArray(const char* name, ArrayField& array) override {
        array.resize(next<size_t>(name));
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }
    bool finished() const { return position_ == tape_.size(); }

private:
    template <class T>
    T& next(const char* name) {
        T* value = position_ < tape_.size() ? std::get_if<T>(&tape_[position_]) : nullptr;
        if (!value) {
            throw GameError(std::string(typeName_) + ": field \"" + name +
                            "\" is not where the copied component listed it");
        }
        ++position_;
        return *value;
    }

    std::vector<TapeValue>& tape_;
    const char* typeName_;
    size_t position_ = 0;
};

void copyWithTape(std::vector<TapeValue>& tape, Component& source, Component& target) {
    tape.clear();
    TapeRecorder recorder(tape);
    source.visitFields(recorder);
    TapePlayer player(tape, target.typeName());
    target.visitFields(player);
    if (!player.finished()) {
        throw GameError(std::string(target.typeName()) + ": the copy lists fewer fields than its original");
    }
}

} // namespace

void copyFields(const Component& source, Component& target) {
    target.componentType = source.componentType;
    // visitFields is not const because loaders write through it; the recorder only reads.
    auto& from = const_cast<Component&>(source);
    if (Behaviour* behaviour = from.asBehaviour()) {
        if (Behaviour* copy = target.asBehaviour()) copy->setEnabledBeforeAttach(behaviour->enabled());
    }
    // The tape is kept between copies (a level copies thousands of components in one
    // frame); a copy started while one is being made gets a tape of its own.
    static std::vector<TapeValue> shared;
    static bool inUse = false;
    if (inUse) {
        std::vector<TapeValue> own;
        copyWithTape(own, from, target);
        return;
    }
    inUse = true;
    try {
        copyWithTape(shared, from, target);
    } catch (...) {
        inUse = false;
        throw;
    }
    inUse = false;
}

} // namespace deeper
