/*
 * Fetches a picture on a detached thread and applies it to a material on the frame that finds it
 * ready. skin() checks the input and starts a job, onFrame polls it, and finish() turns its result
 * into a texture or a message. The job is the only state the two threads share, and a non-null
 * job_ means a download is running.
 */
#include "game/garage/URL_texture.h"

#include <thread>

#include "game/garage/SkinImage.h"
#include "game/garage/SkinTarget.h"
#include "game/services/Reachability.h"

namespace game {

void URL_texture::say(const std::string& text) {
    if (mensagem) mensagem->text = text;
}

void URL_texture::skin() {
    if (job_) {
        say("Aguarde: já há um download em andamento.");
        return;
    }
    // Copied before the checks, so url holds the typed text even when the attempt is then refused.
    if (inputText) url = inputText->text;
    if (!Reachability::isReachable()) {
        say("Sem conexão com a internet.");
        return;
    }
    if (url.empty()) {
        runtime().log().info("No url");
        say("Digite o endereço da imagem.");
        return;
    }
    if (!engine::isHttpAddress(url)) {
        say("Use um endereço que comece com http:// ou https://.");
        return;
    }
    job_ = std::make_shared<Job>();
    say("Baixando a imagem...");
    // The thread holds its own reference: if this component goes away first, the job is cancelled and
    // the thread still finishes on memory it owns.
    std::thread([job = job_, address = url, limits = limites] {
        job->result = engine::httpGet(address, limits, &job->cancel);
        // Set last: onFrame reads result without a lock once it sees done, so result must be
        // complete by then.
        job->done = true;
    }).detach();
}

void URL_texture::onFrame() {
    if (job_ && job_->done) {
        // Emptying job_ first ends the busy state, whatever way finish() returns, so the next
        // press can start a download.
        std::shared_ptr<Job> job = std::move(job_);
        finish(*job);
    }
}

void URL_texture::finish(Job& job) {
    const engine::HttpResult& r = job.result;
    std::string why;
    switch (r.error) {
        case engine::HttpError::None:
            break;
        case engine::HttpError::NotHttp:
            why = "O endereço levou a algo que não é http:// ou https://.";
            break;
        case engine::HttpError::TooLarge:
            why = "A imagem passa de 16 MB.";
            break;
        case engine::HttpError::Timeout:
            why = "O servidor demorou demais para responder.";
            break;
        case engine::HttpError::HttpStatus:
            why = "O servidor respondeu com erro " + std::to_string(r.status) + ".";
            break;
        // Cancelling is requested only when the component is destroyed, so there is no one to
        // tell.
        case engine::HttpError::Cancelled:
            return;
        case engine::HttpError::Network:
            why = "Não foi possível baixar a imagem.";
            break;
    }
    std::shared_ptr<engine::Texture2D> texture;
    // An empty why means the download succeeded; decode gets it by reference so that a refused
    // picture can give its reason.
    if (why.empty()) texture = skin::decode(r.body, 0, why);
    if (!texture) {
        runtime().log().warning("URL_texture on \"" + gameObject()->path() + "\": " + url + ": " + why +
                                " (" + r.detail + ")");
        say(why);
        return;
    }
    engine::Material* m = alvo ? alvo->sharedMaterial().get() : skin::materialOf(gameObject());
    if (!m) {
        say("Não há onde aplicar a skin.");
        return;
    }
    m->mainTexture = texture;
    m->color = engine::Color::white();  // the paint colour tints a skin: show its own colours
    say("Skin aplicada.");
}

void URL_texture::onDestroy() {
    if (job_) job_->cancel = true;
    job_.reset();
}

}  // namespace game
