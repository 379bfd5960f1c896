/*
 * Lets a push free a key piece's body and reports, once per piece, that it has dropped below the
 * level.
 */
#include "gameplay/LevelKeyPiece.h"

#include "engine/physics/Rigidbody.h"
#include "gameplay/GameplayHooks.h"

void LevelKeyPiece::ApplyForce(const glm::vec3& force) {
    if (eng::Rigidbody* body = _rigidbody.Get()) {
        // Cleared first, because a kinematic body does not answer to forces.
        body->SetIsKinematic(false);
        body->AddForce(force);
    }
}

void LevelKeyPiece::OnEnable() {
    _rigidbody = gameObject()->GetComponent<eng::Rigidbody>();
}

void LevelKeyPiece::OnFrame() {
    if (!isUnderLevel && transform().position().y < kUnderLevelDepth) {
        // Set before the event, so its listeners already find this piece counted as sunk.
        isUnderLevel = true;
        GameplayHooks::KeyPieceSunkEvent.Invoke();
    }
}
