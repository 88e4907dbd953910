// Starting the game window as a player does: with no display it says so and stops, and with no sound
// device it plays silent with one line about it and none of the sound library's own chatter.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "RunnerSupport.h"

namespace {

int linesWith(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(word) != std::string::npos;
    return n;
}

TEST(WindowStart, WithoutADisplayTheGameSaysSoAndExitsWithOne) {
    auto dir = e2e::tempDir("nodisplay");
    auto r = e2e::run("--frames 600 --prefs " + dir.string(),
                      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + dir.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(WindowStart, WithoutASoundDeviceOneLineSaysTheGameIsSilent) {
    auto dir = e2e::tempDir("nosound");
    // An ALSA card that does not exist: the library probes it and complains at length. It also keeps a few
    // bytes from the device it failed to open, which is not this test's business.
    auto r = e2e::run(
        "--frames 30 --prefs " + dir.string(),
        "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CARD=NoSuchCard ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(linesWith(r.out, "silent"), 1) << r.out;
    for (const char* noise : {"ALSOFT", "ALSA lib", "sound clip"})
        EXPECT_EQ(linesWith(r.out, noise), 0) << r.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
