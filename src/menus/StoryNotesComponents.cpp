/*
 * Registers the notes menu under the same string that its typeName() returns.
 */
#include "menus/StoryNotesComponents.h"

#include "menus/StoryHintsMenu.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerStoryNotesComponents() { ComponentRegistry::registerType<StoryHintsMenu>("StoryHintsMenu"); }

} // namespace deeper
