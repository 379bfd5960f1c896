/*
 * Turns a tap into a run of brush passes on the target's texture. OnFrame casts a ray for the
 * press, and a hit on the target starts a Stamp routine that does one pass per brush. Of the two
 * paint textures, the second holds the paint so far and is read, while the first receives the
 * blended result and is shown. OnCreate must come before OnStart, which clears both and hands the
 * first to the renderer.
 */
#include "gameplay/Paint.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/graphics/TexturePasses.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UITextures.h"

void Paint::OnCreate() {
    eng::UITextures& textures = eng::UITextures::Get();
    _paintTexture = textures.CreateRenderTexture(kTextureSize, kTextureSize, 1);
    _paintTexture1 = textures.CreateRenderTexture(kTextureSize, kTextureSize, 1);
    // One transparent pixel, the source Release copies over both paint textures.
    _texture = textures.CreateImage(1, 1, {0, 0, 0, 0});
}

void Paint::OnStart() {
    Release();
    if (eng::MeshRenderer* target = targetMaterial.Get()) {
        target->mainTexture = _paintTexture;
    }
}

void Paint::OnDestroy() {
    // The paint lives only in these textures: it goes with the component.
    if (eng::MeshRenderer* target = targetMaterial.Get(); target && target->mainTexture == _paintTexture) {
        // Taken off only while it is still ours; another texture set meanwhile stays.
        target->mainTexture = 0;
    }
    eng::UITextures& textures = eng::UITextures::Get();
    for (int id : {_paintTexture, _paintTexture1, _texture}) {
        textures.Release(id);
    }
}

void Paint::Release() {
    eng::TexturePasses& gpu = eng::TexturePasses::Get();
    gpu.Copy(_texture, _paintTexture1);
    gpu.Copy(_texture, _paintTexture);
    _passes.clear();
}

void Paint::OnFrame() {
    // A level's paint cannot name the game scene's camera: it then casts through the current one.
    const eng::Camera* camera = mainCam ? mainCam.Get() : eng::Camera::Current();
    if (!camera) {
        return;
    }
    const eng::PointerEvent* down = nullptr;
    for (const eng::PointerEvent& e : eng::Input::Get().pointerEvents()) {
        if (e.phase == eng::PointerPhase::Began) {
            down = &e;
            // One tap a frame at most: later presses in the same frame are ignored.
            break;
        }
    }
    if (!down) {
        return;
    }
    glm::vec3 origin, direction;
    camera->ScreenPointToRay(down->position, origin, direction);
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(origin, direction, hit) && HitsPaintedObject(hit)) {
        UVPaint(hit.textureCoord, color);
        Log("hit");
    }
}

bool Paint::HitsPaintedObject(const eng::RaycastHit& hit) const {
    // A tap on the road or a house reports that object's texture point; stamped on the painted
    // object it would leave a mark far from where the player touched.
    const eng::MeshRenderer* target = targetMaterial.Get();
    if (!target || !hit.collider) {
        return false;
    }
    const eng::Transform& painted = target->transform();
    const eng::Transform& touched = hit.collider->transform();
    // Either may be the parent: the collider can sit on a child of the renderer's object or on an
    // object above it.
    return touched.IsChildOf(&painted) || painted.IsChildOf(&touched);
}

void Paint::UVPaint(glm::vec2 uvPosition, glm::vec4 stampColor) {
    const float angle = eng::Random::Range(0.0f, 360.0f);
    StartRoutine(Stamp(uvPosition, stampColor, angle));
}

// The parameters are taken by value because the routine outlives its caller's variables.
eng::Routine Paint::Stamp(glm::vec2 uv, glm::vec4 stampColor, float angle) {
    for (std::size_t i = 0; i < brushes.size(); ++i) {
        // Set again for each pass, since another stamp may have changed the shared material during
        // the wait.
        paintMaterial.SetTexture("_BrushTex", brushes[i]);
        paintMaterial.SetFloat("_BrushScale", brushScale.x);
        paintMaterial.SetVector("_Position", glm::vec4(uv, 0.0f, 0.0f));
        paintMaterial.SetColor("_Color", stampColor);
        paintMaterial.SetFloat("_Rotate", angle);
        eng::TexturePasses& gpu = eng::TexturePasses::Get();
        gpu.Blit(_paintTexture1, _paintTexture, paintMaterial);
        // Carries the result back, so the next pass blends on top of it.
        gpu.Copy(_paintTexture, _paintTexture1);
        if (eng::MeshRenderer* target = targetMaterial.Get()) {
            target->mainTexture = _paintTexture;
        }
        _passes.push_back({brushes[i], uv, stampColor, angle, eng::Time::time()});
        // Three brushes land at 0, 0.02 and 0.04 s at the earliest, counted from the first.
        co_await eng::WaitForSeconds{kStampInterval};
    }
}
