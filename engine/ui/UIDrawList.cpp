/*
 * Refills one shared list in place, so a reference from an earlier call shows the new frame too.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/ui/UISystem.h"

namespace eng {

UIDrawList& UIDrawList::Current() {
    static UIDrawList list;
    UISystem::BuildDrawList(list);
    return list;
}

} // namespace eng
