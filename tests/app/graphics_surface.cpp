// The render surface follows the output size, keeps its text cache bounded,
// and its primitives land where the table coordinates say.
#include "assets/Assets.h"
#include "presentation/GraphicsTesting.h"
#include "presentation/VictoryTesting.h"
#include "support/SceneFixture.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

using Surface = HeadlessScene;

// Point size of a font, recovered by comparing with fonts opened at known sizes.
int pointsOf(TTF_Font* f) {
    // Each candidate size from 6 to 80 points opens a fresh copy of the embedded font; the freesrc
    // argument of 1 hands the memory stream to the probe, so closing the probe also closes the
    // stream. If no size matches, the result is -1, which fails any expected size in the cases.
    for (int points = 6; points <= 80; ++points) {
        TTF_Font* probe = TTF_OpenFontRW(SDL_RWFromConstMem(font_ttf, font_ttf_size), 1, points);
        bool same = TTF_FontHeight(probe) == TTF_FontHeight(f) && TTF_FontAscent(probe) == TTF_FontAscent(f);
        int width = 0, probeWidth = 0;
        // Height and ascent alone could be shared by two neighbouring point sizes; the width of a
        // long string that includes a non-ASCII letter separates them.
        TTF_SizeUTF8(f, "Zarn - Solitär 0123456789", &width, nullptr);
        TTF_SizeUTF8(probe, "Zarn - Solitär 0123456789", &probeWidth, nullptr);
        TTF_CloseFont(probe);
        if (same && width == probeWidth) return points;
    }
    return -1;
}

// One window size and what it must produce. The buffer fields are the frame area, which keeps the
// table's 760 x 650 proportions inside the output. The texture fields can be larger than the frame
// area. The points are those of the normal and the large font.
struct OutputCase {
    int outputWidth, outputHeight;
    int bufferWidth, bufferHeight;
    int textureWidth, textureHeight;  // the frame buffer's, which holds the frame
    int fontPoints, largePoints;
};

// The cases show the frame area fitting the output's proportions: 1000 x 650 and 760 x 1300 both
// give 760 x 650. They also show the texture being picked from larger sizes: 761 x 651 sits in a
// 1075 x 920 target. The fonts scale with the buffer height from 16 and 28 points at 650, with 8
// as the smallest expected size.
TEST_F(Surface, FrameBufferFontsAndScaleFollowTheOutputSize) {
    const OutputCase cases[] = {
        {760, 650, 760, 650, 760, 650, 16, 28},     {1520, 1300, 1520, 1300, 1520, 1300, 32, 56},
        {1141, 975, 1140, 975, 1520, 1300, 24, 42}, {1000, 650, 760, 650, 760, 650, 16, 28},
        {380, 325, 380, 325, 380, 325, 8, 14},      {190, 163, 190, 162, 190, 163, 8, 8},
        {760, 1300, 760, 650, 760, 650, 16, 28},    {761, 651, 761, 650, 1075, 920, 16, 28},
        {1075, 920, 1075, 919, 1075, 920, 23, 40},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight));
        SDL_SetWindowSize(window, c.outputWidth, c.outputHeight);
        int w = 0, h = 0;
        // The cases only mean something if the renderer's output is exactly the window size just
        // set, so a mismatch stops the test instead of checking the wrong size.
        ASSERT_EQ(0, SDL_GetRendererOutputSize(renderer, &w, &h));
        ASSERT_EQ(c.outputWidth, w);
        ASSERT_EQ(c.outputHeight, h);
        ASSERT_NE(Resize::failed, resizeGraphics()) << SDL_GetError();
        EXPECT_EQ(c.bufferWidth, frameArea().w);
        EXPECT_EQ(c.bufferHeight, frameArea().h);
        int tw = 0, th = 0;
        ASSERT_EQ(0, SDL_QueryTexture(frameBuffer, nullptr, nullptr, &tw, &th));
        EXPECT_EQ(c.textureWidth, tw);
        EXPECT_EQ(c.textureHeight, th);
        // The scale comes from the frame area, not from the texture. For example, 1140 x 975 in a
        // 1520 x 1300 texture scales by 1.5 on both axes.
        EXPECT_FLOAT_EQ(c.bufferWidth / 760.0f, drawingScale().x);
        EXPECT_FLOAT_EQ(c.bufferHeight / 650.0f, drawingScale().y);
        EXPECT_EQ(c.fontPoints, pointsOf(textFont(false)));
        EXPECT_EQ(c.largePoints, pointsOf(textFont(true)));
    }
}

