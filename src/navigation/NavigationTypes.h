#pragma once

namespace deeper {

// Makes the navigation behaviour types known to data files and to Instantiate.
void registerNavigationTypes();

} // namespace deeper
