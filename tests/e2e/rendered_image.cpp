/*
 * Runs rsvg-convert through the shell to draw an SVG into a temporary PNG beside it, then decodes
 * that with libpng into RGBA pixels. Each way out of renderSvg removes the PNG. `ok` turns true
 * only after the last decoding step; until then a failure leaves its reason in `why`.
 */
#include "rendered_image.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace talmorix::e2e {

namespace {

// The shell takes everything between single quotes literally but the quote itself, so each one
// closes, adds an escaped quote and reopens: a'b becomes 'a'\''b'.
std::string quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool rendererAvailable() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

RenderedImage renderSvg(const std::string& svgPath) {
    RenderedImage image;
    const std::string png = svgPath + ".png";
    const std::string complaints = svgPath + ".rsvg-log";
    const std::string command =
        "rsvg-convert --format=png -o " + quoted(png) + " " + quoted(svgPath) + " 2>" + quoted(complaints);
    const int status = std::system(command.c_str());
    const std::string said = fileText(complaints);
    unlink(complaints.c_str());
    // A warning counts as a failure even at status 0. The status is the raw wait status, so exit 1
    // shows as 256.
    if (status != 0 || !said.empty()) {
        image.why = "rsvg-convert failed (status " + std::to_string(status) + "): " + said;
        unlink(png.c_str());
        return image;
    }

    png_image decoder{};
    decoder.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&decoder, png.c_str())) {
        image.why = std::string("cannot read the rendered PNG: ") + decoder.message;
        unlink(png.c_str());
        return image;
    }
    decoder.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(decoder.width);
    image.height = static_cast<int>(decoder.height);
    // libpng writes straight into this buffer, with rows packed since the stride passed is 0.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&decoder, nullptr, image.pixels.data(), 0, nullptr)) {
        image.why = std::string("cannot decode the rendered PNG: ") + decoder.message;
        png_image_free(&decoder);
        unlink(png.c_str());
        return image;
    }
    unlink(png.c_str());
    image.ok = true;
    return image;
}

}  // namespace talmorix::e2e
