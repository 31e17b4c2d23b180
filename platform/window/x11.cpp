// SPDX-License-Identifier: MIT
#include "x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "pixel_format.h"
#include "platform/raster/rasteriser.h"

namespace window::x11 {

namespace {

// The pad's comma key: evdev's KEY_KPCOMMA, as every X server with the
// evdev key codes (Xorg, Xwayland, Xvfb) numbers it.
constexpr unsigned PadCommaKeycode = 121 + 8;
// The X keycode of the latest key press, written by noteEvent() and read by padCommaDown(). X
// keycodes start at 8, so the initial 0 matches no key.
unsigned lastKeyPress = 0;

// Depth and storage size differ: a screen of depth 24, for example, commonly keeps each pixel in
// 32 bits. The result is 0 when the server lists no format of this depth, and output() puts that
// to drawable() like any other size.
int bitsPerPixelOf(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats != nullptr) XFree(formats);
    return bits;
}

// The pixel values of the eight colours on a screen of colour cells: shared
// cells of the screen's colour map where it has them free, else the
// nearest colours it holds.
void colourCells(Display* display, Colormap map, Visual* visual, std::uint32_t pixels[8]) {
    std::vector<XColor> held;
    for (int index = 0; index < 8; ++index) {
        raster::Rgba want = raster::colourOf(index);
        XColor colour {};
        // X takes 16 bits per channel; multiplying by 257 spreads 0..255 over the whole range, as
        // 255 * 257 = 65535.
        colour.red = static_cast<unsigned short>(want.red * 257);
        colour.green = static_cast<unsigned short>(want.green * 257);
        colour.blue = static_cast<unsigned short>(want.blue * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        if (XAllocColor(display, map, &colour) != 0) {
            pixels[index] = static_cast<std::uint32_t>(colour.pixel);
            continue;
        }
        // The colour map is read once at most, at the first colour refused a cell, and kept for
        // the later ones.
        if (held.empty()) {
            held.resize(static_cast<std::size_t>(visual->map_entries));
            // XQueryColors looks up the pixel value already set in each entry, so the entries are
            // numbered first.
            for (std::size_t i = 0; i < held.size(); ++i) held[i].pixel = i;
            XQueryColors(display, map, held.data(), static_cast<int>(held.size()));
        }
        long best = -1;
        for (const XColor& c : held) {
            long dr = (c.red >> 8) - want.red, dg = (c.green >> 8) - want.green, db = (c.blue >> 8) - want.blue;
            long distance = dr * dr + dg * dg + db * db;
            // A negative best means that nothing has been compared yet. Among equally near colours
            // the lowest pixel value stays.
            if (best < 0 || distance < best) {
                best = distance;
                pixels[index] = static_cast<std::uint32_t>(c.pixel);
            }
        }
    }
}

// Keeps a picture-sized image on the client's side, converts the changed parts of the canvas into
// it and sends just those rectangles to the window. The display and window come from SDL; the
// image's memory belongs to pixels_.
class X11Output final : public Output {
public:
    X11Output(Display* display, Window window, const XWindowAttributes& attributes, const PixelFormat& format)
        : display_(display),
          window_(window),
          visual_(attributes.visual),
          depth_(attributes.depth),
          converter_(format),
          black_(converter_.pixelOf(0, 0, 0)),
          size_ {attributes.width, attributes.height} {
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        XSetGraphicsExposures(display_, gc_, False);
        // This foreground is what blackAround() fills with.
        XSetForeground(display_, gc_, black_);
    }

    // Asks the server, a round trip, only after windowChanged() has been called; if the request
    // fails, the last known size stands.
    Size size() override {
        if (stale_) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, window_, &attributes) != 0)
                size_ = {attributes.width, attributes.height};
            stale_ = false;
        }
        return size_;
    }

    void windowChanged() override { stale_ = true; }

    // The areas are in picture coordinates; put() adds the placement. The borders are painted only
    // when the whole picture is asked for.
    void show(const std::uint8_t* canvas, const Placement& p, const std::vector<Area>& areas, bool whole) override {
        if (!imageOf(p.width, p.height)) return;
        if (whole) {
            put(canvas, p, {0, 0, p.width, p.height});
            blackAround(p);
        } else {
            for (const Area& a : areas) put(canvas, p, a);
        }
        // Sent as they are: nothing waits for the X server, which copies the
        // pixels from the requests themselves.
        XFlush(display_);
    }