// SDL's OpenGL renderer keeps memory for every size of render target it has
// been given; the frame buffer and the trail, remade at every window size,
// must come in a few sizes only.
TEST_F(Surface, RenderTargetsComeInFewSizesHoweverManyTheWindowHas) {
    // One imprint makes the render create the trail texture, so that the trail's size can be
    // collected alongside the frame buffer's.
    setWinImprints({{faceUp(0, 1), 200, 200}});
    std::set<std::pair<int, int>> targets;
    for (int h = 300; h <= 1200; h += 9) {
        // Integer rounding of 760 * h / 650, done by adding half the divisor before dividing. For
        // h = 300 this is (456000 + 650) / 1300 = 351, the first size named below.
        SDL_SetWindowSize(window, (2 * 760 * h + 650) / (2 * 650), h);
        render();
        ASSERT_NE(nullptr, winFlight().winTrail);
        for (SDL_Texture* target : {frameBuffer, winFlight().winTrail}) {
            int tw = 0, th = 0;
            SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
            // A target may be larger than the frame but never smaller, or part of the frame would
            // fall outside it.
            ASSERT_GE(tw, frameArea().w);
            ASSERT_GE(th, frameArea().h);
            targets.insert({tw, th});
        }
    }
    // Removes the imprint and trail set up above, so the tests that follow start without a win
    // animation.
    clearWinAnimation();
    // 101 window sizes, from 351 x 300 to 1403 x 1200; the targets are the
    // series' 380 x 325, 538 x 460, 760 x 650, 1075 x 920 and 1520 x 1300.
    EXPECT_EQ(5u, targets.size());
}

