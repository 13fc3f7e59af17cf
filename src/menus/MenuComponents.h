#pragma once

namespace deeper {

// Registers the menus' and game flow's behaviours under the names data uses.
void registerMenuComponents();

} // namespace deeper
