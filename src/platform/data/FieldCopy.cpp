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

// Writes the recorded values into the target, in the same order. A tape read for
// this copy alone gives its strings and assets away; a kept one is copied from.
class TapePlayer final : public FieldVisitor {
public:
    TapePlayer(std::vector<TapeValue>& tape, const char* typeName, bool keep)
        : tape_(tape), typeName_(typeName), keep_(keep) {}
    bool copying() const override { return true; }
    void visit(const char* name, bool& value) override { value = next<bool>(name); }
    void visit(const char* name, int32_t& value) override { value = next<int32_t>(name); }
    void visit(const char* name, float& value) override { value = next<float>(name); }
    void visit(const char* name, std::string& value) override {
        std::string& recorded = next<std::string>(name);
        if (keep_) {
            value = recorded;
        } else {
            value = std::move(recorded);
        }
    }
    void visit(const char* name, Vec2& value) override { value = next<Vec2>(name); }
    void visit(const char* name, Vec3& value) override { value = next<Vec3>(name); }
    void visit(const char* name, Vec4& value) override { value = next<Vec4>(name); }
    void visit(const char* name, Quat& value) override { value = next<Quat>(name); }
    void visitRef(const char* name, RefBase& ref, const RefType&) override {
        ref = next<RefBase>(name);
        if (ref.isSet()) ++references_;
    }
    void visitAsset(const char* name, AssetRefBase& asset) override {
        auto& value = next<AssetValue>(name);
        if (!value.asset) {
            asset.reset();
        } else if (keep_ && value.itsOwnPath) {
            asset.setSharedAtItsPath(value.asset);
        } else if (keep_) {
            asset.setShared(value.asset, value.path);
        } else if (value.itsOwnPath) {
            asset.setSharedAtItsPath(std::move(value.asset));
        } else {
            asset.setShared(std::move(value.asset), std::move(value.path));
        }
    }
    void visitArray(const char* name, ArrayField& array) override {
        array.resize(next<size_t>(name));
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }
    bool finished() const { return position_ == tape_.size(); }
    size_t references() const { return references_; }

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
    bool keep_;
    size_t position_ = 0;
    size_t references_ = 0;
};

size_t play(std::vector<TapeValue>& tape, Component& target, bool keep) {
    TapePlayer player(tape, target.typeName(), keep);
    target.visitFields(player);
    if (!player.finished()) {
        throw GameError(std::string(target.typeName()) + ": the copy lists fewer fields than its original");
    }
    return player.references();
}

void record(std::vector<TapeValue>& tape, Component& source) {
    tape.clear();
    TapeRecorder recorder(tape);
    source.visitFields(recorder);
}

size_t copyWithTape(std::vector<TapeValue>& tape, Component& source, Component& target) {
    record(tape, source);
    return play(tape, target, false);
}

void copyEnabled(Component& source, Component& target) {
    if (Behaviour* behaviour = source.asBehaviour()) {
        if (Behaviour* copy = target.asBehaviour()) copy->setEnabledBeforeAttach(behaviour->enabled());
    }
}

} // namespace

struct FieldTape::Values {
    std::vector<TapeValue> tape;
    const ComponentType* type = nullptr;
    bool isBehaviour = false;
    bool enabled = true;
};

FieldTape::FieldTape() : values_(std::make_unique<Values>()) {}
FieldTape::~FieldTape() = default;
FieldTape::FieldTape(FieldTape&&) noexcept = default;
FieldTape& FieldTape::operator=(FieldTape&&) noexcept = default;

void FieldTape::read(const Component& source) {
    auto& from = const_cast<Component&>(source);
    values_->type = source.componentType;
    Behaviour* behaviour = from.asBehaviour();
    values_->isBehaviour = behaviour != nullptr;
    values_->enabled = behaviour && behaviour->enabled();
    record(values_->tape, from);
}

size_t FieldTape::write(Component& target) const {
    target.componentType = values_->type;
    if (values_->isBehaviour) {
        if (Behaviour* copy = target.asBehaviour()) copy->setEnabledBeforeAttach(values_->enabled);
    }
    return play(values_->tape, target, true);
}

size_t copyFields(const Component& source, Component& target) {
    target.componentType = source.componentType;
    // visitFields is not const because loaders write through it; the recorder only reads.
    auto& from = const_cast<Component&>(source);
    copyEnabled(from, target);
    // The tape is kept between copies (a level copies thousands of components in one
    // frame); a copy started while one is being made gets a tape of its own.
    static std::vector<TapeValue> shared;
    static bool inUse = false;
    if (inUse) {
        std::vector<TapeValue> own;
        return copyWithTape(own, from, target);
    }
    inUse = true;
    try {
        const size_t references = copyWithTape(shared, from, target);
        inUse = false;
        return references;
    } catch (...) {
        inUse = false;
        throw;
    }
}

} // namespace deeper
