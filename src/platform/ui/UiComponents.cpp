/*
 * Ties C++ component classes to the text names that data uses, through one registerType call per
 * class. The call has to come before data naming these types is read, since the registry finds
 * them by name.
 */
#include "platform/ui/UiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

namespace deeper::ui {

void registerUiComponents() {
    // The string is the contract with data and stands apart from the class name: a class can be
    // renamed freely, but changing the string orphans data that uses it.
    ComponentRegistry::registerType<RectTransform>("RectTransform");
    ComponentRegistry::registerType<Canvas>("Canvas");
    ComponentRegistry::registerType<Panel>("Panel");
    ComponentRegistry::registerType<ColumnLayout>("ColumnLayout");
    ComponentRegistry::registerType<InputReceiver>("InputReceiver");
    ComponentRegistry::registerType<RectMask>("RectMask");
    ComponentRegistry::registerType<Image>("Image");
    ComponentRegistry::registerType<Label>("Label");
    ComponentRegistry::registerType<Button>("Button");
    ComponentRegistry::registerType<Slider>("Slider");
    ComponentRegistry::registerType<OptionList>("OptionList");
    ComponentRegistry::registerType<ScrollView>("ScrollView");
    ComponentRegistry::registerType<OnScreenJoystick>("OnScreenJoystick");
}

} // namespace deeper::ui
