/*
 * Plays a scene without a visible window and reports through telemetry, messages and an exit code.
 * Arguments become RunnerOptions; the script, the watches and the end condition are parsed before
 * the runtime is built, and scene settings are queued before the scene loads. Each pass of the
 * loop then advances time, applies the input that is due, runs one frame, writes telemetry and may
 * take the screenshot. Watched addresses are checked for form early but resolved only after the
 * first frame, when objects made at start exist.
 */
#include "Runner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "CommandLine.h"
#include "GameSetup.h"
#include "InterfaceScreenshot.h"
#include "engine/core/Address.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Runtime.h"

#ifndef RODOVIA_SOURCE_DIR
// The fallback when the build does not define the source folder: content is then looked for in
// "./content" under the working directory.
#define RODOVIA_SOURCE_DIR "."
#endif

namespace app {

using engine::Json;

std::string defaultContentDir() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("RODOVIA_CONTENT"); env && *env) return env;
    return std::string(RODOVIA_SOURCE_DIR) + "/content";
}

namespace {

// Splits at commas outside square brackets and drops empty pieces: "A,b[1,2],,c" gives "A",
// "b[1,2]" and "c". After an unclosed "[" the depth stays above 0, so the rest of the text remains
// one piece.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;  // keeps "a[1,2]" together
    for (char c : s) {
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

// An option given twice keeps its last value, except --watch and --set, which add to their lists.
// A negative seconds, frames or screenshotAt means "not given", which is why the checks after the
// loop test the sign. When parsing fails, o may already hold the options read so far.
bool parseRunnerArgs(const std::vector<std::string>& args, RunnerOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i lands on the next option.
        auto value = [&](std::string& out) { return nextValue(args, i, out, error); };
        std::string v;
        if (a == "--headless") continue;
        if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--seconds") {
            // A missing value and a malformed one end in the same message: the text set by
            // nextValue is overwritten here.
            if (!value(v) || !parseNumber(v, o.seconds) || o.seconds < 0)
                return error = "--seconds needs a number >= 0", false;
        } else if (a == "--frames") {
            double f;
            if (!value(v) || !parseWhole(v, f))
                return error = "--frames needs a whole number from 0 to 2^53", false;
            o.frames = static_cast<long>(f);
        } else if (a == "--frame-dt") {
            if (!value(v) || !parseNumber(v, o.frameDt) || o.frameDt <= 0 || o.frameDt > 1)
                return error = "--frame-dt needs a number in (0, 1]", false;
        } else if (a == "--seed") {
            double s;
            if (!value(v) || !parseWhole(v, s))
                return error = "--seed needs a whole number from 0 to 2^53", false;
            o.seed = static_cast<unsigned long long>(s);
        } else if (a == "--input") {
            if (!value(o.inputPath)) return false;
        } else if (a == "--watch") {
            if (!value(v)) return false;
            for (auto& w : splitList(v)) o.watch.push_back(w);
        } else if (a == "--telemetry") {
            if (!value(o.telemetryPath)) return false;
        } else if (a == "--until") {
            if (!value(o.until)) return false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            // Splits at the first "=", so the value may contain more of them: "Car:Body.name=a=b"
            // sets Car:Body.name to "a=b". An empty address is refused, an empty value is not.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                return error = "--set needs PATH:Component.field=VALUE", false;
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return false;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--screen") {
            if (!value(v) || !parseSize(v, 16, 16, o.screenWidth, o.screenHeight))
                return error = "--screen needs WIDTHxHEIGHT", false;
        } else if (a == "--no-interface") {
            o.screenshotInterface = false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return false;
        } else if (a == "--at") {
            if (!value(v) || !parseNumber(v, o.screenshotAt) || o.screenshotAt < 0)
                return error = "--at needs seconds >= 0", false;
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    if (o.scene.empty()) return error = "--scene NAME is required", false;
    // Zero counts as given, so --seconds 0 with --frames 0 is refused too. With neither,
    // runHeadless chooses a frame limit.
    if (o.seconds >= 0 && o.frames >= 0) return error = "give --seconds or --frames, not both", false;
    // Without --at the picture is taken in the first frame, because t is already past 0 when the
    // loop compares them.
    if (!o.screenshotPath.empty() && o.screenshotAt < 0) o.screenshotAt = 0;
    return true;
}

namespace {

// A value given on the command line: JSON, or a bare word taken as a string (an enum name).
Json parseSetValue(const std::string& text) {
    try {
        // 3, true and "x" in quotes are read as JSON; Red is not valid JSON and becomes the string
        // "Red". A word that is also JSON, such as true, needs its own quotes to be taken as a
        // string.
        return Json::parse(text);
    } catch (const Json::parse_error&) {
        return Json(text);
    }
}

struct Script {
    std::vector<Json> events;  // sorted by t, file order kept for equal t
    std::vector<double> frameTimes;
};

// Takes a bare list of events, or an object with "events" and an optional "frameTimes" and no
// other field. Each event is checked here, before a runtime exists, so applyDueEvents can read "t"
// and "call" without testing them again. On failure out may hold part of the script.
bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::string text, why;
    if (!engine::readTextFile(path, engine::kMaxDataFileBytes, text, why))
        return error = "input script " + path + " " + why, false;
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return error = path + ": not valid JSON: " + e.what(), false;
    }
    const Json* events = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "events" && it.key() != "frameTimes")
                return error = path + ": unknown field \"" + it.key() + "\"", false;
        // contains comes first because [] on a Json that is not const would add the missing key as
        // null.
        if (!j.contains("events") || !j["events"].is_array())
            return error = path + ": \"events\" must be a list", false;
        events = &j["events"];
        if (j.contains("frameTimes")) {
            if (!j["frameTimes"].is_array())
                return error = path + ": \"frameTimes\" must be a list of numbers", false;
            for (size_t i = 0; i < j["frameTimes"].size(); ++i) {
                const Json& f = j["frameTimes"][i];
                if (!f.is_number() || f.get<double>() <= 0 || f.get<double>() > 1)
                    return error =
                               path + ": frameTimes[" + std::to_string(i) + "] must be a number in (0, 1]",
                           false;
                out.frameTimes.push_back(f.get<double>());
            }
        }
    } else if (!j.is_array()) {
        return error = path + ": a script is a list of events or {\"events\": [...]}", false;
    }
    for (size_t i = 0; i < events->size(); ++i) {
        const Json& e = (*events)[i];
        std::string where = path + ": event " + std::to_string(i);
        // e is const, and [] on a const Json must not be used with a missing key, so the order of
        // these tests matters.
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0)
            return error = where + ": needs \"t\" (seconds >= 0)", false;
        std::string err;
        if (e.contains("call")) {
            engine::Address a;
            // The address must name one operation on one object: a static address, more than one
            // step or an empty field is refused even though it parsed.
            if (!e["call"].is_string() || !engine::Address::parse(e["call"].get<std::string>(), a, err) ||
                a.isStatic || a.steps.size() != 1 || a.steps[0].field.empty())
                return error = where + ": bad \"call\" (expected ObjectPath:Component.Operation) " + err,
                       false;
            if (e.contains("args") && !e["args"].is_array())
                return error = where + ": \"args\" must be a list", false;
        } else if (!validateInputEvent(e, err)) {
            return error = where + ": " + err, false;
        }
        out.events.push_back(e);
    }
    // The sort lets applyDueEvents walk the list with a single index and stop at the first event
    // that still lies ahead.
    std::stable_sort(out.events.begin(), out.events.end(), [](const Json& a, const Json& b) {
        return a["t"].get<double>() < b["t"].get<double>();
    });
    return true;
}

}  // namespace

