// The window's back buffer hands the presenter only the box that changed
// since it last looked, with those pixels, in bands that tile the box, and
// everything after a resize or an exposure; what is drawn while the
// presenter takes a box is in the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/display/SharedSurface.h"

namespace {

using zx::display::MakeRgb;
using zx::display::PixelBand;
using zx::display::PixelRect;
using zx::display::Rgb;
using zx::display::SharedSurface;

const zx::display::CellFont kFont(5, 16);

// What the presenter is handed: the box, and its pixels gathered from the
// bands; every band must lie in the box, and each row of it come once.
struct Taken {
    PixelRect box;
    std::vector<Rgb> pixels; // rows of the box's width
    int bands = 0;
};

Taken TakeChanges(SharedSurface& surface)
{
    Taken taken;
    std::vector<PixelRect> bandBoxes;
    std::vector<Rgb> band;
    int nextRow = 0;
    taken.box = surface.takeChanges(band, [&](const PixelBand& b) {
        if (taken.bands++ == 0)
            nextRow = b.box.top;
        EXPECT_EQ(b.box.top, nextRow) << "bands follow each other down the box";
        EXPECT_EQ(b.pixels.size(), static_cast<std::size_t>(b.box.right - b.box.left) * (b.box.bottom - b.box.top));
        nextRow = b.box.bottom;
        taken.pixels.insert(taken.pixels.end(), b.pixels.begin(), b.pixels.end());
        bandBoxes.push_back(b.box);
    });
    for (const PixelRect& b : bandBoxes) {
        EXPECT_EQ(b.left, taken.box.left);
        EXPECT_EQ(b.right, taken.box.right);
    }
    if (taken.bands > 0) {
        EXPECT_EQ(bandBoxes.front().top, taken.box.top);
        EXPECT_EQ(bandBoxes.back().bottom, taken.box.bottom) << "the bands cover the box";
    }
    return taken;
}

TEST(SharedSurface, ThePresenterGetsTheBoxOfWhatChangedOnceThenNothing)
{
    SharedSurface surface(64, 32, kFont);
    Taken taken = TakeChanges(surface);
    EXPECT_EQ(taken.box, (PixelRect{0, 0, 64, 32})) << "a new surface is shown whole";
    EXPECT_EQ(taken.pixels.size(), 64u * 32u);
    taken = TakeChanges(surface);
    EXPECT_TRUE(taken.box.empty());
    EXPECT_EQ(taken.bands, 0);

    const Rgb red = MakeRgb(255, 0, 0);
    surface.fillRect({10, 4, 14, 6}, red);
    surface.fillRect({20, 8, 22, 9}, red);
    taken = TakeChanges(surface);
    EXPECT_EQ(taken.box, (PixelRect{10, 4, 22, 9}));
    ASSERT_EQ(taken.pixels.size(), 12u * 5u);
    EXPECT_EQ(taken.pixels[0], red);           // (10, 4)
    EXPECT_EQ(taken.pixels[4 * 12 + 11], red); // (21, 8)
    EXPECT_EQ(taken.pixels[4 * 12 + 0], 0u);   // (10, 8): inside the box, not drawn

    // Drawing off the surface, or clipped away, changes nothing.
    surface.fillRect({70, 0, 80, 10}, red);
    surface.drawText(0, 0, "hidden", red, red, {0, 0, 0, 0});
    EXPECT_TRUE(TakeChanges(surface).box.empty());
}

TEST(SharedSurface, ALargeBoxComesInSeveralBandsThatTileIt)
{
    SharedSurface surface(1280, 800, kFont);
    for (int y = 0; y < 800; y += 7)
        surface.fillRect({0, y, 1280, y + 1}, MakeRgb(y % 256, 3, 5));
    const Taken taken = TakeChanges(surface);
    EXPECT_GT(taken.bands, 1);
    ASSERT_EQ(taken.pixels, surface.copy().pixels);
}

TEST(SharedSurface, AResizeOrAnExposureShowsEverythingAgain)
{
    SharedSurface surface(64, 32, kFont);
    TakeChanges(surface);
    surface.resize(40, 20);
    EXPECT_EQ(surface.width(), 40);
    EXPECT_EQ(TakeChanges(surface).box, (PixelRect{0, 0, 40, 20}));
    surface.changedAll();
    EXPECT_EQ(TakeChanges(surface).box, (PixelRect{0, 0, 40, 20}));
    EXPECT_EQ(surface.copy().pixels.size(), 40u * 20u);
}

// A painter draws, and resizes, while the presenter takes boxes of many
// bands into a screen of its own; once the painter stops, one more take
// leaves the screen as the surface is, however their turns fell.
TEST(SharedSurface, WhatIsDrawnWhileABoxIsTakenIsInTheNextOne)
{
    // Small enough for the sanitizers, wide enough for several bands a box.
    constexpr int kWidth = 400, kHeight = 240, kTakes = 40, kResizeRound = 50;
    SharedSurface surface(kWidth, kHeight, kFont);
    std::vector<Rgb> screen(static_cast<std::size_t>(kWidth) * kHeight);
    std::atomic<int> takes{0};
    std::atomic<bool> painting{true};
    std::thread painter([&] {
        for (int round = 0; takes.load() < kTakes || round <= kResizeRound; ++round) {
            const int y = (round * 37) % kHeight, x = (round * 13) % kWidth;
            surface.fillRect({0, y, kWidth, y + 9}, MakeRgb(round % 256, 255 - round % 256, 7));
            surface.fillRect({x, 0, x + 3, kHeight}, MakeRgb(1, round % 256, 2));
            if (round == kResizeRound) {
                surface.resize(kWidth, kHeight / 2);
                surface.resize(kWidth, kHeight);
            }
        }
        painting.store(false);
    });
    std::vector<Rgb> copied;
    auto present = [&] {
        surface.takeChanges(copied, [&](const PixelBand& band) {
            const int width = band.box.right - band.box.left;
            for (int y = band.box.top; y < band.box.bottom; ++y)
                std::copy_n(band.pixels.begin() + static_cast<std::ptrdiff_t>(y - band.box.top) * width, width,
                            screen.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + band.box.left);
        });
        takes.fetch_add(1);
    };
    while (painting.load())
        present();
    painter.join();
    present();
    EXPECT_EQ(screen, surface.copy().pixels);
}

} // namespace
