#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/TextAsset.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace deeper {

// Fills the instructions screen, on its first frame, from a text that holds every
// language: per language in index order a heading, "#", the body, and "/" before the
// next language.
class InsructionsTranslator : public Behaviour {
public:
    struct Section {
        std::string heading;
        std::string body;
    };

    const char* typeName() const override { return "InsructionsTranslator"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // The section of one language; raises a failure when the text has none for it or
    // the section has no "#". `file` names the text in failures.
    static Section sectionFor(std::string_view text, int32_t languageID, const std::string& file);

    AssetRef<TextAsset> instructions;
    Ref<ui::Label> heading;
    Ref<ui::Label> mainText;
};

} // namespace deeper