namespace {

// Exit codes: a failure while running, bad arguments or data.
constexpr int kRunFailed = 1;
constexpr int kBadInput = 2;

// An empty list prints nothing and counts as success, so callers can return the result as it is.
bool reportAll(const std::vector<std::string>& errors, std::ostream& err) {
    for (auto& e : errors) err << "rodovia: " << e << "\n";
    return errors.empty();
}

// Checks only how an address is written. Whether it leads to a value is found out by
// afterFirstFrame.
bool parseWatches(const std::vector<std::string>& list, std::vector<engine::Address>& out,
                  std::ostream& err) {
    for (const std::string& w : list) {
        engine::Address a;
        std::string error;
        if (!engine::Address::parse(w, a, error)) {
            err << "rodovia: --watch " << w << ": " << error << "\n";
            return false;
        }
        out.push_back(a);
    }
    return true;
}

// Has to run before loadScene, so that the settings are waiting when the scene is read. The
// address is parsed here just to refuse a malformed one with a message; the runtime is given its
// text.
bool addSceneOverrides(engine::Runtime& rt, const std::vector<std::pair<std::string, std::string>>& sets,
                       std::ostream& err) {
    for (auto& [address, text] : sets) {
        engine::Address a;
        std::string error;
        if (!engine::Address::parse(address, a, error)) {
            err << "rodovia: --set " << address << ": " << error << "\n";
            return false;
        }
        rt.addSceneOverride(address, parseSetValue(text));
    }
    // Objects made at start do not exist when the file is read: those settings wait for the first frame.
    rt.holdMissingSceneOverrides(true);
    return true;
}

// Errors in the scene end the run before held settings are tried. Settings whose object is still
// missing get another attempt in afterFirstFrame.
bool loadScene(engine::Runtime& rt, const std::string& scene, std::ostream& err) {
    std::vector<std::string> loadErrors = rt.loadSceneNow(scene);
    if (!loadErrors.empty()) {
        err << "rodovia: scene \"" << scene << "\" has errors:\n";
        for (auto& e : loadErrors) err << "  " << e << "\n";
        return false;
    }
    // Objects made while the scene switched on (awake) take theirs before the first frame.
    return reportAll(rt.applyHeldSceneOverrides(false), err);
}

// Where the telemetry lines go: standard output ("-"), a file, or nowhere.
class TelemetryOut {
  public:
    // With an empty path stream_ stays null, and wanted() then tells the loop not to build lines
    // at all. Otherwise it points at the caller's out or at file_ inside this object, so out must
    // outlive the object and the object must not be moved once open.
    bool open(const std::string& path, std::ostream& out, std::ostream& err) {
        path_ = path;
        if (path.empty()) return true;
        if (path == "-") {
            stream_ = &out;
            return true;
        }
        // Opening empties a file that already exists.
        file_.open(path);
        if (!file_) {
            err << "rodovia: cannot write " << path << "\n";
            return false;
        }
        stream_ = &file_;
        return true;
    }
    bool wanted() const { return stream_ != nullptr; }
    // Needs a stream, so the loop asks wanted() first. False makes runHeadless stop at once with
    // kRunFailed.
    bool write(const Json& line, std::ostream& err) {
        (*stream_) << line.dump() << "\n";
        if (*stream_) return true;
        err << "rodovia: telemetry could not be written to " << path_ << " (" << std::strerror(errno)
            << "); stopping\n";
        return false;
    }
    // Buffered lines reach the file only here: a full disk may show only now.
    bool finish(std::ostream& err) {
        bool ok = true;
        if (stream_ && !stream_->flush()) ok = failed(err);
        // When the lines go to standard output, file_ was never opened and only the flush above
        // counts.
        if (file_.is_open()) {
            file_.close();
            if (!file_) ok = failed(err);
        }
        return ok;
    }

