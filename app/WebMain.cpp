// The browser front end: the game on a page, drawn through SDL into the page's canvas (WebGL),
// heard through Web Audio, its progress kept in the browser's IndexedDB. The browser's animation
// frame wakes the page at the display's rate; the game steps fixed 1/60 s frames as real time
// asks, as the window does, and each picture is blended between the last two steps.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/RunKeeper.h"
#include "app/WebLeaderboard.h"
#include "app/Options.h"
#include "content/menu/ListNames.h"
#include "content/menu/WorldBoard.h"
#include "game/core/PreferenceKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/web/WebDevice.h"
#include "platform/backend/web/WebStorage.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/FixedSteps.h"
#include "platform/ui/UISystem.h"

namespace {

// The folder IDBFS keeps; the preference store lives in it.
constexpr const char* kDataFolder = "/data";

// clang-format off
// The page learns of the first drawn frame (it hides its loading bar then) and of failures.
EM_JS(void, ps_page_first_frame, (), { if (Module.psFirstFrame) Module.psFirstFrame(); });
EM_JS(void, ps_page_failed, (const char* message), {
    var text = UTF8ToString(message);
    console.error("penguin-shaft: " + text);
    if (Module.psFailed) Module.psFailed(text);
});
// For tests and curious players: Module.psState() is the headless runner's state line for now,
// Module.psFrames() the frames run.
EM_JS(void, ps_page_expose_state, (void* app), {
    Module.psState = function() { return JSON.parse(UTF8ToString(Module._ps_web_state_line(app))); };
    Module.psFrames = function() { return Module._ps_web_frames(app); };
});
// The world leaderboard for tests: Module.psWorld() is what the records page would show (and,
// under "page", what an open one does show),
// Module.psJoin(name) says yes to taking part as the page's question does, Module.psWatch(id)
// watches a listed run, Module.psWatching() whether a run is being watched.
EM_JS(void, ps_page_expose_world, (void* app), {
    Module.psWorld = function() { return JSON.parse(UTF8ToString(Module._ps_web_world(app))); };
    Module.psJoin = function(name) {
        var n = lengthBytesUTF8(String(name)) + 1;
        var p = Module._ps_web_fetch_buffer(n);
        stringToUTF8(String(name), p, n);
        return Module._ps_web_join(app, p) !== 0;
    };
    Module.psWatch = function(id) { Module._ps_web_watch(app, Number(id)); };
    Module.psWatching = function() { return Module._ps_web_watching(app) !== 0; };
});
// The page's safe-area insets in CSS pixels (side 0 top, 1 right, 2 bottom, 3 left), from
// env(safe-area-inset-*) as the page measures them; 0 where the browser has none.
EM_JS(int, ps_page_safe_inset, (int side), {
    var insets = Module.psSafeArea ? Module.psSafeArea() : null;
    var v = insets ? Number(insets[side]) : 0;
    return isFinite(v) && v > 0 ? Math.round(v) : 0;
});
// clang-format on

class WebApp {
public:
    explicit WebApp(Options options) : options_(std::move(options)) {}

    void Start() { storage_.Mount(kDataFolder); }

    // One animation frame of the browser.
    void Frame() {
        if (failed_) return;
        if (!engine_) {
            // Nothing opens the store before IndexedDB gave the folder back.
            if (storage_.state() == engine::WebStorage::State::Loading) return;
            if (!Open()) {
                failed_ = true;
                emscripten_cancel_main_loop();
            }
            return;
        }
        Step();
    }

    // The page went out of sight: the browser stops animation frames at once, so the game is
    // told now, in a step of its own, rather than when the page comes back. Back in sight, the
    // time away is not owed: the game goes on from where it stopped.
    void VisibilityChanged(bool hidden) {
        if (!engine_) return;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
        e.window.windowID = window_.window() ? SDL_GetWindowID(window_.window()) : 0;
        SDL_PushEvent(&e);
        if (hidden) Step(1);
        last_ = emscripten_get_now();
    }

    int frames() const { return engine_ ? engine_->clock().frameCount() : 0; }
    const char* StateLine() {
        stateLine_ = engine_ ? engine_->Service<engine::RunnerReport>().StateLine() : std::string("null");
        return stateLine_.c_str();
    }

