/*
 * Switches an input receiver through a reference that may be empty.
 */
#include "menus/MenuRefs.h"

#include "platform/ui/InputReceiver.h"

namespace deeper {

void enableReceiver(const Ref<ui::InputReceiver>& receiver, bool on) {
    if (ui::InputReceiver* r = receiver.get()) r->setEnabled(on);
}

} // namespace deeper
