#include "platform/data/FieldCopy.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/data/Asset.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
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

// What a visited value was; an array is recorded as its length followed by its
// elements.
enum class Kind : uint8_t { boolean, integer, number, text, vec2, vec3, vec4, quat, reference, asset, length };

// Values in visiting order: one kind each, plain values as 32-bit words one after
// another, and what owns memory or must stay an object (texts, assets,
// references) in lists of their own. Values, not pointers: visitFields may show a
// local (an enumeration's integer, a converted text) that is gone after the call.
// A level writes tens of thousands of components from tapes, and reading a few
// bytes a field in one pass costs far less than a list of variants.
struct Tape {
    std::vector<Kind> kinds;
    std::vector<uint32_t> words;
    std::vector<std::string> texts;
    std::vector<AssetValue> assets;
    std::vector<RefBase> refs;

    void clear() {
        kinds.clear();
        words.clear();
        texts.clear();
        assets.clear();
        refs.clear();
    }
};

// Where one component's values start in each list of a tape.
struct Cursor {
    size_t kind = 0;
    size_t word = 0;
    size_t text = 0;
    size_t asset = 0;
    size_t ref = 0;
};

template <class T>
void putWords(std::vector<uint32_t>& words, const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    const size_t at = words.size();
    words.resize(at + sizeof(T) / sizeof(uint32_t));
    std::memcpy(&words[at], &value, sizeof(T));
}

