#pragma once

namespace deeper {

// Makes the interactive objects' behaviour types known to data files and to Instantiate.
void registerObjectComponents();

} // namespace deeper