// The frame and the trail drawn in a part of a larger target are pixel for
// pixel what they were in targets of the frame's own size, with the real
// atlas, texts and an imprint at every fractional scale.
TEST_F(Surface, AFrameInALargerTargetIsTheFrameInOneOfItsOwnSize) {
    const AtlasPicture previous = atlasPicture();
    // The real card atlas replaces the current picture, and graphics are rebuilt so their textures
    // come from it. The previous picture is restored at the end.
    setAtlasPicture({card_atlas_bmp, card_atlas_bmp_size});
    freeGraphics();
    ASSERT_TRUE(initGraphics()) << SDL_GetError();
    dropDrawnFrames();
    game.deal(42, 64);
    std::vector<WinStamp> imprints;
    // A grid of imprints that starts above and left of the table, so some imprints are clipped by
    // the frame's edges. Suit and rank vary with position so neighbouring imprints differ.
    for (int y = -60; y < H; y += 110)
        for (int x = -40; x < W; x += 130) imprints.push_back({faceUp((x + y) & 3, 1 + (x + 40) / 130), x, y});
    setWinImprints(imprints);

    // Sizes whose frame area is smaller than the series target chosen for it; the check below
    // flags a size where the two are equal.
    const int sizes[][2] = {{570, 650}, {777, 665}, {1140, 975}, {1233, 1055}, {500, 428}, {1052, 900}, {333, 290}};
    for (const auto& size : sizes) {
        SDL_SetWindowSize(window, size[0], size[1]);
        ASSERT_TRUE(fitFrameBuffer());
        const int bufferWidth = frameArea().w, bufferHeight = frameArea().h;
        SCOPED_TRACE(std::to_string(bufferWidth) + "x" + std::to_string(bufferHeight));
        int tw = 0, th = 0;
        SDL_QueryTexture(frameBuffer, nullptr, nullptr, &tw, &th);
        // When the frame fills its target, both renders use the same size and the comparison
        // proves nothing about drawing into a part of a target.
        EXPECT_TRUE(tw > bufferWidth || th > bufferHeight) << "the frame fills its target: nothing to compare";
        // The trail is dropped so this render repaints it at the new size rather than reusing the
        // previous size's trail.
        dropWinTrail();
        render();
        const Pixels inPart = readPixels(frameBuffer);

        // The frame and the trail again, drawn as before the targets came in
        // a series: in textures of the frame's own size.
        SDL_Texture* ownFrame =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, bufferWidth, bufferHeight);
        SDL_Texture* ownTrail =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, bufferWidth, bufferHeight);
        ASSERT_TRUE(ownFrame && ownTrail) << SDL_GetError();
        // Nearest scaling and no blending on the frame, with blending on the trail. This repeats
        // how the program's own targets are set up, so the only difference between the two renders
        // is the size of the targets.
        SDL_SetTextureScaleMode(ownFrame, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(ownFrame, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(ownTrail, SDL_BLENDMODE_BLEND);
        // The trail starts fully transparent; without the clear it would hold whatever the new
        // texture's memory held.
        SDL_SetRenderTarget(renderer, ownTrail);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        // The global frame buffer is swapped for the own-size texture only for this render, then
        // put back before the texture is destroyed.
        SDL_Texture* const inSeries = frameBuffer;
        frameBuffer = ownFrame;
        dropDrawnFrames();
        paintWinTrailInto(ownTrail);
        render();
        const Pixels inOwn = readPixels(frameBuffer);
        frameBuffer = inSeries;
        SDL_DestroyTexture(ownFrame);
        dropWinTrail();

        // The two reads are compared pixel by pixel, so they must first have the same dimensions.
        ASSERT_EQ(inOwn.width, inPart.width);
        ASSERT_EQ(inOwn.height, inPart.height);
        int differing = 0;
        // Each unequal pixel adds 1 through the bool, so the total counts differing pixels rather
        // than stopping at the first.
        for (size_t i = 0; i < inOwn.argb.size(); ++i) differing += inOwn.argb[i] != inPart.argb[i];
        EXPECT_EQ(0, differing);
    }
    clearWinAnimation();
    // Puts back the previous atlas and the 760 x 650 window and rebuilds graphics, so later tests
    // see the default setup.
    setAtlasPicture(previous);
    freeGraphics();
    SDL_SetWindowSize(window, 760, 650);
    ASSERT_TRUE(initGraphics());
    dropDrawnFrames();
}

// A resize to the same size keeps the buffer, the fonts and the cached text. A real size change
// empties the text cache and drops the trail with its painted-imprint count.
TEST_F(Surface, RebuildFlushesTextsAndDropsTheTrailButAnUnchangedSizeKeepsAll) {
    text("Spiel", 12, 6, black, false);
    SDL_Texture* buffer = frameBuffer;
    TTF_Font* normal = textFont(false);
    ASSERT_EQ(Resize::unchanged, resizeGraphics());
    EXPECT_EQ(buffer, frameBuffer);
    EXPECT_EQ(normal, textFont(false));
    EXPECT_EQ(1u, cachedTexts().size());

    // A trail with an imprint painted.
    setWinImprints({{faceUp(0, 1), 200, 200}});
    renderWinTrail();
    // The window is made the render target again before the resize.
    SDL_SetRenderTarget(renderer, nullptr);
    ASSERT_NE(nullptr, winFlight().winTrail);
    ASSERT_EQ(1u, winFlight().paintedWinStamps);
    SDL_SetWindowSize(window, 1520, 1300);
    ASSERT_TRUE(fitFrameBuffer());
    EXPECT_TRUE(cachedTexts().empty());
    EXPECT_EQ(nullptr, winFlight().winTrail);
    EXPECT_EQ(0u, winFlight().paintedWinStamps);
}

