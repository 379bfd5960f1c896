/*
 * Switches the pop-up object off, on request or when a collider belonging to the hole leaves;
 * without a pop-up object, nothing happens.
 */
#include "gameplay/GrinderPopUp.h"

#include "gameplay/ColliderLookup.h"
#include "gameplay/HoleController.h"

void GrinderPopUp::ClosePopUp() {
    if (eng::GameObject* popUp = popUpObject.Get()) {
        popUp->SetActive(false);
    }
}

void GrinderPopUp::OnTriggerExit(eng::Collider& other) {
    eng::GameObject* popUp = popUpObject.Get();
    if (popUp && popUp->activeSelf() && FindOnCollider<HoleController>(other)) {
        ClosePopUp();
    }
}
