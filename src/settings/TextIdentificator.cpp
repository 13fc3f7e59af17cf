/*
 * Fills a label from the general text table by position; LanguageData must have loaded that table
 * before start() runs, or the look-up throws.
 */
#include "settings/TextIdentificator.h"

#include "platform/core/Errors.h"
#include "settings/LanguageData.h"

namespace deeper {

void TextIdentificator::visitFields(FieldVisitor& v) { field(v, "idOfText", idOfText); }

void TextIdentificator::start() {
    textScr = getComponent<ui::Label>();
    if (!textScr) throw MissingReferenceError("TextIdentificator on \"" + name() + "\" has no label beside it");
    textScr->text = LanguageData::GetTranslationById(idOfText, 0);
}

} // namespace deeper
