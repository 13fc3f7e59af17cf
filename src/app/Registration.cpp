/*
 * Gathers the registration calls of the rendering, physics, audio, interface and game modules in
 * one function, so that start-up code needs a single call before it loads data that names
 * component types.
 */
#include "app/Registration.h"

#include "controls/ControlsComponents.h"
#include "level/LevelComponents.h"
#include "lighting/LightingComponents.h"
#include "lighting/postProcessingFeature.h"
#include "menus/MenuComponents.h"
#include "menus/StoryNotesComponents.h"
#include "monsters/MonsterComponents.h"
#include "navigation/NavigationTypes.h"
#include "objects/ObjectComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "settings/SettingsComponents.h"

namespace deeper {

// It keeps no record of having run, so a second call would run each registration again. A new
// component module needs its own call in this list.
void registerAllTypes() {
    registerRenderComponents();
    registerLightingRenderFeatures();
    registerLightingComponents();
    registerPhysicsComponents();
    registerAudioComponents();
    ui::registerUiComponents();
    registerNavigationTypes();
    registerLevelComponents();
    registerMonsterComponents();
    registerObjectComponents();
    registerPlayerComponents();
    registerControlsComponents();
    registerSettingsComponents();
    registerMenuComponents();
    registerStoryNotesComponents();
}

} // namespace deeper
