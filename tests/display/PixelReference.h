#pragma once
// Screens compared with small reference images kept beside the tests, as
// binary PPM files. Where only rectangles and bitmaps are drawn a match is
// exact; where text is drawn, a few pixels may differ, as font rendering
// varies a little between FreeType versions. ZAVEX_UPDATE_REFERENCES=1
// writes the screens as the new references instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/Display.h"

namespace pixel_test {

using zx::display::PixelCopy;
using zx::display::PixelRect;
using zx::display::Rgb;

inline PixelCopy Crop(const PixelCopy& from, PixelRect part)
{
    PixelCopy out{part.right - part.left, part.bottom - part.top, {}};
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            out.pixels.push_back(from.pixels[static_cast<std::size_t>(y) * from.width + x]);
    return out;
}

inline void WritePpm(const std::string& path, const PixelCopy& image)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (Rgb p : image.pixels) {
        const char rgb[3] = {static_cast<char>(zx::display::RedOf(p)), static_cast<char>(zx::display::GreenOf(p)),
                             static_cast<char>(zx::display::BlueOf(p))};
        out.write(rgb, 3);
    }
}

// Empty (width 0) when the file is missing or not a PPM of 8-bit channels.
inline PixelCopy ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    if (!(in >> magic >> width >> height >> depth) || magic != "P6" || depth != 255 || width <= 0 || height <= 0)
        return {};
    in.get();
    PixelCopy image{width, height, {}};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
    for (std::size_t i = 0; i < bytes.size(); i += 3)
        image.pixels.push_back(zx::display::MakeRgb(bytes[i], bytes[i + 1], bytes[i + 2]));
    return image;
}

struct Tolerance {
    std::vector<PixelRect> exact; // areas of rectangles and bitmaps only
    double textShare = 0.0;       // how many of the other pixels may differ
};

inline std::string ReferencePath(const std::string& name)
{
    return std::string(ZAVEX_PIXEL_REFERENCES) + "/" + name + ".ppm";
}

// A screen against its reference; on a mismatch the screen is written
// beside the test program to be looked at.
inline void ExpectMatchesReference(const PixelCopy& screen, const std::string& name, const Tolerance& tolerance)
{
    const std::string path = ReferencePath(name);
    if (const char* update = std::getenv("ZAVEX_UPDATE_REFERENCES"); update && *update == '1') {
        WritePpm(path, screen);
        return;
    }
    const PixelCopy reference = ReadPpm(path);
    ASSERT_EQ(reference.width, screen.width) << name << ": reference missing or of another size";
    ASSERT_EQ(reference.height, screen.height) << name;
    int exactMisses = 0, otherMisses = 0, others = 0;
    std::ostringstream where;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            bool inExact = false;
            for (const PixelRect& area : tolerance.exact)
                inExact = inExact || area.contains(x, y);
            const std::size_t i = static_cast<std::size_t>(y) * screen.width + x;
            const bool differs = screen.pixels[i] != reference.pixels[i];
            if (inExact && differs && exactMisses++ < 5)
                where << " (" << x << "," << y << ")";
            if (!inExact) {
                ++others;
                otherMisses += differs;
            }
        }
    const bool matches = exactMisses == 0 && otherMisses <= tolerance.textShare * others;
    if (!matches)
        WritePpm(name + ".actual.ppm", screen);
    EXPECT_EQ(exactMisses, 0) << name << ": pixels of shapes differ at" << where.str();
    EXPECT_LE(otherMisses, tolerance.textShare * others) << name << ": too many pixels of text differ";
}

} // namespace pixel_test
