/*
 * Loads the text tables of the current language and answers look-ups from them. On creation,
 * awake() settles the language index and runs ChangeLanguage once per group; that picks the asset
 * and hands its bytes to parseTable, which cuts them into entries. The results sit in statics, so
 * a look-up reads whatever the latest awake() loaded, and GetTranslationById raises until one has
 * run, while translatedOr falls back to the caller's English.
 */
#include "settings/LanguageData.h"

#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"
#include "settings/PrefsKeys.h"

#include <limits>

namespace deeper {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Byte length of the first `count` characters of UTF-8 text (or of all of it).
size_t utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t chars = 0; chars < count && i < text.size(); ++chars) {
        // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so the returned
        // length does not split a character of valid UTF-8.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A decimal 32-bit integer with optional white space around it and an optional sign.
bool parseInt(std::string_view text, int32_t& out) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text or a lone sign is not a number.
    if (text.empty()) return false;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int32_t so that the digits of -2147483648 get
        // through. Testing after each digit also keeps value from overflowing on a long run of
        // digits.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) value = -value;
    // Turns away 2147483648 without a minus sign; out is written only on success.
    if (value > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(value);
    return true;
}

std::string quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

} // namespace

void LanguageData::visitFields(FieldVisitor& v) {
    field(v, "languages", languages);
    field(v, "TextHintsData", TextHintsData);
}

void LanguageData::awake() {
    // The store is read only while no language is set; later scenes keep the static, including a
    // choice made during this run.
    if (loadLanguageID == -1) loadLanguageID = Prefs::GetInt(prefsKeys::choosenLanguageId, 0);
    defaultData = ChangeLanguage(loadLanguageID, languages);
    LoadingHintsData = ChangeLanguage(loadLanguageID, TextHintsData);
}

void LanguageData::onApplicationQuit() { Prefs::SetInt(prefsKeys::choosenLanguageId, loadLanguageID); }

std::vector<LanguageData::textPart> LanguageData::ChangeLanguage(int32_t languageID,
                                                                 const std::vector<AssetRef<TextAsset>>& data) {
    if (languageID < 0 || static_cast<size_t>(languageID) >= data.size()) {
        throw IndexError("no text table for language " + std::to_string(languageID) + " (there are " +
                         std::to_string(data.size()) + ")");
    }
    const AssetRef<TextAsset>& asset = data[static_cast<size_t>(languageID)];
    if (!asset)
        throw MissingReferenceError("the text table for language " + std::to_string(languageID) + " is not set");
    return parseTable(asset->bytes(),
                      asset->path().empty() ? "text table " + std::to_string(languageID) : asset->path());
}

std::string LanguageData::GetTranslationById(int32_t id, int32_t group) {
    const std::vector<textPart>& table = group == 1 ? LoadingHintsData : defaultData;
    if (id < 0 || static_cast<size_t>(id) >= table.size()) {
        throw IndexError("no text " + std::to_string(id) + " in group " + std::to_string(group == 1 ? 1 : 0) + " (" +
                         std::to_string(table.size()) + " loaded)");
    }
    return table[static_cast<size_t>(id)].text;
}

std::string LanguageData::translatedOr(int32_t id, const std::string& english) {
    // Applies the bounds of GetTranslationById without raising. An entry whose text is empty is
    // returned as it is, not replaced by english.
    if (id < 0 || static_cast<size_t>(id) >= defaultData.size()) return english;
    return defaultData[static_cast<size_t>(id)].text;
}

std::vector<LanguageData::textPart> LanguageData::parseTable(std::string_view text, const std::string& file) {
    std::vector<textPart> parts;
    size_t open = text.find('<');
    while (open != std::string_view::npos) {
        // For "<ab_12,note>Play>" the header becomes "ab_12", the tag "ab_", the id 12 and the
        // text "Play".
        const size_t next = text.find('<', open + 1);
        const std::string_view entry = text.substr(open + 1, next == std::string_view::npos ? next : next - open - 1);
        // Counts from 0, so failures name the same position that look-ups use.
        const std::string where = file + ": entry " + std::to_string(parts.size());
        const size_t close = entry.find('>');
        if (close == std::string_view::npos) throw DataError(where + " " + quoted(entry) + " has no \">\"");
        std::string_view header = entry.substr(0, close);
        header = header.substr(0, header.find(','));
        // Counts characters, not bytes: a tag of three Cyrillic letters takes six bytes.
        if (utf8Length(header) < 3) {
            throw DataError(where + ": the header " + quoted(header) + " is shorter than three characters");
        }
        const size_t tag = utf8Prefix(header, 3);
        textPart part;
        // The number must parse, but it is not compared with the entry's position or with other
        // entries.
        if (!parseInt(header.substr(tag), part.id)) {
            throw DataError(where + ": the header " + quoted(header) + " has no number after its tag");
        }
        const std::string_view body = entry.substr(close + 1);
        // Without a second ">" the text runs to the next "<", line breaks included.
        part.text = std::string(body.substr(0, body.find('>')));
        parts.push_back(std::move(part));
        open = next;
    }
    return parts;
}

} // namespace deeper