TEST_F(Surface, FailedRebuildChangesNothing) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // A renderer reporting 0 as its maximum texture width gives no size that is sure to fail, so
    // the test is skipped there.
    if (info.max_texture_width == 0) GTEST_SKIP() << info.name << " has no texture size limit to exceed";
    text("Spiel", 12, 6, black, false);
    SDL_Texture* buffer = frameBuffer;
    TTF_Font* normal = textFont(false);
    TTF_Font* big = textFont(true);
    // Twice the largest texture: the new frame buffer cannot be made.
    SDL_SetWindowSize(window, info.max_texture_width * 2, info.max_texture_height * 2);
    EXPECT_EQ(Resize::failed, resizeGraphics());
    // After the failure, every piece of state recorded above is unchanged: buffer, both fonts, the
    // 760 x 650 frame area, scale 1 and the one cached text.
    EXPECT_EQ(buffer, frameBuffer);
    EXPECT_EQ(normal, textFont(false));
    EXPECT_EQ(big, textFont(true));
    EXPECT_EQ(760, frameArea().w);
    EXPECT_EQ(650, frameArea().h);
    EXPECT_FLOAT_EQ(1.0f, drawingScale().x);
    EXPECT_EQ(1u, cachedTexts().size());

    // The scene draws the frame at the size it has, and the next one, at a
    // size that fits, draws.
    render();
    SDL_SetWindowSize(window, 760, 650);
    render();
    EXPECT_EQ(buffer, frameBuffer);
    // Back at 760 x 650 the existing buffer is reused, and the render fills it, as the table-green
    // pixel at 300,300 shows.
    EXPECT_EQ(tableGreen, readPixels(frameBuffer).at(300, 300));
}

TEST_F(Surface, TextCacheIsKeyedByStringColourAndFontAndFlushedWholePast256) {
    SDL_SetRenderTarget(renderer, frameBuffer);
    text("Karte", 0, 0, black, false);
    text("Karte", 0, 0, white, false);
    text("Karte", 0, 0, black, true);
    // Same string, colour and font as the first call, differing only in alpha, so no new entry is
    // made and the count stays 3.
    text("Karte", 0, 0, {0, 0, 0, 17}, false);  // alpha is not part of the key
    EXPECT_EQ(3u, cachedTexts().size());
    EXPECT_EQ(1u, cachedTexts().count(TextKey("Karte", 255, 255, 255, false)));
    EXPECT_EQ(1u, cachedTexts().count(TextKey("Karte", 0, 0, 0, true)));

    text("", 0, 0, black, false);  // nothing to render: nothing cached
    EXPECT_EQ(3u, cachedTexts().size());

    // Strings "3" to "255" add 253 entries on top of the first 3, bringing the cache to exactly
    // 256.
    for (int i = 3; i < 256; ++i) text(std::to_string(i), 0, 0, black, false);
    ASSERT_EQ(256u, cachedTexts().size());
    text("Karte", 0, 0, white, false);
    EXPECT_EQ(256u, cachedTexts().size()) << "a cached text flushes nothing";
    // A 257th distinct key empties the whole cache and then stores only itself.
    text("Zeit: 1", 0, 0, black, false);
    EXPECT_EQ(1u, cachedTexts().size());
    EXPECT_EQ(1u, cachedTexts().count(TextKey("Zeit: 1", 0, 0, 0, false)));
    SDL_SetRenderTarget(renderer, nullptr);
}

