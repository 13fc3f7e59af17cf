#pragma once

namespace deeper {

// Registers AudioSource and AudioListener under the names data files use.
void registerAudioComponents();

} // namespace deeper
