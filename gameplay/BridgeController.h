#pragma once
// The bridge at the end of a level: a row of pieces that rest sunk below the ground while the
// level is played and rise one after another when the level is complete, just before the hole
// crosses to the next level's area. Each piece starts a little after the one before it and
// draws its own travel time, so they rise in order of their start but need not arrive in order.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec2.hpp>
#include <vector>

class BridgeController : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "BridgeController"; }

    // Local heights of a raised and a sunk piece, and the start delay between two pieces.
    static constexpr float kRaisedHeight = 0.0f;
    static constexpr float kSunkHeight = -5.0f;
    static constexpr float kPieceDelay = 0.05f;

    std::vector<eng::Ref<eng::GameObject>> bridgePieces; // in rising order
    glm::vec2 moveTime{0.1f, 0.5f};                      // shortest and longest travel of a piece

    // Raises the pieces (the level is complete).
    void OpenBridge();
    // Sinks the pieces (the bridge is enabled).
    void CloseBridge();
    // Orders the pieces by world z, smallest first, equal z keeping their order. Edit-time.
    void SortPieces();

    void OnEnable() override { CloseBridge(); }

private:
    void MovePieces(float height);
};
