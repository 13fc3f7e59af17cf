#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

// One story note: its body in the page markup and its number, equal to its place
// in the list of its language.
struct storyHint {
    std::string text;
    int32_t id = 0;
    bool operator==(const storyHint&) const = default;
};

// The story notes file: every note in every language, one entry each.
//
//   <tag7 rus>body of note 7 in Russian
//
// An entry opens with "<"; its header, up to ">", is a number token (a
// three-character tag the game does not read, then the note's number) and a
// language code, "eng", "rus" or "ukr", separated by a space (any further words
// are a remark). The body runs to the next "<". In the body, "{k}" places picture
// k of the notes menu; the text after it follows the picture. Text cannot hold
// "<", ">", "{" or "}". The entries of each language carry the numbers 0, 1, 2, ...
// in file order; languages may be interleaved.
//
// The whole file is checked when it is read: a file with a fault anywhere is
// refused whole, with the line of the fault, so a player never pages into a broken
// note. A language with fewer notes than English shows the English text of the
// notes it lacks.
class StoryNotesFile {
public:
    static constexpr int kLanguages = 3;

    struct Error {
        int line = 0; // 1-based line of the file where the fault is
        std::string message;
    };

    struct Result {
        std::array<std::vector<storyHint>, kLanguages> languages; // the notes of each language, by number
        std::optional<Error> error;                               // set when the file is refused
        bool ok() const { return !error; }
        // The notes of one language, its missing ones taken from English.
        std::vector<storyHint> notesFor(int32_t language) const;
    };

    // Reads the file's bytes as UTF-8. pictureCount is the number of pictures notes
    // may name ({0} .. {pictureCount - 1}). Never throws: a fault is the Result's
    // error, and its notes are then empty.
    static Result parse(std::string_view bytes, int pictureCount);

    // The language index of a code: "eng" 0, "rus" 1, "ukr" 2; -1 for any other.
    static int32_t langIdentif(std::string_view code);

    // "file:line: message", for the log.
    static std::string describe(const Error& error, const std::string& file);
};

} // namespace deeper