private:
    // Makes image_ fit the picture, reusing it while the size is unchanged. After a failure image_
    // is null, so the next call tries again.
    bool imageOf(int width, int height) {
        if (image_ != nullptr && image_->width == width && image_->height == height) return true;
        if (image_ != nullptr) {
            // XDestroyImage would free the data along with the image, so the pointer is detached
            // first.
            image_->data = nullptr;  // the vector's
            XDestroyImage(image_);
        }
        // Created without data, because the buffer's size depends on the row length, which Xlib
        // works out here: 0 asks for rows padded to 32 bits.
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image_ == nullptr) return false;
        pixels_.assign(static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height), 0);
        // Set again after each assign, which may move the vector's memory.
        image_->data = reinterpret_cast<char*>(pixels_.data());
        return true;
    }

    void put(const std::uint8_t* canvas, const Placement& p, Area a) {
        for (int y = a.y; y < a.y + a.height; ++y) {
            // Canvas rows are packed at 4 bytes a pixel, while image rows have their own length
            // and pixel size. With a width of 640, x 8 and y 2, from is (1280 + 8) * 4 = 5152; for
            // 2-byte pixels in rows of 1280 bytes, to is 2560 + 16 = 2576.
            const long from = (static_cast<long>(y) * p.width + a.x) * 4;
            const long to = static_cast<long>(y) * image_->bytes_per_line + a.x * converter_.bytesPerPixel();
            converter_.convert(canvas + from, a.width, pixels_.data() + to);
        }
        XPutImage(display_, window_, gc_, image_, a.x, a.y, p.x + a.x, p.y + a.y, static_cast<unsigned>(a.width),
                  static_cast<unsigned>(a.height));
    }

    // The window around the picture, black.
    void blackAround(const Placement& p) {
        // This is the size as size() last read it; a later windowChanged() has no effect here
        // until size() is called again.
        const int width = size_.width, height = size_.height;
        const int bottom = p.y + p.height, right = p.x + p.width;
        XRectangle around[4];
        int n = 0;
        // Drops strips that are empty or negative, as when the picture fills or exceeds the
        // window; a negative width would turn into a huge unsigned one.
        auto add = [&](int x, int y, int w, int h) {
            if (w > 0 && h > 0) {
                around[n++] = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                               static_cast<unsigned short>(h)};
            }
        };
        // Top and bottom span the window, the sides only the picture's height, so strips do not
        // overlap. A 640 x 400 picture at (80, 100) in an 800 x 600 window gets two strips of 800
        // x 100 and two of 80 x 400.
        add(0, 0, width, p.y);
        add(0, bottom, width, height - bottom);
        add(0, p.y, p.x, p.height);
        add(right, p.y, width - right, p.height);
        if (n > 0) XFillRectangles(display_, window_, gc_, around, n);
    }

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    PixelConverter converter_;
    unsigned long black_;
    GC gc_;
    XImage* image_ = nullptr;
    std::vector<std::uint8_t> pixels_;
    Size size_;
    bool stale_ = false;
};

}  // namespace

bool inUse() {
    // Null until SDL's video is initialised.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

void useScreenVisual() {
    // A connection of its own, closed again below. Without a display the hint stays as it was.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display))));
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
    XCloseDisplay(display);
}

Output* output(SDL_Window* sdlWindow, const char** failure) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller has, so it must be
    // filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        *failure = "SDL gives no X window";
        return nullptr;
    }
    Display* display = info.info.x11.display;
    Window window = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        *failure = "the X server does not describe the window";
        return nullptr;
    }
    PixelFormat format;
    format.bitsPerPixel = bitsPerPixelOf(display, attributes.depth);
    format.msbFirst = ImageByteOrder(display) == MSBFirst;
    if (!drawable(format.bitsPerPixel)) {
        // Static, because the caller reads the text through *failure after this function has
        // returned.
        static char why[96];
        std::snprintf(why, sizeof why, "its screen's pixels (depth %d, %d bits) are of a size it cannot draw",
                      attributes.depth, format.bitsPerPixel);
        *failure = why;
        return nullptr;
    }
    const int kind = attributes.visual->c_class;
    if (kind == TrueColor || kind == DirectColor) {
        format.redMask = static_cast<std::uint32_t>(attributes.visual->red_mask);
        format.greenMask = static_cast<std::uint32_t>(attributes.visual->green_mask);
        format.blueMask = static_cast<std::uint32_t>(attributes.visual->blue_mask);
    } else {
        // Colour cells: the screen's own colour map, which is the one shown
        // with or without a window manager to install another.
        format.masks = false;
        // The cells must come from the map the window uses. A window with the default visual is
        // given the screen's default map; one with another visual keeps its own, since a map only
        // suits windows of its visual.
        Colormap map = attributes.colormap;
        if (attributes.visual == DefaultVisual(display, DefaultScreen(display))) {
            map = DefaultColormap(display, DefaultScreen(display));
            XSetWindowColormap(display, window, map);
        }
        colourCells(display, map, attributes.visual, format.colourPixels);
    }
    // Built on the first call that gets this far; later calls return the same object, whatever
    // window they pass. The caller must not delete it.
    static X11Output theOutput(display, window, attributes, format);  // one window, for the whole run
    return &theOutput;
}

void setTitle(SDL_Window* sdlWindow, const char* utf8) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Atom text = XInternAtom(display, "UTF8_STRING", False);
    for (Atom name : {XInternAtom(display, "_NET_WM_NAME", False), static_cast<Atom>(XA_WM_NAME)}) {
        XChangeProperty(display, info.info.x11.window, name, text, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8), static_cast<int>(std::strlen(utf8)));
    }
    // Xlib buffers requests, so the new title is pushed out now instead of waiting for later
    // traffic.
    XFlush(display);
}

void noteEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // Releases are ignored, so the value lasts until the next press.
    if (x.type == KeyPress) lastKeyPress = x.xkey.keycode;
}

// Meaningful while the SDL key event that follows the noted press is being handled.
bool padCommaDown() { return lastKeyPress == PadCommaKeycode; }

}  // namespace window::x11