class TapeRecorder final : public FieldVisitor {
public:
    explicit TapeRecorder(Tape& tape) : tape_(tape) {}
    bool copying() const override { return true; }
    void visit(const char*, bool& value) override {
        tape_.kinds.push_back(Kind::boolean);
        tape_.words.push_back(value ? 1u : 0u);
    }
    void visit(const char*, int32_t& value) override { put(Kind::integer, value); }
    void visit(const char*, float& value) override { put(Kind::number, value); }
    void visit(const char*, std::string& value) override {
        tape_.kinds.push_back(Kind::text);
        tape_.texts.push_back(value);
    }
    void visit(const char*, Vec2& value) override { put(Kind::vec2, value); }
    void visit(const char*, Vec3& value) override { put(Kind::vec3, value); }
    void visit(const char*, Vec4& value) override { put(Kind::vec4, value); }
    void visit(const char*, Quat& value) override { put(Kind::quat, value); }
    void visitRef(const char*, RefBase& ref, const RefType&) override {
        tape_.kinds.push_back(Kind::reference);
        tape_.refs.push_back(ref);
    }
    void visitAsset(const char*, AssetRefBase& asset) override {
        tape_.kinds.push_back(Kind::asset);
        if (asset.pathIsItsAssets()) {
            tape_.assets.push_back(AssetValue{asset.sharedAsset(), {}, true});
        } else {
            tape_.assets.push_back(AssetValue{asset.sharedAsset(), asset.path(), false});
        }
    }
    void visitArray(const char*, ArrayField& array) override {
        const size_t count = array.size();
        if (count > UINT32_MAX) throw GameError("a list of more than 4294967295 entries cannot be copied");
        tape_.kinds.push_back(Kind::length);
        tape_.words.push_back(static_cast<uint32_t>(count));
        for (size_t i = 0; i < count; ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

private:
    template <class T>
    void put(Kind kind, const T& value) {
        tape_.kinds.push_back(kind);
        putWords(tape_.words, value);
    }

    Tape& tape_;
};

// Writes the recorded values into the target, in the same order. A tape read for
// this copy alone gives its strings and assets away; a kept one is copied from.
class TapePlayer final : public FieldVisitor {
public:
    // The target names its type only in a message: a level writes tens of
    // thousands of components and asks none of them.
    TapePlayer(Tape& tape, const Cursor& from, size_t end, const Component& target, bool keep)
        : tape_(tape), at_(from), end_(end), target_(target), keep_(keep) {}
    bool copying() const override { return true; }
    void visit(const char* name, bool& value) override {
        expect(Kind::boolean, name);
        value = tape_.words[at_.word++] != 0;
    }
    void visit(const char* name, int32_t& value) override { take(Kind::integer, name, value); }
    void visit(const char* name, float& value) override { take(Kind::number, name, value); }
    void visit(const char* name, std::string& value) override {
        expect(Kind::text, name);
        std::string& recorded = tape_.texts[at_.text++];
        if (keep_) {
            value = recorded;
        } else {
            value = std::move(recorded);
        }
    }
    void visit(const char* name, Vec2& value) override { take(Kind::vec2, name, value); }
    void visit(const char* name, Vec3& value) override { take(Kind::vec3, name, value); }
    void visit(const char* name, Vec4& value) override { take(Kind::vec4, name, value); }
    void visit(const char* name, Quat& value) override { take(Kind::quat, name, value); }
    void visitRef(const char* name, RefBase& ref, const RefType&) override {
        expect(Kind::reference, name);
        ref = tape_.refs[at_.ref++];
        if (ref.isSet()) ++references_;
    }
    void visitAsset(const char* name, AssetRefBase& asset) override {
        expect(Kind::asset, name);
        AssetValue& value = tape_.assets[at_.asset++];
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
        expect(Kind::length, name);
        const size_t count = tape_.words[at_.word++];
        array.resize(count);
        for (size_t i = 0; i < count; ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }
    bool finished() const { return at_.kind == end_; }
    size_t references() const { return references_; }

private:
    void expect(Kind kind, const char* name) {
        if (at_.kind >= end_ || tape_.kinds[at_.kind] != kind) {
            throw GameError(std::string(target_.typeName()) + ": field \"" + name +
                            "\" is not where the copied component listed it");
        }
        ++at_.kind;
    }
    template <class T>
    void take(Kind kind, const char* name, T& value) {
        expect(kind, name);
        std::memcpy(&value, &tape_.words[at_.word], sizeof(T));
        at_.word += sizeof(T) / sizeof(uint32_t);
    }

    Tape& tape_;
    Cursor at_;
    size_t end_;
    const Component& target_;
    bool keep_;
    size_t references_ = 0;
};

size_t play(Tape& tape, const Cursor& from, size_t end, Component& target, bool keep) {
    TapePlayer player(tape, from, end, target, keep);
    target.visitFields(player);
    if (!player.finished()) {
        throw GameError(std::string(target.typeName()) + ": the copy lists fewer fields than its original");
    }
    return player.references();
}

Cursor record(Tape& tape, Component& source) {
    const Cursor from{tape.kinds.size(), tape.words.size(), tape.texts.size(), tape.assets.size(), tape.refs.size()};
    TapeRecorder recorder(tape);
    source.visitFields(recorder);
    return from;
}

size_t copyWithTape(Tape& tape, Component& source, Component& target) {
    tape.clear();
    const Cursor from = record(tape, source);
    return play(tape, from, tape.kinds.size(), target, false);
}

void copyEnabled(Component& source, Component& target) {
    if (Behaviour* behaviour = source.asBehaviour()) {
        if (Behaviour* copy = target.asBehaviour()) copy->setEnabledBeforeAttach(behaviour->enabled());
    }
}

} // namespace

struct FieldTape::Values {
    struct Record {
        Cursor from;
        size_t kindEnd = 0;
        size_t refEnd = 0;
        const ComponentType* type = nullptr;
        bool isBehaviour = false;
        bool enabled = true;
    };
    Tape tape;
    std::vector<Record> records;
};

FieldTape::FieldTape() : values_(std::make_unique<Values>()) {}
FieldTape::~FieldTape() = default;
FieldTape::FieldTape(FieldTape&&) noexcept = default;
FieldTape& FieldTape::operator=(FieldTape&&) noexcept = default;

size_t FieldTape::read(const Component& source) {
    auto& from = const_cast<Component&>(source);
    Values::Record r;
    r.type = source.componentType;
    Behaviour* behaviour = from.asBehaviour();
    r.isBehaviour = behaviour != nullptr;
    r.enabled = behaviour && behaviour->enabled();
    r.from = record(values_->tape, from);
    r.kindEnd = values_->tape.kinds.size();
    r.refEnd = values_->tape.refs.size();
    values_->records.push_back(r);
    return values_->records.size() - 1;
}

size_t FieldTape::write(size_t record, Component& target) const {
    const Values::Record& r = values_->records[record];
    target.componentType = r.type;
    if (r.isBehaviour) {
        if (Behaviour* copy = target.asBehaviour()) copy->setEnabledBeforeAttach(r.enabled);
    }
    return play(values_->tape, r.from, r.kindEnd, target, true);
}

size_t FieldTape::referenceCount(size_t record) const {
    const Values::Record& r = values_->records[record];
    return r.refEnd - r.from.ref;
}

const RefBase& FieldTape::reference(size_t record, size_t index) const {
    return values_->tape.refs[values_->records[record].from.ref + index];
}

size_t copyFields(const Component& source, Component& target) {
    target.componentType = source.componentType;
    // visitFields is not const because loaders write through it; the recorder only reads.
    auto& from = const_cast<Component&>(source);
    copyEnabled(from, target);
    // The tape is kept between copies (a level copies thousands of components in one
    // frame); a copy started while one is being made gets a tape of its own.
    static Tape shared;
    static bool inUse = false;
    if (inUse) {
        Tape own;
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
