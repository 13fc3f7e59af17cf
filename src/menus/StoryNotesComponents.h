#pragma once

namespace deeper {

// Makes the story notes' behaviour types known to data files and to Instantiate.
void registerStoryNotesComponents();

} // namespace deeper
