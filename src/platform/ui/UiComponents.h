#pragma once

namespace deeper::ui {

// Registers every interface component under the name data files use.
void registerUiComponents();

} // namespace deeper::ui
