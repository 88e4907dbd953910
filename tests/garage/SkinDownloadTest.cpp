/*
 * Puts a picture on the truck from both of its sources, a typed web address and a local folder,
 * and checks the material and the message shown. Downloads go to a LoopbackServer in the same
 * process: a test fills its routes, calls start(), and then uses SkinFixture::download(), which
 * plays frames while the server's threads answer. The gallery test loads its own scene on the same
 * fixture. The image bytes are made in memory, so no test needs ready-made pictures or an outside
 * network.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/InputField.h"
#include "engine/input/Text.h"
#include "engine/render/ImageProbe.h"
#include "engine/render/MaterialAsset.h"
#include "game/garage/Galeria.h"
#include "game/garage/SeletorDeImagens.h"
#include "game/garage/URL_texture.h"
#include "game/services/Reachability.h"
#include "support/GameRuntime.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Write callback for stb_image_write. ctx is the Bytes being filled, and data is appended because
// the encoder may deliver one file in several calls.
void sink(void* ctx, void* data, int size) {
    auto* out = static_cast<Bytes*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bytes picture(int w, int h, bool jpeg) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;  // red
    Bytes out;
    if (jpeg)
        stbi_write_jpg_to_func(sink, &out, w, h, 3, rgb.data(), 90);
    else
        stbi_write_png_to_func(sink, &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

// A PNG whose header declares 60 000 × 60 000 pixels: a few bytes that would decode to 14 GB.
Bytes bomb() {
    Bytes b = picture(2, 2, false);
    const uint32_t side = 60000;
    // A PNG starts with 8 signature bytes, then the 4-byte length and 4-byte name of its first
    // chunk, so the width is at 16 to 19 and the height at 20 to 23, high byte first. 60000 is
    // 0xEA60, written as 00 00 EA 60. The chunk's checksum is not recomputed.
    for (int i = 0; i < 4; ++i) b[16 + i] = b[20 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    return b;
}

// A one-thread-per-connection HTTP server on the loopback interface, started by the test.
class LoopbackServer {
  public:
    // Each line in head ends in CRLF, but the blank line that closes the headers is left out:
    // serve() adds it after its own Connection header.
    struct Reply {
        std::string head;  // status line and headers
        Bytes body;
        int stallSeconds = 0;  // sends one byte then waits this long before the rest
    };
    // Read by the worker threads without a lock, so it must be complete before start() and left
    // alone afterwards.
    std::map<std::string, Reply> routes;

    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname() then reports. The port is
        // known once the constructor ends, so url() can be used before start().
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    // accept() blocks, so stop_ alone could not end this loop; the destructor also shuts the
    // socket down to wake it. Only this thread adds to workers_.
    void start() {
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) break;
                if (stop_) {
                    close(c);
                    break;
                }
                workers_.emplace_back([this, c] { serve(c); });
            }
        });
    }
    // The order matters: stop_ comes first so that stalled workers quit early, then the socket is
    // shut to wake accept(). The accepting thread is joined before the workers, because until it
    // has ended workers_ can still grow.
    ~LoopbackServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
        for (auto& w : workers_) w.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void serve(int c) {
        std::string req;
        char buf[2048];
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        // Skips the four characters of "GET " and takes what comes before the next space. In "GET
        // /skin.png HTTP/1.1" that space is at 13, so nine characters are taken: /skin.png.
        std::string path = req.substr(4, req.find(' ', 4) - 4);
        auto it = routes.find(path);
        Reply r =
            it != routes.end() ? it->second : Reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", {}};
        std::string head = r.head + "Connection: close\r\n\r\n";
        // With MSG_NOSIGNAL, sending to a client that has hung up returns an error; otherwise
        // SIGPIPE could end the whole test process. A client may well hang up here, since several
        // downloads are broken off on purpose.
        send(c, head.data(), head.size(), MSG_NOSIGNAL);
        size_t sent = 0;
        if (r.stallSeconds > 0 && !r.body.empty()) {
            send(c, r.body.data(), 1, MSG_NOSIGNAL);
            sent = 1;
            // Waits in steps of 100 ms, sixty of them for a stall of 6 s, so that the destructor
            // is not held up for the full time.
            for (int i = 0; i < r.stallSeconds * 10 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        while (sent < r.body.size()) {
            ssize_t n =
                send(c, r.body.data() + sent, std::min<size_t>(65536, r.body.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // Closing is also what marks the end of a body that was sent without a Content-Length.
        close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> workers_;
};

// With length = false the client is not told the size and has to notice an oversized body while it
// arrives.
LoopbackServer::Reply ok(const Bytes& body, const std::string& type, bool length = true) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n";
    if (length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return {head, body};
}

struct SkinFixture : ::testing::Test {
    // The process id keeps parallel runs apart. dir is declared before rt because the initializer
    // of rt uses it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rodovia_skin_" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt = test_support::makeGameRuntime(dir);
    // The blue colour in the scene lets a test see that applying a skin turns the material white.
    // Both limits are cut to 2 s after loading, when the component exists, so that a 6 s stall
    // runs into them quickly.
    SkinFixture() {
        rt->log().echo = false;
        game::Reachability::instance()->settings.force = game::ReachabilityMode::Online;
        auto errors = rt->loadSceneFromJson(engine::Json::parse(R"({"objects":[
          {"name":"Pintura","components":[{"type":"MaterialAsset","material":{"color":[0.2,0.4,0.9,1]}},
            {"type":"URL_texture","inputText":"Campo","mensagem":"Mensagem"}]},
          {"name":"Campo","components":[{"type":"InputField"}]},
          {"name":"Mensagem","components":[{"type":"Text"}]}]})"),
                                            "Oficina", "oficina.json");
        EXPECT_TRUE(errors.empty()) << errors.front();
        rt->frame(1.0f / 60);
        url().limites.totalTimeoutSeconds = 2;
        url().limites.lowSpeedSeconds = 2;
    }
    ~SkinFixture() override {
        // The runtime goes first, so that nothing of it is still using the folder when that is
        // deleted.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    game::URL_texture& url() { return *rt->findByPath("Pintura")->GetComponent<game::URL_texture>(); }
    engine::Material& paint() {
        return *rt->findByPath("Pintura")->GetComponent<engine::MaterialAsset>()->sharedMaterial();
    }
    std::string said() { return rt->findByPath("Mensagem")->GetComponent<engine::Text>()->text; }
    // Types the address, presses the button and plays frames until the download is over.
    std::string download(const std::string& address) {
        rt->findByPath("Campo")->GetComponent<engine::InputField>()->text = address;
        // When skin() refuses the address at once, baixando() is already false, the loop is
        // skipped and the refusal is returned. The 20 s limit turns a download that never ends
        // into a failure instead of a hang.
        url().skin();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (url().baixando() && std::chrono::steady_clock::now() < until) {
            rt->frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(url().baixando()) << address;
        return said();
    }
};

TEST_F(SkinFixture, DownloadedSkinsAndEveryRefusal) {
    LoopbackServer server;
    server.routes["/skin.png"] = ok(picture(64, 32, false), "image/png");
    server.routes["/foto.jpg"] = ok(picture(40, 40, true), "image/jpeg");
    // The typed address is ordinary http, so the refusal has to come from checking the redirect's
    // target as well.
    server.routes["/arquivo"] = {
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n", {}};
    // 17 MiB with no declared length, so the 16 MB limit has to be enforced on the bytes received.
    server.routes["/grande.png"] = ok(Bytes(17u * 1024u * 1024u, 0x89), "image/png", false);
    // Sends one byte and then nothing for 6 s, three times the limit set in the fixture.
    server.routes["/lento.png"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", Bytes(1000, 0x89), 6};
    server.routes["/pagina.html"] = ok(Bytes{'<', 'h', 't', 'm', 'l', '>'}, "text/html");
    server.routes["/bomba.png"] = ok(bomb(), "image/png");
    server.routes["/sumiu.png"] = {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", {}};
    server.start();

    EXPECT_EQ(download(server.url("/skin.png")), "Skin aplicada.");
    ASSERT_NE(paint().mainTexture, nullptr);
    EXPECT_EQ(paint().mainTexture->width(), 64);
    EXPECT_EQ(paint().mainTexture->height(), 32);
    // Had the earlier colour stayed, it would tint the picture.
    EXPECT_EQ(paint().color, engine::Color::white());
    auto png = paint().mainTexture;

    EXPECT_EQ(download(server.url("/foto.jpg")), "Skin aplicada.");
    EXPECT_EQ(paint().mainTexture->width(), 40);

    struct Refusal {
        std::string address;
        std::string message;
    };
    const Refusal refusals[] = {
        {"file:///etc/passwd", "Use um endereço que comece com http:// ou https://."},
        {"ftp://127.0.0.1/skin.png", "Use um endereço que comece com http:// ou https://."},
        {server.url("/arquivo"), "O endereço levou a algo que não é http:// ou https://."},
        {server.url("/grande.png"), "A imagem passa de 16 MB."},
        {server.url("/lento.png"), "O servidor demorou demais para responder."},
        {server.url("/pagina.html"), "O arquivo não é uma imagem PNG ou JPEG."},
        {server.url("/bomba.png"),
         "A imagem é grande demais (60000 × 60000 pixels; o máximo é 4096 × 4096)."},
        {server.url("/sumiu.png"), "O servidor respondeu com erro 404."},
        {"", "Digite o endereço da imagem."},
    };
    auto before = paint().mainTexture;
    for (const Refusal& r : refusals) {
        EXPECT_EQ(download(r.address), r.message) << r.address;
        EXPECT_EQ(paint().mainTexture, before) << r.address;  // the skin on the truck stays
    }
}

TEST_F(SkinFixture, OneDownloadAtATimeAndNoneOffline) {
    LoopbackServer server;
    // A stall of 1 s stays under the 2 s limit but lasts longer than the second press needs.
    server.routes["/lento.png"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", Bytes(1000, 0x89), 1};
    server.start();
    rt->findByPath("Campo")->GetComponent<engine::InputField>()->text = server.url("/lento.png");
    url().skin();
    EXPECT_TRUE(url().baixando());
    url().skin();
    EXPECT_EQ(said(), "Aguarde: já há um download em andamento.");
    // This press is refused too, as the first download is still running. The call is made for its
    // loop, which waits for that download to end so that the offline check starts idle.
    download(server.url("/lento.png"));

    game::Reachability::instance()->settings.force = game::ReachabilityMode::Offline;
    rt->findByPath("Campo")->GetComponent<engine::InputField>()->text = server.url("/lento.png");
    url().skin();
    EXPECT_FALSE(url().baixando());
    EXPECT_EQ(said(), "Sem conexão com a internet.");
}

TEST_F(SkinFixture, GallerySkinFromThePicturesFolder) {
    auto pics = dir / "Imagens";
    std::filesystem::create_directories(pics);
    Bytes png = picture(300, 100, false);
    // The temporary streams close at the end of each statement, so the files are complete before
    // the folder is listed.
    std::ofstream(pics / "caminhao.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(pics / "quebrada.jpg") << "not a picture";
    std::ofstream(pics / "notas.txt") << "skipped";
    auto errors = rt->loadSceneFromJson(engine::Json::parse(R"({"objects":[
      {"name":"Pintura","components":[{"type":"MaterialAsset"}]},
      {"name":"Volante","components":[{"type":"MaterialAsset"}]},
      {"name":"Previa","components":[{"type":"MeshFilter","primitive":"Quad"},{"type":"MeshRenderer"}]},
      {"name":"Botao","components":[{"type":"Text"}]},
      {"name":"Metal","components":[{"type":"Slider"}]},
      {"name":"Liso","components":[{"type":"Slider"}]},
      {"name":"Seletor","components":[{"type":"SeletorDeImagens","painel":"Seletor/Painel",
        "entradas":["Seletor/Painel/E0","Seletor/Painel/E1"]}],
       "children":[{"name":"Painel","active":false,"children":[
         {"name":"E0","components":[{"type":"Button"}],"children":[{"name":"T","components":[{"type":"Text"}]}]},
         {"name":"E1","components":[{"type":"Button"}],"children":[{"name":"T","components":[{"type":"Text"}]}]}]}]},
      {"name":"Galeria","components":[{"type":"Galeria","SkinMat":"Pintura","SkinVolante":"Volante","SkinBtnText":"Botao",
        "Metallic":"Metal","Smoothness":"Liso","ImageSkin":"Previa","seletor":"Seletor"}]}]})"),
                                        "Oficina", "oficina.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    rt->frame(1.0f / 60);
    auto* seletor = rt->findByPath("Seletor")->GetComponent<game::SeletorDeImagens>();
    // Has to be set before PegarImagem(), which opens the panel with the files of this folder.
    seletor->pasta = pics.string();
    auto* galeria = rt->findByPath("Galeria")->GetComponent<game::Galeria>();
    auto mat = [&](const char* o) {
        return rt->findByPath(o)->GetComponent<engine::MaterialAsset>()->sharedMaterial();
    };

    galeria->PegarImagem(128);
    EXPECT_TRUE(rt->findByPath("Seletor/Painel")->activeSelf());
    ASSERT_EQ(seletor->arquivos().size(), 2u);  // the pictures, by name; the text file is not offered
    EXPECT_EQ(rt->findByPath("Seletor/Painel/E0/T")->GetComponent<engine::Text>()->text, "caminhao.png");
    seletor->Cancelar();  // nothing changes
    EXPECT_EQ(mat("Pintura")->mainTexture, nullptr);

    galeria->PegarImagem(128);
    seletor->escolher(0);
    EXPECT_FALSE(rt->findByPath("Seletor/Painel")->activeSelf());
    ASSERT_NE(mat("Pintura")->mainTexture, nullptr);
    // Body, second material and preview change together; scaled down to the largest size asked for.
    EXPECT_EQ(mat("Pintura")->mainTexture->width(), 128);
    // 300 × 100 scaled to a width of 128 gives a height of 42.67, rounded to 43.
    EXPECT_EQ(mat("Pintura")->mainTexture->height(), 43);
    EXPECT_EQ(mat("Volante")->mainTexture, mat("Pintura")->mainTexture);
    EXPECT_EQ(rt->findByPath("Previa")->GetComponent<engine::MeshRenderer>()->material()->mainTexture,
              mat("Pintura")->mainTexture);

    galeria->PegarImagem(128);
    // quebrada.jpg is listed because of its name and fails only when it is loaded, so the error
    // appears on the button.
    seletor->escolher(1);
    EXPECT_EQ(rt->findByPath("Botao")->GetComponent<engine::Text>()->text,
              "Não conseguiu carregar a imagem de " + (pics / "quebrada.jpg").string());

    // The finish follows the sliders every frame.
    rt->findByPath("Metal")->GetComponent<engine::Slider>()->SetValue(0.8f);
    rt->findByPath("Liso")->GetComponent<engine::Slider>()->SetValue(0.3f);
    // The sliders reach the material in this frame; the one named in Smoothness ends up under
    // _Glossiness.
    rt->frame(1.0f / 60);
    EXPECT_FLOAT_EQ(mat("Pintura")->getFloat("_Metallic"), 0.8f);
    EXPECT_FLOAT_EQ(mat("Pintura")->getFloat("_Glossiness"), 0.3f);
}

TEST(ImageProbe, FormatsAndDeclaredSizes) {
    EXPECT_EQ(engine::probeImage(picture(7, 5, false)).width, 7);
    EXPECT_EQ(engine::probeImage(picture(7, 5, true)).height, 5);
    EXPECT_EQ(engine::probeImage(picture(7, 5, true)).format, engine::ImageFormat::Jpeg);
    // The size comes from the header alone: the picture inside is only 2 × 2 pixels.
    EXPECT_EQ(engine::probeImage(bomb()).width, 60000);
    EXPECT_EQ(engine::probeImage(Bytes{'G', 'I', 'F', '8'}).format, engine::ImageFormat::Unknown);
    EXPECT_EQ(engine::probeImage(Bytes{0xFF, 0xD8, 0xFF}).width, 0);  // a cut-off JPEG has no size
}

}  // namespace
