// SPDX-License-Identifier: MIT
// The picture through SDL's window surface (Wayland, and any video driver
// but X11): SDL keeps it in a texture of its own and converts the picture's
// pixels to the surface's format as it copies them in.
#include <vector>

#include "output.h"

namespace window {

namespace {

class SurfaceOutput final : public Output {
public:
    explicit SurfaceOutput(SDL_Window* window) : window_(window) {}

    Size size() override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        return screen == nullptr ? Size {} : Size {screen->w, screen->h};
    }

    void show(const std::uint8_t* canvas, const Placement& p, const std::vector<Area>& areas, bool whole) override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (screen == nullptr) return;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(canvas), p.width, p.height,
                                                                  32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (picture == nullptr) return;
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        if (whole) {
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            SDL_Rect to {p.x, p.y, p.width, p.height};
            SDL_BlitSurface(picture, nullptr, screen, &to);
            SDL_UpdateWindowSurface(window_);
        } else {
            sent_.clear();
            for (const Area& a : areas) {
                SDL_Rect from {a.x, a.y, a.width, a.height};
                SDL_Rect to {p.x + a.x, p.y + a.y, a.width, a.height};
                if (SDL_BlitSurface(picture, &from, screen, &to) == 0 && to.w > 0 && to.h > 0) sent_.push_back(to);
            }
            if (!sent_.empty()) SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
        }
        SDL_FreeSurface(picture);
    }

private:
    SDL_Window* window_;
    std::vector<SDL_Rect> sent_;
};

}  // namespace

Output* surfaceOutput(SDL_Window* window, const char** failure) {
    if (SDL_GetWindowSurface(window) == nullptr) {
        *failure = SDL_GetError();
        return nullptr;
    }
    static SurfaceOutput output(window);  // one window, for the whole run
    return &output;
}

}  // namespace window
