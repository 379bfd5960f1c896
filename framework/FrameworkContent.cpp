/*
 * Registers InputManager with the content layer under the string its TypeName() returns.
 */
#include "framework/FrameworkContent.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/InputManager.h"

void RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<Murn::InputManager>("InputManager");
}
