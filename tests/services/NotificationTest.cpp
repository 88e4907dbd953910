/*
 * Follows a reminder from the scene that schedules it to the display that shows it. Loading the
 * scene lets a NotificationManager register a channel and queue a notification with the service,
 * and running a frame lets the service show what is due. The fixture gives the service a clock
 * that moves only when a test moves it and a display that records, so ten minutes pass at once.
 * Two tests do without the fixture: one has no service, the other uses the desktop display with no
 * session bus.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/input/InputTypes.h"
#include "game/services/DesktopNotificationDisplay.h"
#include "game/services/NotificationManager.h"
#include "game/services/NotificationService.h"
#include "game/services/ServiceTypes.h"

using game::LocalNotification;
using game::NotificationChannel;
using game::NotificationService;
using game::WallClock;

namespace {

struct Shown {
    NotificationChannel channel;
    LocalNotification notification;
};

class RecordingDisplay : public game::NotificationDisplay {
  public:
    // The list belongs to the fixture, not to the display, because the display is handed over to
    // the service and the tests still need to read what was shown.
    explicit RecordingDisplay(std::vector<Shown>& out) : out_(out) {}
    bool show(const NotificationChannel& c, const LocalNotification& n) override {
        out_.push_back({c, n});
        return true;
    }

  private:
    std::vector<Shown>& out_;
};

struct NotificationFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    std::vector<Shown> shown;
    // A fixed starting time keeps the due times independent of the real clock.
    WallClock::time_point clock = WallClock::time_point(std::chrono::hours(24 * 365 * 50));
    NotificationService* service = nullptr;
    NotificationFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerServiceTypes(rt.types());
        service = &NotificationService::install(rt, std::make_unique<RecordingDisplay>(shown));
        // The lambda reads the member at the time of the call, so adding to clock takes effect
        // without setting the clock again.
        service->setClock([this] { return clock; });
    }
    // A second call loads the scene again and so simulates a restart of the menu while the service
    // lives on.
    void startMenu() {
        auto errors = rt.loadSceneFromJson(
            engine::Json::parse(
                R"({"objects":[{"name":"Reminder","components":[{"type":"NotificationManager"}]}]})"),
            "Menu", "menu.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt.frame(1.0f / 60);
    }
    // Looked up afresh on each call, since a repeated startMenu() brings in a new manager and an
    // earlier pointer would be stale.
    game::NotificationManager* manager() {
        return rt.findByPath("Reminder")->GetComponent<game::NotificationManager>();
    }
};

TEST_F(NotificationFixture, ReminderIsDueTenMinutesAfterStartOnTheDefaultChannel) {
    startMenu();
    ASSERT_EQ(service->pending().size(), 1u);
    const auto& p = service->pending()[0];
    EXPECT_EQ(p.id, manager()->id);
    // 0 is the id of a manager that scheduled nothing and -1 the answer to a failed send, so a
    // real id has to be above both.
    EXPECT_GT(p.id, 0);
    EXPECT_EQ(p.channelId, "default_channel");
    EXPECT_EQ(p.notification.fireTime, clock + std::chrono::seconds(600));
    EXPECT_EQ(p.notification.title, "Hey, não está esquecendo de nada?");
    EXPECT_EQ(p.notification.text, "Entre e jogue a nova atualização com várias novidades!");
    EXPECT_EQ(p.notification.smallIcon, "icon_small");
    EXPECT_EQ(p.notification.largeIcon, "icon_large");
    ASSERT_EQ(service->channels().size(), 1u);
    const auto& c = service->channels()[0];
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic Notification");
    EXPECT_EQ(c.importance, 3);
}

TEST_F(NotificationFixture, SecondStartWithinAMinuteLeavesOneReminderDueAfterIt) {
    startMenu();
    // Copied as a number before the second load replaces the manager that holds it.
    int firstId = manager()->id;
    clock += std::chrono::seconds(40);
    startMenu();
    ASSERT_EQ(service->pending().size(), 1u);
    EXPECT_NE(manager()->id, firstId);
    EXPECT_EQ(service->pending()[0].notification.fireTime, clock + std::chrono::seconds(600));
    EXPECT_EQ(service->channels().size(), 1u);

    // The clock now stands 40 + 599 = 639 s after the first start. The first reminder would have
    // been due at 600 s; the second is due at 40 + 600 = 640 s.
    clock += std::chrono::seconds(599);
    rt.frame(1.0f / 60);
    EXPECT_TRUE(shown.empty());  // the first reminder's time has passed, but it was cancelled
    clock += std::chrono::seconds(1);
    rt.frame(1.0f / 60);
    // The extra frame would reveal a notification that stays queued and is shown twice.
    rt.frame(1.0f / 60);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].channel.id, "default_channel");
    EXPECT_EQ(shown[0].notification.title, "Hey, não está esquecendo de nada?");
    EXPECT_TRUE(service->pending().empty());
}

TEST_F(NotificationFixture, UnknownChannelOrNamelessChannelScheduleNothing) {
    EXPECT_EQ(service->SendNotification({"a", "b", "", "", clock}, "nope"), -1);
    EXPECT_TRUE(rt.log().contains("No notification channel \"nope\"", engine::Log::Level::Warning));
    // The empty field is the first one, the id; the channel does have a name.
    EXPECT_FALSE(service->RegisterNotificationChannel({"", "Nameless", "", 3}));
}

TEST(NotificationManager, WithoutANotificationServiceDoesNothing) {
    // The component type is registered so that the scene loads, but NotificationService::install
    // is left out.
    engine::Runtime bare{engine::Runtime::Options{}};
    bare.log().echo = false;
    game::registerServiceTypes(bare.types());
    ASSERT_TRUE(bare.loadSceneFromJson(
                        engine::Json::parse(
                            R"({"objects":[{"name":"R","components":[{"type":"NotificationManager"}]}]})"),
                        "M", "m.json")
                    .empty());
    bare.frame(1.0f / 60);
    EXPECT_EQ(bare.findByPath("R")->GetComponent<game::NotificationManager>()->id, 0);
}

TEST(DesktopNotificationDisplay, WithoutASessionBusShowsNothingQuietly) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        // getenv returns a pointer that a later setenv or unsetenv may invalidate, so the value is
        // copied. An empty optional keeps "was not set" apart from "was set to nothing".
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto bus = saved("DBUS_SESSION_BUS_ADDRESS"), runtimeDir = saved("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Both variables have to go, because D-Bus clients can also find the session bus through the
    // runtime directory.
    unsetenv("XDG_RUNTIME_DIR");
    game::DesktopNotificationDisplay display;
    // The \xff byte is not valid UTF-8, which D-Bus strings require, so the quiet failure is
    // tested with awkward text too.
    EXPECT_FALSE(
        display.show({"default_channel", "Default Channel", "", 3},
                     {"Título", "Texto \xff inválido", "icon_small", "icon_large", WallClock::now()}));
    EXPECT_FALSE(display.available());
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    if (runtimeDir) setenv("XDG_RUNTIME_DIR", runtimeDir->c_str(), 1);
}

}  // namespace
