#pragma once
// The development run's debug overlay (--dev): the framework's shape calls and debug lines are
// collected and replayed into the 3D view's lines after every frame; the lines show while the
// frame-rate label does (F3 toggles both). Without --dev all of it stays inert.
namespace eng {
class Engine;
}

// Turns the overlay on or off for a run of `engine`.
void InstallDebugOverlay(eng::Engine& engine, bool dev);
// Undoes InstallDebugOverlay and forgets the lines.
void RemoveDebugOverlay(eng::Engine& engine);
