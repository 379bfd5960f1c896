/*
 * Connects the framework's debug shapes and lines to the engine's line drawing for a development
 * run, and cuts the connection otherwise.
 */
#include "app/DebugOverlay.h"

#include "engine/Engine.h"
#include "engine/graphics/DebugLines.h"
#include "framework/Extension.h"
#include "framework/MurnDebug.h"

void InstallDebugOverlay(eng::Engine& engine, bool dev) {
    Murn::MurnDebug::overlay = dev;
    eng::DebugLines::Get().Clear();
    if (!dev) {
        // Extension's hook is static, so one left by an earlier run must be cleared even when dev
        // is off.
        engine.gizmoHook = nullptr;
        Murn::Extension::DebugLineHook = nullptr;
        return;
    }
    engine.gizmoHook = [] { Murn::MurnDebug::ReplayOverlay(); };
    Murn::Extension::DebugLineHook = [](glm::vec3 from, glm::vec3 to, glm::vec4 color) {
        eng::DebugLines::Get().Line(from, to, color);
    };
}

void RemoveDebugOverlay(eng::Engine& engine) {
    Murn::MurnDebug::overlay = false;
    engine.gizmoHook = nullptr;
    Murn::Extension::DebugLineHook = nullptr;
    eng::DebugLines::Get().Clear();
}
