/*
 * Cuts one language's section out of a combined text and shows its heading and body in two labels.
 * The language index comes from LanguageData::loadLanguageID, so that must be set before start()
 * runs: while it is still -1, sectionFor() throws.
 */
#include "settings/InsructionsTranslator.h"

#include "platform/core/Errors.h"
#include "settings/LanguageData.h"

#include <vector>

namespace deeper {
namespace {

// Every piece between separators, the empty ones included (n separators, n + 1 pieces).
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    // What follows the last separator is a piece too, even when empty: "a/" gives "a" and "", and
    // an empty text gives one empty piece.
    pieces.push_back(text.substr(begin));
    return pieces;
}

} // namespace

void InsructionsTranslator::visitFields(FieldVisitor& v) {
    field(v, "instructions", instructions);
    field(v, "heading", heading);
    field(v, "mainText", mainText);
}

void InsructionsTranslator::start() {
    const Section section = sectionFor(instructions->text(), LanguageData::loadLanguageID, instructions->path());
    // Both labels must be there before either changes.
    ui::Label& headingLabel = *heading;
    ui::Label& bodyLabel = *mainText;
    headingLabel.text = section.heading;
    bodyLabel.text = section.body;
}

InsructionsTranslator::Section InsructionsTranslator::sectionFor(std::string_view text, int32_t languageID,
                                                                 const std::string& file) {
    const auto languages = split(text, '/');
    // A text that ends in "/" has one extra, empty section. Its index passes this check and fails
    // at the "#" test below.
    if (languageID < 0 || static_cast<size_t>(languageID) >= languages.size()) {
        throw IndexError(file + ": no instructions for language " + std::to_string(languageID) + " (there are " +
                         std::to_string(languages.size()) + ")");
    }
    const auto parts = split(languages[static_cast<size_t>(languageID)], '#');
    if (parts.size() < 2) {
        throw DataError(file + ": the instructions for language " + std::to_string(languageID) +
                        " have no \"#\" between heading and text");
    }
    // The pieces are views into the caller's text, so they are copied into strings here.
    return Section{std::string(parts[0]), std::string(parts[1])};
}

} // namespace deeper