  private:
    bool failed(std::ostream& err) const {
        err << "rodovia: telemetry could not be written to " << path_ << " (" << std::strerror(errno)
            << ")\n";
        return false;
    }

    std::string path_;
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};

// Events whose time this frame reaches apply at its start, in file order.
void applyDueEvents(engine::Runtime& rt, const Script& script, size_t& next, double t,
                    const std::string& scriptPath) {
    // The 1e-9 allows for rounding in the summed frame times: sixty steps of 1/60 may add up to
    // slightly less than 1, and an event at t=1 must still fall in that frame. next belongs to the
    // caller and only grows, so an event is applied once.
    while (next < script.events.size() && script.events[next]["t"].get<double>() <= t + 1e-9) {
        const Json& e = script.events[next++];
        std::string why;
        if (e.contains("call")) {
            engine::Address a;
            // The result is not tested because loadScript has already parsed the same text
            // successfully.
            engine::Address::parse(e["call"].get<std::string>(), a, why);
            engine::LoadContext ctx;
            ctx.file = scriptPath;
            if (!a.call(rt, e.value("args", Json::array()), ctx))
                why = ctx.errors.empty() ? "failed" : ctx.errors[0];
        } else {
            applyInputEvent(rt, e, why);
        }
        // An event that could not apply is logged as a warning; the run goes on and the exit code
        // is not touched.
        if (!why.empty())
            rt.log().warning("input script at t=" + std::to_string(e["t"].get<double>()) + ": " + why);
    }
}

// Watched addresses resolve once the first frame has run: objects made at start (a vehicle's sound
// sources, its door markers) exist only from then on. One that does not resolve now is an error.
bool afterFirstFrame(engine::Runtime& rt, const std::vector<engine::Address>& watches, std::ostream& err) {
    // Held settings go in before the watches are read, so a setting that still cannot apply is
    // reported first and ends the run as bad input.
    if (!reportAll(rt.applyHeldSceneOverrides(true), err)) return false;
    for (const engine::Address& a : watches) {
        engine::Json v;
        std::string error;
        // The value read is dropped; this only proves that the address resolves.
        if (!a.read(rt, v, error)) {
            err << "rodovia: --watch " << a.text << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

// One watch A:B.c reading 3 in the first frame, at t=0.5, gives frame 1, t 0.5, the time scale and
// values {"A:B.c": 3}. The loop counts frames from 0 and the line from 1. Values are keyed by the
// address text, so a watch given twice appears once. An address that stops resolving later does
// not end the run, unlike in afterFirstFrame.
Json telemetryLine(engine::Runtime& rt, const std::vector<engine::Address>& watches, long frame, double t,
                   std::set<std::string>& nanWarned) {
    Json values = Json::object();
    for (const engine::Address& a : watches) {
        engine::Json v;
        std::string why;
        if (!a.read(rt, v, why)) {
            v = nullptr;  // the object may have been destroyed
        } else if (v.is_null() && !nanWarned.count(a.text)) {
            // The caller keeps this set for the whole run, so an address warns once and not again
            // in each frame that its value stays null.
            nanWarned.insert(a.text);
            rt.log().warning("--watch " + a.text + " is not a number (written as null)");
        }
        values[a.text] = std::move(v);
    }
    return {{"frame", frame + 1},
            {"t", t},
            {"timeScale", engine::Time::timeScale()},
            {"values", std::move(values)}};
}

bool screenshot(engine::Runtime& rt, const RunnerOptions& o, std::ostream& err) {
    std::string why;
    const bool shot = o.screenshotInterface ? takeInterfaceScreenshot(rt, o.screenshotPath, why)
                                            : takeScreenshot(rt, o.screenshotPath, why);
    if (!shot) err << "rodovia: screenshot failed: " << why << "\n";
    return shot;
}

}  // namespace

// Bad input and a failed telemetry write return at once. A failed screenshot only sets exitCode,
// so the remaining frames still run and their telemetry is still written.
int runHeadless(const RunnerOptions& o, std::ostream& out, std::ostream& err) {
    Script script;
    std::string error;
    if (!o.inputPath.empty() && !loadScript(o.inputPath, script, error)) {
        err << "rodovia: " << error << "\n";
        return kBadInput;
    }
    std::vector<engine::Address> watches;
    if (!parseWatches(o.watch, watches, err)) return kBadInput;
    // The end condition must resolve after the first frame, as a watch does.
    std::vector<engine::Address> until;
    if (!o.until.empty()) {
        engine::Address a;
        if (!engine::Address::parse(o.until, a, error)) {
            err << "rodovia: --until " << o.until << ": " << error << "\n";
            return kBadInput;
        }
        until.push_back(a);
    }
    // The end condition is resolved together with the watches but stays out of the telemetry,
    // which is given watches alone.
    std::vector<engine::Address> resolved = watches;
    resolved.insert(resolved.end(), until.begin(), until.end());

    engine::Runtime::Options ro;
    ro.contentDir = o.contentDir.empty() ? defaultContentDir() : o.contentDir;
    ro.seed = o.seed;
    ro.waitForBackgroundWork = true;
    engine::Runtime rt(ro);
    rt.log().echo = true;
    setUpGame(rt, o.screenWidth, o.screenHeight, /*windowed=*/false);
    // Without --prefs no store is opened here. With it, a store that cannot be opened ends the
    // run, whereas the windowed game plays on.
    if (std::string problem; !o.prefsDir.empty() && !usePrefStoreIn(rt, o.prefsDir, problem)) {
        err << "rodovia: " << problem << "\n";
        return kRunFailed;
    }
    if (!addSceneOverrides(rt, o.sets, err) || !loadScene(rt, o.scene, err)) return kBadInput;
    TelemetryOut telemetry;
    // Opened only after the scene has loaded, so a refused scene or setting leaves an earlier
    // telemetry file as it was.
    if (!telemetry.open(o.telemetryPath, out, err)) return kRunFailed;

    long maxFrames = o.frames;
    // With neither limit given, the run ends after 600 frames at the latest, which is 10 seconds
    // at the default 1/60. This also bounds a run that has only --until.
    if (maxFrames < 0 && o.seconds < 0) maxFrames = 600;
    double t = 0;
    size_t nextEvent = 0;
    std::set<std::string> nanWarned;
    bool screenshotTaken = false;
    bool untilMet = false;
    int exitCode = 0;
    for (long frame = 0;; ++frame) {
        // The limits are tested before a frame starts, so --frames 0 runs none, and then the
        // watches are never resolved either.
        if (maxFrames >= 0 && frame >= maxFrames) break;
        // --seconds 1 at 1/60 gives 60 frames: without the 1e-9 a sum just below 1 would let a
        // 61st run.
        if (o.seconds >= 0 && t >= o.seconds - 1e-9) break;
        if (rt.quitRequested()) break;
        // With frameTimes [0.02, 0.03] frame 0 lasts 0.02, frame 1 lasts 0.03, and from frame 2 on
        // --frame-dt applies.
        double dt =
            frame < static_cast<long>(script.frameTimes.size()) ? script.frameTimes[frame] : o.frameDt;
        // t becomes the time at the end of this frame before events are applied: an event at
        // t=0.01 is due in the very first frame of 1/60.
        t += dt;
        applyDueEvents(rt, script, nextEvent, t, o.inputPath);
        rt.frame(static_cast<float>(dt));
        // Comes before the first telemetry line, so an address that does not resolve ends the run
        // without a line written.
        if (frame == 0 && !afterFirstFrame(rt, resolved, err)) return kBadInput;
        if (telemetry.wanted() && !telemetry.write(telemetryLine(rt, watches, frame, t, nanWarned), err))
            return kRunFailed;
        if (!o.screenshotPath.empty() && !screenshotTaken && t >= o.screenshotAt - 1e-9) {
            // Set before the attempt, so a failed screenshot is not tried again in each later
            // frame, nor reported below as never reached.
            screenshotTaken = true;
            if (!screenshot(rt, o, err)) exitCode = kRunFailed;
        }
        // One frame more once the end condition holds, for what the game does in answer on its next
        // frame (a payment is saved with the balance shown on the next frame).
        if (untilMet) break;
        if (!until.empty()) {
            engine::Json v;
            std::string why;
            // Only a JSON true ends the run: the number 1 does not, and an address that can no
            // longer be read counts as not met. If it turns true after frame 9, frame 10 still
            // runs in full and then the break above ends the loop.
            untilMet = until[0].read(rt, v, why) && v == true;
        }
    }
    // A picture due later than the last frame makes the run fail, whether a limit, --until or the
    // game's own quit ended it.
    if (!o.screenshotPath.empty() && !screenshotTaken) {
        err << "rodovia: the run ended before --at " << o.screenshotAt << "\n";
        exitCode = kRunFailed;
    }
    if (!telemetry.finish(err)) exitCode = kRunFailed;
    return exitCode;
}

}  // namespace app
