/*
 * Keeps the current light: the first one enabled holds the slot until it is disabled, which
 * empties it.
 */
#include "engine/graphics/Light.h"

#include "engine/Object.h"

namespace eng {

namespace {
Ref<Light> g_current;
}

Light* Light::Current() {
    return g_current.Get();
}

void Light::OnEnable() {
    if (!g_current) {
        g_current = this;
    }
}

void Light::OnDisable() {
    if (g_current.Get() == this) {
        g_current = nullptr;
    }
}

} // namespace eng
