/*
 * Sends notifications as D-Bus method calls through a libdbus that is opened at run time. The
 * first show() connects, which loads the library, resolves its functions and opens a private
 * session-bus connection; later calls reuse that connection. A failed attempt is remembered in
 * `failed`, which makes later calls return at once and available() report false. Text is cleaned
 * to UTF-8 before it is put into a message.
 */
#include "game/services/DesktopNotificationDisplay.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace game {

namespace {

// The few pieces of the bus library's interface used here, declared the way the library defines them.
struct BusError {
    // The library writes into this struct through a pointer, so field order and sizes must keep
    // matching its own DBusError.
    const char* name;
    const char* message;
    unsigned int bits;
    void* padding;
};
// The library's message iterator is a plain struct the caller allocates; this is comfortably larger.
struct alignas(16) BusIter {
    unsigned char storage[256];
};
constexpr int kSessionBus = 0;
// D-Bus type codes are the ASCII values of their signature letters.
constexpr int kTypeString = 's';
constexpr int kTypeUint32 = 'u';
constexpr int kTypeInt32 = 'i';
constexpr int kTypeArray = 'a';

// Replaces bytes that are not valid UTF-8 (the bus library refuses such strings, loudly).
std::string validUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length, and 0 marks a byte that cannot start
        // one. For "ã" (C3 A3), C3 >> 5 is 6, so the length is 2, and A3 >> 6 is 2, a proper
        // continuation byte.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string fails here, before the loop below could read
        // past it. A zero byte is replaced too, since it would end the C string early.
        bool ok = len > 0 && i + len <= s.size() && c != 0;
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out += '?';
            // Only one byte is skipped, so valid text after a broken lead byte survives: C3
            // followed by "A" becomes "?A".
            ++i;
        }
    }
    return out;
}

// Accepts either a non-empty address variable or an existing `bus` entry in the user's runtime
// directory. Passing the error code makes a failed file check count as "no" instead of throwing.
bool sessionBusAnnounced() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtimeDir && *runtimeDir && std::filesystem::exists(std::string(runtimeDir) + "/bus", ec);
}

}  // namespace

// Owns the connection and the table of library functions. The pointers are usable only after
// connect() has returned true, so show() calls it before notify().
struct DesktopNotificationDisplay::Bus {
    void* library = nullptr;
    void* connection = nullptr;
    bool failed = false;

    // These signatures are written by hand and must match the library's, because dlsym gives no
    // type checking. The `unsigned` results are its booleans, where 0 means failure.
    void (*errorInit)(BusError*) = nullptr;
    void (*errorFree)(BusError*) = nullptr;
    void* (*busGetPrivate)(int, BusError*) = nullptr;
    void (*setExitOnDisconnect)(void*, unsigned) = nullptr;
    void* (*newMethodCall)(const char*, const char*, const char*, const char*) = nullptr;
    void (*iterInitAppend)(void*, BusIter*) = nullptr;
    unsigned (*appendBasic)(BusIter*, int, const void*) = nullptr;
    unsigned (*openContainer)(BusIter*, int, const char*, BusIter*) = nullptr;
    unsigned (*closeContainer)(BusIter*, BusIter*) = nullptr;
    unsigned (*send)(void*, void*, std::uint32_t*) = nullptr;
    void (*flush)(void*) = nullptr;
    void (*messageUnref)(void*) = nullptr;
    void (*connectionClose)(void*) = nullptr;
    void (*connectionUnref)(void*) = nullptr;

    template <class F>
    bool resolve(F& fn, const char* name) {
        fn = reinterpret_cast<F>(dlsym(library, name));
        return fn != nullptr;
    }

