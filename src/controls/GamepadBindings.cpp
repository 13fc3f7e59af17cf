#include "controls/GamepadBindings.h"

namespace deeper {

SdlInput::PadBindings GamepadBindings::buttons() {
    using B = SdlInput::PadButton;
    return {
        {B::A, {KeyCode::E}},
        {B::B, {KeyCode::G}},
        {B::X, {KeyCode::F}},
        {B::Y, {KeyCode::Q}},
        {B::DpadDown, {KeyCode::M}},
        {B::Start, {KeyCode::Escape}},
        // The wheel turned away selects the previous item, as the mouse does.
        {B::LeftShoulder, {KeyCode::None, 1.0f}},
        {B::RightShoulder, {KeyCode::None, -1.0f}},
    };
}

void GamepadBindings::apply(SdlInput& input) {
    input.setPadBindings(buttons());
    input.setTriggerKey(kRunKey);
}

} // namespace deeper