    const char* WorldLine() {
        nlohmann::json out = nullptr;
        if (engine_) {
            const auto& b = engine_->Service<content::WorldBoard>();
            const auto list = [](const content::WorldList& l) {
                static constexpr const char* kStates[] = {"loading", "offline", "refused", "ready"};
                nlohmann::json rows = nlohmann::json::array();
                for (const auto& r : l.rows) rows.push_back({{"id", r.id}, {"name", r.name}, {"score", r.score}, {"place", r.place}});
                return nlohmann::json{{"state", kStates[static_cast<int>(l.state)]}, {"reason", l.reason}, {"rows", rows},
                                      {"playerPlace", l.playerPlace}};
            };
            out = {{"enabled", b.enabled}, {"world", list(b.world)}, {"today", list(b.today)}, {"refusal", b.refusal}};
            // What an open records page shows of them: its tabs, and how many rows of the shown list.
            auto& ui = engine_->Service<engine::UISystem>();
            int rows = 0;
            while (rows < 10 && ui.FindActive("WorldRow" + std::to_string(rows))) ++rows;
            out["page"] = {{"tabs", ui.FindActive("RecordsTabWorld") != nullptr}, {"rows", rows},
                           {"place", ui.FindActive("WorldPlaceLine") != nullptr}, {"join", ui.FindActive("JoinPopup") != nullptr}};
        }
        worldLine_ = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return worldLine_.c_str();
    }
    // As the records page's "yes" with a name: false when the name is not one the lists take.
    bool Join(const std::string& name) {
        if (!engine_ || !content::menu::IsListName(name)) return false;
        auto& prefs = engine_->Service<engine::PreferenceStore>();
        prefs.SetString(PreferenceKeys::LeaderboardJoin, "yes");
        prefs.SetString(PreferenceKeys::LeaderboardName, name);
        if (auto& b = engine_->Service<content::WorldBoard>(); b.joined) b.joined();
        return true;
    }
    void Watch(long long id) {
        if (!engine_) return;
        if (auto& b = engine_->Service<content::WorldBoard>(); b.watch) b.watch(id);
    }
    bool Watching() { return engine_ && engine_->Service<RunKeeper>().watching(); }

private:
    bool Fail(const std::string& message) {
        ps_page_failed(message.c_str());
        return false;
    }

    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return Fail(std::string("cannot draw on this page: ") + SDL_GetError());
        engine::WindowSettings settings;
        std::string error;
        if (!window_.Open(settings, error)) return Fail("cannot draw on this page: " + error);
        renderer_ = std::make_unique<engine::SdlRenderer>(window_.renderer());
        // Web Audio starts suspended until the player's first tap; the page resumes it then.
        sound_ = audio_.Open();