    bool connect() {
        if (connection) return true;
        if (failed) return false;
        // Set before the first step that can fail, so that each early return below leaves it true;
        // only the successful end clears it.
        failed = true;  // until proven otherwise; one try per run
        if (!sessionBusAnnounced()) return false;
        library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        // The chain stops at the first missing symbol, and no library function is called unless
        // all were found.
        bool ok = resolve(errorInit, "dbus_error_init") && resolve(errorFree, "dbus_error_free") &&
                  resolve(busGetPrivate, "dbus_bus_get_private") &&
                  resolve(setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect") &&
                  resolve(newMethodCall, "dbus_message_new_method_call") &&
                  resolve(iterInitAppend, "dbus_message_iter_init_append") &&
                  resolve(appendBasic, "dbus_message_iter_append_basic") &&
                  resolve(openContainer, "dbus_message_iter_open_container") &&
                  resolve(closeContainer, "dbus_message_iter_close_container") &&
                  resolve(send, "dbus_connection_send") && resolve(flush, "dbus_connection_flush") &&
                  resolve(messageUnref, "dbus_message_unref") &&
                  resolve(connectionClose, "dbus_connection_close") &&
                  resolve(connectionUnref, "dbus_connection_unref");
        if (!ok) return false;
        BusError error;
        // The struct starts out uninitialised, and the library requires this call before an error
        // is passed to it.
        errorInit(&error);
        // A private connection belongs to this object alone, which is what allows the destructor
        // to close it; libdbus forbids closing a shared one.
        connection = busGetPrivate(kSessionBus, &error);
        errorFree(&error);
        if (!connection) return false;
        // A bus that goes away must not take the game with it.
        setExitOnDisconnect(connection, 0);
        failed = false;
        return true;
    }

    bool notify(const std::string& summary, const std::string& body, const std::string& icon) {
        void* message = newMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "Notify");
        if (!message) return false;
        std::string app = "Rodovia", iconName = validUtf8(icon), title = validUtf8(summary),
                    text = validUtf8(body);
        // appendBasic takes the address of the value, which for a string means the address of a
        // char pointer. Hence these named pointers, and the strings behind them must stay
        // unchanged while the arguments are appended.
        const char* appP = app.c_str();
        const char* iconP = iconName.c_str();
        const char* titleP = title.c_str();
        const char* textP = text.c_str();
        // In the Notify call, 0 replaces no earlier notification and a timeout of -1 leaves the
        // duration to the desktop.
        std::uint32_t replaces = 0;
        std::int32_t timeout = -1;
        BusIter args, actions, hints;
        iterInitAppend(message, &args);
        // The order of the chain is the argument order Notify expects: application, replaced id,
        // icon, summary, body, actions, hints, timeout. Actions and hints are sent as empty
        // containers because the signature still requires them.
        bool ok = appendBasic(&args, kTypeString, &appP) && appendBasic(&args, kTypeUint32, &replaces) &&
                  appendBasic(&args, kTypeString, &iconP) && appendBasic(&args, kTypeString, &titleP) &&
                  appendBasic(&args, kTypeString, &textP) &&
                  openContainer(&args, kTypeArray, "s", &actions) && closeContainer(&args, &actions) &&
                  openContainer(&args, kTypeArray, "{sv}", &hints) && closeContainer(&args, &hints) &&
                  appendBasic(&args, kTypeInt32, &timeout);
        // Sending only queues the message and flush() writes it out. No reply is awaited, so true
        // means the call was sent, not that the desktop displayed it.
        ok = ok && send(connection, message, nullptr);
        if (ok) flush(connection);
        // Drops this method's own reference on success and failure alike; the library keeps its
        // own for a queued message.
        messageUnref(message);
        return ok;
    }

    ~Bus() {
        if (connection) {
            // A private connection must be closed before its last reference is released.
            connectionClose(connection);
            connectionUnref(connection);
        }
        // The library stays loaded: the window layer may share it, and unloading it buys nothing.
    }
};

DesktopNotificationDisplay::DesktopNotificationDisplay() : bus_(std::make_unique<Bus>()) {}
DesktopNotificationDisplay::~DesktopNotificationDisplay() = default;

// Stays true until a connection attempt has failed, so it also returns true before the first
// show().
bool DesktopNotificationDisplay::available() const {
    return !bus_->failed;
}

bool DesktopNotificationDisplay::show(const NotificationChannel&, const LocalNotification& n) {
    if (!bus_->connect()) return false;
    return bus_->notify(n.title, n.text, n.largeIcon.empty() ? n.smallIcon : n.largeIcon);
}

}  // namespace game
