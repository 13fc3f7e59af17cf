#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/data/Assets.h"
#include "platform/data/TextAsset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

// The translated texts of the current language. Creating a LanguageData object
// (one per scene that shows texts) loads the general table (group 0) and the
// loading-screen table (group 1) of the current language into statics, which every
// look-up reads.
//
// Language indices: 0 English, 1 Russian, 2 Ukrainian.
class LanguageData : public Behaviour {
public:
    // One entry of a table: the number its header carries and its text. Look-ups go
    // by position in the file, not by this number.
    struct textPart {
        int32_t id = 0;
        std::string text;
        bool operator==(const textPart&) const = default;
    };

    const char* typeName() const override { return "LanguageData"; }
    void visitFields(FieldVisitor& v) override;

    void awake() override;
    void onApplicationQuit() override;

    // Parses the table of data[languageID]; raises a failure for a missing asset or a
    // malformed table.
    static std::vector<textPart> ChangeLanguage(int32_t languageID, const std::vector<AssetRef<TextAsset>>& data);
    // The text at position id of group 1 (loading screen) or, for any other group, of
    // group 0. Raises IndexError past the end of the table or before any is loaded.
    static std::string GetTranslationById(int32_t id, int32_t group);
    // The general text id of the current language, or english where there is none: a
    // negative id, or a scene without tables (a test room).
    static std::string translatedOr(int32_t id, const std::string& english);

    // The table format: every "<" opens an entry (whatever precedes the first one is
    // ignored); the entry's header runs to the first ">" and its text from there to
    // the next ">" or "<". The header is a three-character tag and a decimal number,
    // optionally followed by "," and a remark. `file` names the table in failures.
    static std::vector<textPart> parseTable(std::string_view text, const std::string& file);

    std::vector<AssetRef<TextAsset>> languages;     // group 0, one table per language
    std::vector<AssetRef<TextAsset>> TextHintsData; // group 1, one table per language

    static inline int32_t loadLanguageID = -1; // -1 until chosen in this run
    static inline std::vector<textPart> defaultData;
    static inline std::vector<textPart> LoadingHintsData;
};

} // namespace deeper