TEST_F(Surface, TextLandsPixelForPixelAtEveryScale) {
    for (int scale = 1; scale <= 2; ++scale) {
        SDL_SetWindowSize(window, 760 * scale, 650 * scale);
        ASSERT_TRUE(fitFrameBuffer());
        SDL_SetRenderTarget(renderer, frameBuffer);
        SDL_RenderSetScale(renderer, drawingScale().x, drawingScale().y);
        fill(0, 0, W, H, {0, 128, 0, 255});
        text("Hilfe", 100, 100, black, false);
        const TextImage& image = cachedTexts().at(TextKey("Hilfe", 0, 0, 0, false));
        Pixels f = readPixels(frameBuffer);
        // Ink spans the image's pixel width from the scaled origin, no wider.
        int left = f.width, right = -1;
        // Rows cover the image's height from the scaled origin. Columns start 10 units left of it
        // and end 10 pixels past the image, so ink drawn too early or too late would be found.
        for (int y = 100 * scale; y < 100 * scale + image.height; ++y)
            for (int x = 90 * scale; x < 100 * scale + image.width + 10; ++x)
                if (f.at(x, y) != tableGreen) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(left, 100 * scale);
        EXPECT_LT(right, 100 * scale + image.width);
        // Ink spanning more than half the image's width shows the text was actually drawn, not
        // just that stray pixels fell inside the bounds.
        EXPECT_GT(right - left, image.width / 2);
        SDL_SetRenderTarget(renderer, nullptr);
    }
}

// A patterned ace of spades and back: every pixel differs from its neighbours.
Rgb pattern(int x, int y, int cell) { return {(x * 5 + y * 3 + cell) % 256, (x * x + y) % 256, (x ^ y) & 255}; }

std::vector<unsigned char> patternedAtlas() {
    // A 24-bit picture at the atlas's full size, table green throughout. The two 160 x 224
    // patterned cells are placed at y 0 and y 896.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2080, 1120, 24, SDL_PIXELFORMAT_BGR24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 128, 0));
    for (int cell = 0; cell < 2; ++cell)
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 160; ++x) {
                Rgb c = pattern(x, y, cell);
                SDL_Rect one = {x, y + cell * 896, 1, 1};
                SDL_FillRect(s, &one, SDL_MapRGB(s->format, c.r, c.g, c.b));
            }
    std::vector<unsigned char> bmp = encodeBmp(s);
    SDL_FreeSurface(s);
    return bmp;
}

// At scale 1 a card is 80 x 112 frame pixels drawn from a 160 x 224 cell, so each pixel must be
// the rounded average of a 2 x 2 block. At scale 2 the sizes match and pixels are copied exactly.
TEST_F(Surface, CardsAreTheAtlasCellsAveragedAtScaleOneAndCopiedAtScaleTwo) {
    const std::vector<unsigned char> bmp = patternedAtlas();
    const AtlasPicture previous = atlasPicture();
    ASSERT_TRUE(useAtlas(bmp)) << SDL_GetError();
    for (int scale = 1; scale <= 2; ++scale) {
        SDL_SetWindowSize(window, 760 * scale, 650 * scale);
        ASSERT_TRUE(fitFrameBuffer());
        SDL_SetRenderTarget(renderer, frameBuffer);
        SDL_RenderSetScale(renderer, drawingScale().x, drawingScale().y);
        // A face-up ace drawn at x 10 uses cell 0, and a face-down card drawn at x 200 shows the
        // back from cell 1.
        card({0, 1, true}, 10, 40, false);
        card({2, 7, false}, 200, 40, false);
        Pixels f = readPixels(frameBuffer);
        SDL_SetRenderTarget(renderer, nullptr);
        int mismatches = 0;
        for (int cell = 0; cell < 2; ++cell)
            for (int y = 0; y < 112 * scale; ++y)
                for (int x = 0; x < 80 * scale; ++x) {
                    Rgb expected = pattern(x, y, cell);
                    if (scale == 1) {  // the 2 x 2 block it covers, averaged
                        int r = 0, g = 0, b = 0;
                        for (int k = 0; k < 4; ++k) {
                            Rgb c = pattern(2 * x + k % 2, 2 * y + k / 2, cell);
                            r += c.r;
                            g += c.g;
                            b += c.b;
                        }
                        // The + 2 rounds halves up: channel sums of 9 and 10 give (9 + 2) / 4 = 2
                        // and (10 + 2) / 4 = 3.
                        expected = {(r + 2) / 4, (g + 2) / 4, (b + 2) / 4};
                    }
                    Rgb got = f.at((cell ? 200 : 10) * scale + x, 40 * scale + y);
                    // Every mismatch is counted, but only the first five are reported, to keep the
                    // failure output short.
                    if (got != expected && mismatches++ < 5)
                        ADD_FAILURE() << "scale " << scale << " cell " << cell << " at " << x << "," << y << ": " << got
                                      << " expected " << expected;
                }
        EXPECT_EQ(0, mismatches) << "scale " << scale;
    }
    setAtlasPicture(previous);
    freeGraphics();
    SDL_SetWindowSize(window, 760, 650);
    ASSERT_TRUE(initGraphics());
    dropDrawnFrames();
}

