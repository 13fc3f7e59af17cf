/*
 * Ties eight behaviour classes to text names in the component registry, in one call that has to
 * run before those names are looked up.
 */
#include "menus/MenuComponents.h"

#include "menus/ADScore.h"
#include "menus/BrightnessCalibration.h"
#include "menus/InGameMunu.h"
#include "menus/MainSettings.h"
#include "menus/SceneLoader.h"
#include "menus/deadMenu.h"
#include "menus/firsTimeMenu.h"
#include "menus/mainMenu.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerMenuComponents() {
    // Data refers to the string, not to the class, so a class can be renamed freely while its
    // string must stay as it is, letter for letter.
    ComponentRegistry::registerType<SceneLoader>("SceneLoader");
    ComponentRegistry::registerType<mainMenu>("mainMenu");
    ComponentRegistry::registerType<InGameMunu>("InGameMunu");
    ComponentRegistry::registerType<firsTimeMenu>("firsTimeMenu");
    ComponentRegistry::registerType<MainSettings>("MainSettings");
    ComponentRegistry::registerType<ADScore>("ADScore");
    ComponentRegistry::registerType<deadMenu>("deadMenu");
    ComponentRegistry::registerType<BrightnessCalibration>("BrightnessCalibration");
}

} // namespace deeper
