// The window's back buffer hands the presenter only the box that changed
// since it last looked, with those pixels, and everything after a resize or
// an exposure.
#include <gtest/gtest.h>

#include "platform/display/window/SharedSurface.h"

namespace {

using zx::display::MakeRgb;
using zx::display::PixelRect;
using zx::display::Rgb;
using zx::display::SharedSurface;

const zx::display::CellFont kFont(5, 16);

TEST(SharedSurface, ThePresenterGetsTheBoxOfWhatChangedOnceThenNothing)
{
    SharedSurface surface(64, 32, kFont);
    std::vector<Rgb> pixels;
    EXPECT_EQ(surface.takeChanges(pixels), (PixelRect{0, 0, 64, 32})) << "a new surface is shown whole";
    EXPECT_EQ(pixels.size(), 64u * 32u);
    EXPECT_TRUE(surface.takeChanges(pixels).empty());
    EXPECT_TRUE(pixels.empty());

    const Rgb red = MakeRgb(255, 0, 0);
    surface.fillRect({10, 4, 14, 6}, red);
    surface.fillRect({20, 8, 22, 9}, red);
    EXPECT_EQ(surface.takeChanges(pixels), (PixelRect{10, 4, 22, 9}));
    ASSERT_EQ(pixels.size(), 12u * 5u);
    EXPECT_EQ(pixels[0], red);           // (10, 4)
    EXPECT_EQ(pixels[4 * 12 + 11], red); // (21, 8)
    EXPECT_EQ(pixels[4 * 12 + 0], 0u);   // (10, 8): inside the box, not drawn

    // Drawing off the surface, or clipped away, changes nothing.
    surface.fillRect({70, 0, 80, 10}, red);
    surface.drawText(0, 0, "hidden", red, red, {0, 0, 0, 0});
    EXPECT_TRUE(surface.takeChanges(pixels).empty());
}

TEST(SharedSurface, AResizeOrAnExposureShowsEverythingAgain)
{
    SharedSurface surface(64, 32, kFont);
    std::vector<Rgb> pixels;
    surface.takeChanges(pixels);
    surface.resize(40, 20);
    EXPECT_EQ(surface.width(), 40);
    EXPECT_EQ(surface.takeChanges(pixels), (PixelRect{0, 0, 40, 20}));
    surface.changedAll();
    EXPECT_EQ(surface.takeChanges(pixels), (PixelRect{0, 0, 40, 20}));
    EXPECT_EQ(surface.copy().pixels.size(), 40u * 20u);
}

} // namespace
