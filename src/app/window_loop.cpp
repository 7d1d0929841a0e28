#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/sdl_input.h"

namespace wl {

int runWindowed(GameApp& app, const WindowOptions& opt) {
    // Touches come as touches and the mouse as the mouse; we make our own touch from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "wreckline: no window: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "wreckline: no gamepads: %s\n", SDL_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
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
        Renderer renderer(sdl);
        SdlInput sdlInput;
        // F3 goes through to the input as the "Debug" button: each scene's debug overlay shows the
        // frame rate and the keys.
        bool fullscreen = opt.fullscreen, running = true;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (running && !app.quit()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    continue;
                }
                sdlInput.handle(e);
            }
            if (!running) break;

            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            if (SDL_GetRendererOutputSize(sdl, &pw, &ph) != 0 || pw <= 0 || ph <= 0) pw = ww, ph = wh;
            sdlInput.setWindowSize(ww, wh, pw, ph);

            Uint64 now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / double(freq);
            last = now;
            FrameInput in;
            // A dragged window or a debugger stop is not game time.
            in.dt = float(std::clamp(dt, 0.0, 0.25));
            // Recorded with the frame: the on-screen controls a touch lands on depend on it.
            in.screenWidth = pw;
            in.screenHeight = ph;
            sdlInput.read(in);
            if (opt.script) opt.script(in);
            app.frame(in);
            if (opt.stopAfter >= 0 && app.secondsRun() >= opt.stopAfter) running = false;
            sdlInput.endFrame();
            if (app.quit()) break;

            renderer.draw(app.scenes(), pw, ph);
            SDL_RenderPresent(sdl);

            // Without vsync (a software renderer) do not spin faster than the screen can show.
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            if (spent < 1.0 / 144) SDL_Delay(Uint32((1.0 / 144 - spent) * 1000));
        }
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
