/*
 * An entry into the trigger resolves to the body that entered, and that body is placed at a
 * randomly picked destination before the sound plays. onCreate prepares the audio source and turns
 * the box into a trigger, which the entry handler depends on. The id and physics time of the last
 * move are kept between calls to drop repeats.
 */
#include "game/garage/Teleporte.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Teleporte::onCreate() {
    emissorDeSom = GetComponent<engine::AudioSource>();
    if (emissorDeSom) {
        emissorDeSom->playOnAwake = false;
        emissorDeSom->loop = false;
        // The source may have started on its own creation, before this one.
        emissorDeSom->Stop();
    }
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->isTrigger = true;
    else
        runtime().log().warning("Teleporte on \"" + gameObject()->path() +
                                "\" has no box collider to be entered.");
}

void Teleporte::onTriggerEnter(engine::Collider* other) {
    if (destinos.empty() || rotinaIniciada || !other) return;
    engine::Runtime& rt = runtime();
    engine::Rigidbody* body = other->attachedRigidbody();
    engine::GameObject* moving = body ? body->gameObject() : other->gameObject();
    const double now = rt.time().fixedTime;
    // If three colliders of one body enter in the same step, the first call moves it and the other
    // two match both id and time and stop here.
    if (moving->id() == lastMovedId_ && now == lastMovedAt_) return;
    int pick = rt.random().Range(0, static_cast<int>(destinos.size()));
    engine::Transform* to = destinos[static_cast<size_t>(pick)];
    if (to && rt.isAlive(to->gameObject())) {
        moving->transform().SetPositionAndRotation(to->position(), to->rotation());
        lastMovedId_ = moving->id();
        lastMovedAt_ = now;
        if (destruirAoColidir) StartCoroutine(remover(), "remover");
    }
    if (!audioTeleporte.empty() && emissorDeSom) {
        emissorDeSom->clip = audioTeleporte;
        emissorDeSom->Play();
    }
}

engine::Coroutine Teleporte::remover() {
    // From here on onTriggerEnter returns at its first check, so nothing more is teleported during
    // the wait.
    rotinaIniciada = true;
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->setEnabled(false);
    co_await engine::WaitForSeconds(5.0f);
    runtime().Destroy(gameObject());
}

}  // namespace game