        engine_ = std::make_unique<engine::Engine>();
        engine::Engine& engine = *engine_;
        engine.SetDrawEnabled(true);
        ApplyGeometry();
        engine.Service<engine::UISystem>();
        if (sound_) {
            auto mixer = std::make_unique<engine::SoftwareMixer>(audio_.sampleRate(), engine::SdlAudio::kChannels);
            engine::SoftwareMixer* m = mixer.get();
            engine.Service<engine::AudioSystem>().SetMixer(std::move(mixer), false);
            audio_.SetSource([m](float* out, int frames) { m->Render(out, frames); });
        }
        engine.Service<engine::DeviceService>().SetDevice(
            std::make_unique<engine::WebDevice>(kDataFolder, options_.systemLanguage));
        engine.Service<engine::RenderSystem>().SetBackend(renderer_.get());
        // Until the page knows whether its server is the leaderboard, a records page opened first
        // is built ready for the lists.
        engine.Service<content::WorldBoard>().pending = true;
        if (!PrepareEngine(engine, options_, kDataFolder, error) || !OpenStartScene(engine, options_.startScene, error))
            return Fail(error);
        engine.Service<engine::PreferenceStore>().SetAfterWrite([this] { storage_.Persist(); });
        // Every run is kept as a record beside the store, carried to the page's storage with it.
        engine.Service<RunKeeper>().Open(
            {.folder = std::string(kDataFolder) + "/records", .where = "in the browser", .afterWrite = [this] { storage_.Persist(); }});
        ps_page_expose_state(this);
        // The page's own server, when it is the leaderboard's (its /health says so), is the
        // world leaderboard; a page from any other server is as it always was.
        RunKeeper& keeper = engine.Service<RunKeeper>();
        auto& world = engine.Service<WebLeaderboard>();
        world.Open({.outbox = std::string(kDataFolder) + "/outbox",
                    .afterWrite = [this] { storage_.Persist(); },
                    .watchRecord = [&keeper](const std::string& record, const std::string& what) {
                        return keeper.WatchRecord(record, what);
                    }});
        keeper.SetAfterRun([&world](const std::string& record, bool daily) { world.RunFinished(record, daily); });
        ps_page_expose_world(this);
        emscripten_set_visibilitychange_callback(this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* app) {
            static_cast<WebApp*>(app)->VisibilityChanged(e->hidden != 0);
            return EM_FALSE;
        });
        engine::InterpolationSettings between;
        between.enabled = true;
        engine.Service<engine::RenderSystem>().SetInterpolation(between);
        last_ = emscripten_get_now();
        return true;
    }

    void ApplyGeometry() {
        // A phone's home bar, rounded corners and cut-out: the penguin, the HUD and every
        // control keep out of them; the shaft is drawn on under them.
        window_.SetSafeInsets({ps_page_safe_inset(0), ps_page_safe_inset(1), ps_page_safe_inset(2), ps_page_safe_inset(3)});
        const engine::PlayArea& area = window_.UpdateGeometry();
        engine_->Service<engine::Screen>().SetSize(area.width, area.height);
        renderer_->SetPlayArea(area);
        input_.SetGeometry(area, window_.scaleX(), window_.scaleY());
        input_.SetOutputSize(window_.outputWidth(), window_.outputHeight());
    }

    // Runs the steps real time asks for since the last animation frame (forced: exactly that
    // many), then draws between the last two if the picture changed.
    void Step(int forced = -1) {
        engine::Engine& engine = *engine_;
        engine::WindowRequests requests;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) redraw_ = true;
            input_.Handle(event, engine.Service<engine::Input>(), requests);
        }
        input_.SyncTextInput(engine.Service<engine::Input>());
        if (requests.resized || window_.GeometryChanged()) {
            ApplyGeometry();
            redraw_ = true;
        }
        audio_.SetPaused(input_.inBackground());

        const double now = emscripten_get_now();
        const int due = forced >= 0 ? forced : steps_.TimePassed((now - last_) / 1000.0);
        last_ = now;
        for (int i = 0; i < due; ++i) {
            engine.SetDrawEnabled(i >= due - 2);
            engine.RunFrame(engine::FixedSteps::kStep);
        }
        if (engine.Service<engine::RenderSystem>().PresentBetweenSteps(steps_.alpha(), redraw_)) {
            redraw_ = false;
            window_.Present();
            if (!shown_) {
                shown_ = true;
                ps_page_first_frame();
            }
        }
        audio_.Pump();
    }

    Options options_;
    engine::WebStorage storage_;
    engine::SdlWindow window_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::SdlAudio audio_;
    bool sound_ = false;
    engine::SdlInput input_;
    std::unique_ptr<engine::Engine> engine_;
    engine::FixedSteps steps_;  // the first animation frame runs a step at once
    double last_ = 0;
    bool shown_ = false, redraw_ = true;
    bool failed_ = false;
    std::string stateLine_, worldLine_;
};

// The page's address query (location.search), whole: the options are read from it here, with
// the command line's checks, rather than passed as arguments, which a NUL would cut short.
// clang-format off
EM_JS(int, ps_page_query_length, (), { return lengthBytesUTF8(location.search); });
EM_JS(void, ps_page_query, (char* out, int size), { stringToUTF8(location.search, out, size); });
// clang-format on
std::string AddressQuery() {
    std::string query(static_cast<size_t>(ps_page_query_length()) + 1, '\0');
    ps_page_query(query.data(), static_cast<int>(query.size()));
    query.resize(query.size() - 1);
    return query;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* ps_web_state_line(void* app) { return static_cast<WebApp*>(app)->StateLine(); }
EMSCRIPTEN_KEEPALIVE int ps_web_frames(void* app) { return static_cast<WebApp*>(app)->frames(); }
EMSCRIPTEN_KEEPALIVE const char* ps_web_world(void* app) { return static_cast<WebApp*>(app)->WorldLine(); }
EMSCRIPTEN_KEEPALIVE int ps_web_join(void* app, char* name) {
    const std::string text = name;
    std::free(name);
    return static_cast<WebApp*>(app)->Join(text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ps_web_watch(void* app, double id) { static_cast<WebApp*>(app)->Watch(static_cast<long long>(id)); }
EMSCRIPTEN_KEEPALIVE int ps_web_watching(void* app) { return static_cast<WebApp*>(app)->Watching() ? 1 : 0; }
}

int main(int, char**) {  // the options come from the address, not the arguments
    Options options;
    std::string error;
    if (!ParseAddressOptions(AddressQuery(), options, error)) {
        ps_page_failed(error.c_str());
        return 2;
    }
    // Lives as long as the page.
    auto* app = new WebApp(std::move(options));
    app->Start();
    // 0 frames per second: the browser's animation frame, at the display's rate.
    emscripten_set_main_loop_arg([](void* a) { static_cast<WebApp*>(a)->Frame(); }, app, 0, false);
    return 0;
}
