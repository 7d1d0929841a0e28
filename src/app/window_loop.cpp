/*
 * Runs a GameApp in an SDL window until the player quits, the game asks to stop or a time limit
 * passes. Each pass drains the events, measures the real time since the last one, then either
 * steps and draws the game or, while a theatre is open, leaves the game standing and plays the
 * recording. Two lambdas switch between these states and share the saved volume, the notice and
 * the `theatre` pointer, whose being set is what marks the theatre as open. SDL and the window are
 * created first and torn down last, around the scope that holds the drawing objects.
 */
#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/text.h"
#include "game/run_keeper.h"
#include "game/theatre.h"
#include "game/theatre_view.h"
#include "menus/theatre_link.h"
#include "platform/platform.h"

namespace wl {

// Returns 0 after a normal end, and 1 when the window or renderer cannot be made or the scenes
// report an error.
int runWindowed(GameApp& app, const WindowOptions& opt) {
    // Touches come as touches and the mouse as the mouse; we make our own touch from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Read when a renderer is created, so the request also covers the software fallback below,
    // whose flags do not name vsync.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "wreckline: no window: %s\n", SDL_GetError());
        return 1;
    }
    // Started apart from video so that a failure here costs the gamepads and not the window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "wreckline: no gamepads: %s\n", SDL_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The command line accepts sizes down to 16, so they are raised here to the window's minimum:
    // 16x16 opens as 320x200.
    SDL_Window* window = SDL_CreateWindow("Wreckline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(320, opt.width), std::max(200, opt.height), flags);
    if (!window) {
        std::fprintf(stderr, "wreckline: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 320, 200);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        std::fprintf(stderr, "wreckline: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    Services& services = app.services();
    // Libraries that the services already hold are kept. A failed sprite load is reported and the
    // window still opens.
    if (!spriteLibrary(services)) {
        std::string err = loadSpriteLibrary(services);
        if (!err.empty()) std::fprintf(stderr, "wreckline: %s\n", err.c_str());
    }
    if (!clipLibrary(services)) loadClipLibrary(services);
    AudioSystem& audio = app.audio();
    if (!audio.hasDevice())
        std::fprintf(stderr, "wreckline: %s; playing without sound\n", audio.deviceError().c_str());

    int code = 0;
    {
        // The inner scope ends before SDL_DestroyRenderer, so the Renderer and the theatre objects
        // are gone while the SDL renderer they draw with still exists.
        Renderer renderer(sdl);
        SdlInput sdlInput;
        // The theatre, while it is open: the game waits (not stepped, silent) and the theatre's own
        // game plays the run.
        WordBook words(app.options().dataDir);
        std::unique_ptr<Theatre> theatre;
        std::unique_ptr<TheatreView> view;
        std::string notice;
        double noticeUntil = 0, clock = 0;
        float masterVolume = 1;
        // Success is told by `theatre` being set. An empty name or a failed load leaves it null
        // and puts up a notice for 6 seconds of `clock`; the game then goes on with its volume
        // untouched.
        auto openTheatre = [&](const std::string& file) {
            ReplayPlayerOptions po;
            po.dataDir = app.options().dataDir;
            po.dataHash = opt.keeper ? opt.keeper->dataHash() : std::string();
            std::string err;
            theatre = file.empty() ? nullptr : Theatre::open(file, po, err);
            if (!theatre) {
                notice = file.empty() ? words.get("theatre.nothing", "There is no run to replay yet") : err;
                noticeUntil = clock + 6;
                std::fprintf(stderr, "wreckline: theatre: %s\n", notice.c_str());
                return;
            }
            view = std::make_unique<TheatreView>(words);
            // Must not run while a theatre is already open: the volume saved would be the muted 0,
            // and closing would restore silence. The loop keeps to this by looking at requests
            // only in the branch without a theatre.
            masterVolume = services.audio.masterVolume;
            services.audio.masterVolume = 0;
            // app.frame is not called while the theatre is open, so this zero-length update passes
            // the muted volume on now.
            app.audio().update(app.scenes(), 0);
        };
        auto closeTheatre = [&] {
            theatre.reset();
            view.reset();
            services.audio.masterVolume = masterVolume;
        };
        if (!opt.theatreFile.empty()) openTheatre(opt.theatreFile);
        // F3 goes through to the input as the "Debug" button: each scene's debug overlay shows the
        // frame rate and the keys.
        bool fullscreen = opt.fullscreen, running = true;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (running && !app.quit()) {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            // On a high-density screen the output has more pixels than the window has units. If
            // the output size cannot be had, the two are taken as equal.
            if (SDL_GetRendererOutputSize(sdl, &pw, &ph) != 0 || pw <= 0 || ph <= 0) pw = ww, ph = wh;
            auto toPixels = [&](float x, float y) {
                // Mouse positions come in window units: with a 1280 wide window and a 2560 wide
                // output, x 100 becomes 200.
                return Vec2{ww > 0 ? x * float(pw) / float(ww) : x, wh > 0 ? y * float(ph) / float(wh) : y};
            };
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                // Key repeats are skipped, or holding F11 would flip the mode back and forth. It
                // is handled ahead of the theatre, so it works in both states and reaches neither
                // input.
                if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    continue;
                }
                // While the theatre is open the game's input gets no events. If one of them closes
                // it, the rest of the queue goes to the game again.
                if (theatre) {
                    if (view->handle(e, *theatre, pw, ph, toPixels)) closeTheatre();
                    continue;
                }
                sdlInput.handle(e);
            }
            if (!running) break;
            sdlInput.setWindowSize(ww, wh, pw, ph);

            Uint64 now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / double(freq);
            last = now;
            // Adds the whole step, not the clamped one, so a notice lasts real seconds.
            clock += dt;
            if (theatre) {
                theatre->update(std::clamp(dt, 0.0, 0.25));
                renderer.setViewOverride(theatre->view());
                renderer.setInterface(theatre->interface());
                renderer.draw(theatre->game().scenes(), pw, ph);
                // Put back straight away because the same renderer draws the game once the theatre
                // closes, and the theatre's controls are drawn next.
                renderer.setViewOverride(std::nullopt);
                renderer.setInterface(true);
                view->draw(renderer.painter(), *theatre, pw, ph);
                SDL_RenderPresent(sdl);
                double spentT = double(SDL_GetPerformanceCounter() - now) / double(freq);
                // 1/144 s is about 6.94 ms; if 2 ms were spent, the remaining 4.94 is cut to a
                // delay of 4 ms.
                if (spentT < 1.0 / 144) SDL_Delay(Uint32((1.0 / 144 - spentT) * 1000));
                // Skips the game's step and the stopAfter check, so a time limit does not end the
                // window while the theatre is open.
                continue;
            }
            FrameInput in;
            // A dragged window or a debugger stop is not game time.
            in.dt = float(std::clamp(dt, 0.0, 0.25));
            // Recorded with the frame: the on-screen controls a touch lands on depend on it.
            in.screenWidth = pw;
            in.screenHeight = ph;
            sdlInput.read(in);
            // Comes after the real input has been read, so the script can add to it, and before
            // the frame that uses it.
            if (opt.script) opt.script(in);
            app.frame(in);
            // A negative stopAfter means no limit. This frame is still drawn; the loop ends at its
            // next test.
            if (opt.stopAfter >= 0 && app.secondsRun() >= opt.stopAfter) running = false;
            sdlInput.endFrame();
            if (app.quit()) break;

            // The score table's "Replay" or a kept run chosen in the menu: the theatre opens.
            if (Scene* scene = app.scene())
                if (TheatreRequest* req = scene->findModule<TheatreRequest>(); req && req->pending()) {
                    // Copied before clear(), which keeps the request from opening the theatre
                    // again on the next frame. Without a keeper the path for this run is empty,
                    // and openTheatre answers that with its notice.
                    const std::string file = req->thisRun ? (opt.keeper ? opt.keeper->levelRunPath() : "") : req->path;
                    req->clear();
                    openTheatre(file);
                    // Once open, the theatre draws the next picture; after a failure the game is
                    // drawn below with the notice over it.
                    if (theatre) continue;
                }

            renderer.draw(app.scenes(), pw, ph);
            if (clock < noticeUntil) {
                // A 720 pixel high output gives 18 pixel text between y 666 and 702; at 400 the
                // result would be 10, so the floor of 14 applies.
                const float px = std::max(14.0f, float(ph) / 40);
                drawText(renderer.painter(), notice, px, px, float(ph) - px * 3, float(pw) - px, float(ph) - px,
                         TextAlign::Center, {1, 1, 1, 1}, true, {0, 0, 0, 0.8f});
                renderer.painter().flush();
            }
            SDL_RenderPresent(sdl);

            // Without vsync (a software renderer) do not spin faster than the screen can show.
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            if (spent < 1.0 / 144) SDL_Delay(Uint32((1.0 / 144 - spent) * 1000));
        }
        // runWindow returns a non-zero code without going through finishRun, so the error is
        // printed here.
        if (app.scenes().lastError().size()) {
            std::fprintf(stderr, "wreckline: %s\n", app.scenes().lastError().c_str());
            code = 1;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace wl
