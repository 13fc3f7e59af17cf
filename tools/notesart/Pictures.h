#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace notesart {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// One picture of the story notes: its file name (the notes menu names it by its
// place in this list) and how it is drawn.
struct NotePicture {
    std::string name;
    Rgb ground; // what the picture starts from
    void (*paint)(Picture&);
};

// Every picture in the order of the notes menu's `images`. Pictures carry no
// words: the same picture serves every language.
const std::vector<NotePicture>& allPictures();

// The two small pictures of the in-game alert: the quick-access button's page and
// the glow that blinks behind it (kIconSize square).
constexpr int kIconSize = 96;
const std::vector<NotePicture>& allIcons();

} // namespace notesart
