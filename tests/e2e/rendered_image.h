// An SVG file rendered to pixels by a real renderer (rsvg-convert), read back
// with libpng, so a test sees a plot the way a user's viewer draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talmorix::e2e {

struct Pixel {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};
static_assert(sizeof(Pixel) == 4, "pixels are read as packed RGBA");

struct RenderedImage {
    bool ok = false;
    std::string why;  // when !ok: the renderer's complaint
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row by row from the top left
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// True when rsvg-convert can be run.
bool rendererAvailable();

// Renders `svgPath` at its own size.
RenderedImage renderSvg(const std::string& svgPath);

}  // namespace talmorix::e2e