TEST_F(Surface, AnAtlasThatIsNoCardPictureFailsTheGraphics) {
    const AtlasPicture previous = atlasPicture();
    // The first 100000 bytes of the current atlas make a picture that cannot be read whole; the
    // error must name the card atlas.
    std::vector<unsigned char> truncated(previous.bytes, previous.bytes + 100000);
    EXPECT_FALSE(useAtlas(truncated));
    EXPECT_NE(nullptr, std::strstr(SDL_GetError(), "card atlas")) << SDL_GetError();
    // A picture of the atlas's dimensions but 32 bits deep is also refused, so right dimensions
    // alone are not enough.
    SDL_Surface* deep = SDL_CreateRGBSurfaceWithFormat(0, 2080, 1120, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<unsigned char> wrongDepth = encodeBmp(deep);
    SDL_FreeSurface(deep);
    EXPECT_FALSE(useAtlas(wrongDepth));
    setAtlasPicture(previous);
    freeGraphics();
    ASSERT_TRUE(initGraphics());
    dropDrawnFrames();
}

// The raised bevel is at x 10 and the sunken one 90 units to the right, so each probe checks both
// at once through the + 90 offset.
TEST_F(Surface, BevelCoversExactlyItsRectangleWithLightAndDarkEdges) {
    SDL_SetRenderTarget(renderer, frameBuffer);
    SDL_RenderSetScale(renderer, 1, 1);
    fill(0, 0, W, H, {0, 128, 0, 255});
    bevel(10, 20, 30, 40, false);
    bevel(100, 20, 30, 40, true);
    Pixels f = readPixels(frameBuffer);
    SDL_SetRenderTarget(renderer, nullptr);

    struct Probe {
        int x, y;
        Rgb raised;
        Rgb sunken;
    } probes[] = {
        {10, 20, {255, 255, 255}, {96, 96, 96}}, {25, 20, {255, 255, 255}, {96, 96, 96}},
        {10, 40, {255, 255, 255}, {96, 96, 96}}, {39, 40, {64, 64, 64}, {255, 255, 255}},
        {25, 59, {64, 64, 64}, {255, 255, 255}}, {39, 59, {64, 64, 64}, {255, 255, 255}},
        {25, 40, panelGrey, panelGrey},          {40, 40, tableGreen, tableGreen},
        {25, 60, tableGreen, tableGreen},        {9, 40, tableGreen, tableGreen},
    };
    // Probes on the top and left edges, on the bottom and right edges (x 39, y 59), in the
    // interior and one unit outside (x 9, x 40, y 60). Together they show the bevel covers x 10 to
    // 39 and y 20 to 59, with its edge shades swapped between raised and sunken.
    for (const Probe& p : probes) {
        EXPECT_EQ(p.raised, f.at(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(p.sunken, f.at(p.x + 90, p.y)) << p.x + 90 << "," << p.y;
    }
}

}  // namespace
