/*
 * Turns the bytes of a notes file into one list of notes per language, or into a single error with
 * a line number. Reader walks from one "<" to the next; each stretch is one entry, whose header is
 * split into words and whose body is checked but stored as raw markup. The checks throw a Fault
 * carrying a byte offset, and run() catches it and converts the offset to a line. Gaps in a
 * translation are filled later, when notesFor is asked for a language.
 */
#include "menus/StoryNotesFile.h"

#include <algorithm>
#include <limits>

namespace deeper {
namespace {

// The position is the index langIdentif returns and the one that selects a list in
// Result::languages; index 0 is also the fallback in notesFor, so the order matters.
constexpr const char* kLanguageCodes[StoryNotesFile::kLanguages] = {"eng", "rus", "ukr"};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Byte length of the first `count` UTF-8 characters, or npos when the text is shorter.
size_t utf8Prefix(std::string_view text, size_t count) {
    // A character is counted as one byte plus the 10xxxxxx bytes that follow it, so a cut at the
    // result never splits a multi-byte letter.
    size_t i = 0;
    for (size_t chars = 0; chars < count; ++chars) {
        if (i >= text.size()) return std::string_view::npos;
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// A plain decimal number: digits only, no sign, within 32 bits.
bool parseNumber(std::string_view text, int32_t& out) {
    // Ten digits are the most a 32-bit number needs, and the cap keeps the sum far inside 64 bits.
    // "2147483648" passes here and fails the limit below; "007" reads as 7.
    if (text.empty() || text.size() > 10) return false;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(value);
    return true;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // Trailing whitespace ends the scan with an empty word, which is dropped here.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::string quoted(std::string_view text) {
    constexpr size_t kShown = 24;
    // For a text under 24 characters the prefix is npos and substr takes it whole, so the dots are
    // added only after a real cut.
    std::string shown(text.substr(0, utf8Prefix(text, kShown)));
    if (shown.size() < text.size()) shown += "...";
    for (char& c : shown) {
        // Line breaks in the quoted text would spread the message over several log lines.
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return "\"" + shown + "\"";
}

// Reads one file; every fault becomes a ParseFault with the byte offset it lies at.
class Reader {
public:
    Reader(std::string_view text, int pictureCount) : text_(text), pictures_(pictureCount) {}

    struct Fault {
        size_t at;
        std::string message;
    };

    StoryNotesFile::Result run() {
        StoryNotesFile::Result result;
        try {
            // Whatever stands before the first "<" is skipped unchecked. Bytes without any "<"
            // give empty lists and no error.
            size_t open = text_.find('<');
            while (open != std::string_view::npos) {
                const size_t next = text_.find('<', open + 1);
                readEntry(open, next == std::string_view::npos ? text_.size() : next, result);
                open = next;
            }
        } catch (const Fault& fault) {
            result = StoryNotesFile::Result{};
            result.error = StoryNotesFile::Error{lineOf(fault.at), fault.message};
        }
        return result;
    }

private:
    int lineOf(size_t offset) const {
        const auto begin = text_.begin();
        return 1 + static_cast<int>(
                       std::count(begin, begin + static_cast<std::ptrdiff_t>(std::min(offset, text_.size())), '\n'));
    }

    // The entry from "<" at `open` to the next "<" (or the end) at `end`.
    void readEntry(size_t open, size_t end, StoryNotesFile::Result& result) {
        const size_t close = text_.find('>', open + 1);
        // A ">" beyond the next "<" belongs to a later entry and cannot close this header.
        if (close == std::string_view::npos || close > end) {
            throw Fault{open, "the header " + quoted(text_.substr(open, end - open)) + " is not closed with \">\""};
        }
        const std::string_view header = text_.substr(open + 1, close - open - 1);
        const std::vector<std::string_view> tokens = words(header);
        if (tokens.size() < 2) {
            throw Fault{open, "the header " + quoted(header) + " needs a numbered tag and a language code"};
        }
        const int32_t language = StoryNotesFile::langIdentif(tokens[1]);
        if (language < 0) {
            throw Fault{open, "story hints language error: unknown language code " + quoted(tokens[1]) +
                                  " (eng, rus or ukr)"};
        }
        // The tag is measured in characters, not bytes, so three Cyrillic letters (six bytes) work
        // as well. "tag7" leaves "7"; a bare "tag" leaves an empty text, which parseNumber
        // refuses.
        const size_t tag = utf8Prefix(tokens[0], 3);
        int32_t number = 0;
        if (tag == std::string_view::npos || !parseNumber(tokens[0].substr(tag), number)) {
            throw Fault{open, "the tag " + quoted(tokens[0]) + " has no note number after its three letters"};
        }
        std::vector<storyHint>& notes = result.languages[static_cast<size_t>(language)];
        // The number must equal the count of notes this language already has, which rules out gaps
        // and duplicates and keeps each id equal to its index. After notes 0 and 1 only 2 is
        // accepted, whatever the other languages hold.
        if (static_cast<size_t>(number) != notes.size()) {
            throw Fault{open, "note " + std::to_string(number) + " in " + kLanguageCodes[language] +
                                  " is out of order: the next note of that language is " +
                                  std::to_string(notes.size())};
        }
        const size_t bodyStart = close + 1;
        checkBody(bodyStart, end);
        notes.push_back(storyHint{std::string(text_.substr(bodyStart, end - bodyStart)), number});
    }

    // A body: a leading text, then pieces "k}text" after every "{".
    void checkBody(size_t start, size_t end) const {
        const std::string_view body = text_.substr(start, end - start);
        // A "<" needs no test, because the body ends where the next one starts.
        if (const size_t stray = body.find('>'); stray != std::string_view::npos) {
            throw Fault{start + stray, "a \">\" in the text of a note (text cannot hold \"<\", \">\", \"{\" or \"}\")"};
        }
        size_t brace = body.find('{');
        checkText(start, start + (brace == std::string_view::npos ? body.size() : brace));
        while (brace != std::string_view::npos) {
            const size_t next = body.find('{', brace + 1);
            // A block has to close before the next "{" opens: "{1{2}" is faulted at its first
            // brace instead of being read as the block "1{2".
            const size_t pieceEnd = next == std::string_view::npos ? body.size() : next;
            const size_t shut = body.find('}', brace + 1);
            if (shut == std::string_view::npos || shut > pieceEnd) {
                throw Fault{start + brace, "the picture block " + quoted(body.substr(brace, pieceEnd - brace)) +
                                               " is not closed with \"}\""};
            }
            const std::string_view index = body.substr(brace + 1, shut - brace - 1);
            int32_t picture = 0;
            if (!parseNumber(index, picture)) {
                throw Fault{start + brace, "unknown block {" + std::string(index.substr(0, utf8Prefix(index, 24))) +
                                               "}: a block in braces holds a picture number"};
            }
            // parseNumber admits no sign, so the upper bound is enough; with three pictures {2} is
            // the last valid block.
            if (picture >= pictures_) {
                throw Fault{start + brace, "picture " + std::to_string(picture) + " does not exist (the notes have " +
                                               std::to_string(pictures_) +
                                               (pictures_ == 1 ? " picture)" : " pictures)")};
            }
            checkText(start + shut + 1, start + pieceEnd);
            brace = next;
        }
    }

    void checkText(size_t from, size_t to) const {
        const std::string_view text = text_.substr(from, to - from);
        if (const size_t stray = text.find('}'); stray != std::string_view::npos) {
            throw Fault{from + stray, "a \"}\" with no \"{\" before it"};
        }
    }

    // Views the caller's bytes, which must outlive the Reader. Each stored note copies its text,
    // so the Result does not depend on them.
    std::string_view text_;
    int pictures_;
};

} // namespace

StoryNotesFile::Result StoryNotesFile::parse(std::string_view bytes, int pictureCount) {
    // A negative count is treated as zero, and then every picture block is refused.
    return Reader(bytes, std::max(0, pictureCount)).run();
}

int32_t StoryNotesFile::langIdentif(std::string_view code) {
    for (int32_t i = 0; i < kLanguages; ++i) {
        if (code == kLanguageCodes[i]) return i;
    }
    return -1;
}

std::string StoryNotesFile::describe(const Error& error, const std::string& file) {
    return file + ":" + std::to_string(error.line) + ": " + error.message;
}

std::vector<storyHint> StoryNotesFile::Result::notesFor(int32_t language) const {
    // An index outside the table, such as the -1 of an unknown code, reads as English.
    if (language < 0 || language >= kLanguages) language = 0;
    std::vector<storyHint> notes = languages[static_cast<size_t>(language)];
    const std::vector<storyHint>& english = languages[0];
    // Fills by position: with five English and three Russian notes, Russian gets English notes 3
    // and 4. Ids still match their places, and a translation longer than English keeps its extra
    // notes.
    for (size_t i = notes.size(); i < english.size(); ++i) notes.push_back(english[i]);
    return notes;
}

} // namespace deeper
