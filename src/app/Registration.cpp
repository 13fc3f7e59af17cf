#include "app/Registration.h"

namespace deeper {

void registerAllTypes() {}

} // namespace deeper
