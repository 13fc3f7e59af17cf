/*
 * Flies a camera with mouse and keyboard. awake finds the body and the eye and reads their
 * starting angles; after that yaw_ and pitch_ hold the heading, and look writes the rotations from
 * them. update runs look before fly, so that the motion follows this frame's heading.
 */
#include "player/InspectionCamera.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterBody.h"

#include <algorithm>

namespace deeper {

void InspectionCamera::visitFields(FieldVisitor& v) {
    field(v, "speed", speed);
    field(v, "fastFactor", fastFactor);
    field(v, "lookSpeed", lookSpeed);
}

void InspectionCamera::awake() {
    object().name = "Player";
    object().tag = "entity";
    body_ = getComponent<CharacterBody>();
    eye_ = transform().find("Eye");
    if (!eye_) eye_ = &transform();
    yaw_ = transform().eulerAngles().y;
    const float pitch = eye_->eulerAngles().x;
    // Brings a downward-counted angle into the signed range that look clamps: 350 becomes -10.
    // Left at 350, the first look would snap it to 85.
    pitch_ = pitch > 180.0f ? pitch - 360.0f : pitch;
}

void InspectionCamera::update() {
    if (Input::GetKeyDown(KeyCode::M)) mouseLook_ = !mouseLook_;
    look();
    fly();
}

void InspectionCamera::look() {
    const bool looking = mouseLook_ || Input::GetMouseButton(1);
    Input::setMouseHeld(looking);
    if (!looking) return;
    yaw_ += Input::GetAxis("Mouse X") * lookSpeed;
    pitch_ = std::clamp(pitch_ - Input::GetAxis("Mouse Y") * lookSpeed, -85.0f, 85.0f);
    // Without a separate eye both angles must go into one rotation; two writes to the same
    // transform would leave only the second.
    if (eye_ == &transform()) {
        transform().setRotation(eulerDegrees(pitch_, yaw_, 0.0f));
        return;
    }
    transform().setRotation(eulerDegrees(0.0f, yaw_, 0.0f));
    eye_->setLocalRotation(eulerDegrees(pitch_, 0.0f, 0.0f));
}

void InspectionCamera::fly() {
    float vertical = 0.0f;
    if (Input::GetKey(KeyCode::E)) vertical += 1.0f;
    if (Input::GetKey(KeyCode::Q)) vertical -= 1.0f;
    const Vec3 forward = eye_->forward();
    const Vec3 right = eye_->right();
    Vec3 direction = forward * Input::GetAxis("Vertical") + right * Input::GetAxis("Horizontal") + kUp * vertical;
    // Only longer vectors are shortened: forward plus right has length 1.41 and becomes 1, while a
    // half-pressed axis keeps its slower pace.
    if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
    const float pace = speed * (Input::GetKey(KeyCode::LeftShift) ? fastFactor : 1.0f);
    const Vec3 motion = direction * pace * Time::deltaTime();
    if (body_ && body_->enabled()) {
        body_->move(motion);
    } else {
        transform().translate(motion);
    }
}

} // namespace deeper
