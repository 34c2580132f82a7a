// race_display_test.cpp -- the clock, title, labels and destination, glyph by glyph through a real font
//
// Each test records what the display hands to the font's glyph drawer and
// compares it with the same font drawing the expected texts at the expected
// places, flags and colours, in the expected order. Texts are checked on their
// own as well, decoded from the glyphs' textures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/font.h"
#include "race/race_screen.h"
#include "tests/gfx/gl_window.h"
#include "tests/race/race_world.h"

namespace {

// Centred on x and with its bottom edge at y. The clock and hint draws use this pair of flags.
constexpr int centreBottom = TextCenterX | TextBottom;

// The arguments of one drawText call: position, alignment flags, text and RGBA colour.
struct TextDraw {
    int x, y, flags;
    const char* text;
    float r, g, b, a;
};

class RaceDisplayTest : public gltest::GlWindowTest {
protected:
    // Rebuilds everything for one font cell size. The recorder is made last because it takes the
    // screen's font by reference.
    void build(int fontCellPx)
    {
        world = std::make_unique<RaceWorld>(fontCellPx);
        // This path is later expected on screen, word for word, under the level number.
        screen = std::make_unique<RaceScreen>("scripts/my_route.txt");
        screen->font = new Font(world->fontPath.c_str(), nullptr);
        recorder = std::make_unique<GlyphRecorder>(*screen->font);
    }
    void SetUp() override
    {
        GlWindowTest::SetUp();
        // Tests that don't call build again use 16-pixel cells.
        build(16);
    }
    void TearDown() override
    {
        // The recorder refers to the screen's font, so it is released before the screen's leave().
        recorder.reset();
        screen->leave();
    }

    // What the font itself draws for these texts, in this order.
    std::vector<GlyphCall> expected(const std::vector<TextDraw>& draws)
    {
        // Clearing before and after keeps these reference draws out of both this result and the
        // next recording. Drawing them with the same font gives the same metrics as the display's
        // own calls.
        recorder->clear();
        for (const TextDraw& d : draws)
            screen->font->drawText(d.x, d.y, d.flags, d.text, d.r, d.g, d.b, d.a);
        std::vector<GlyphCall> calls = recorder->calls;
        recorder->clear();
        return calls;
    }
    template <typename Draw>
    std::vector<GlyphCall> record(Draw draw)
    {
        recorder->clear();
        draw();
        std::vector<GlyphCall> calls = recorder->calls;
        recorder->clear();
        return calls;
    }

    std::unique_ptr<RaceWorld> world;
    std::unique_ptr<RaceScreen> screen;
    std::unique_ptr<GlyphRecorder> recorder;
};

TEST_F(RaceDisplayTest, ClockShowsRunTimeUntilFinishThenFinishTime)
{
    struct Case {
        uint32_t elapsedMs;
        bool finished;
        uint32_t finishTimeMs;
        const char* minutes;
        const char* seconds;
        const char* hundredths;
        const char* reads;
    } cases[] = {
        {0, false, 0, "00", "00", "00", "00:00.00"},
        {59999, false, 0, "00", "59", "99", "00:59.99"},  // a millisecond short of a minute
        {75230, false, 0, "01", "15", "23", "01:15.23"},
        {6000000, false, 0, "100", "00", "00", "100:00.00"},   // minutes are not wrapped
        {6000000, true, 75230, "01", "15", "23", "01:15.23"},  // finished: the clock stands still
        {10, true, 59999, "00", "59", "99", "00:59.99"},       // finish time wins even over a small run time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        screen->elapsed = c.elapsedMs;
        screen->vehicle.finished = c.finished;
        screen->vehicle.finishTime = c.finishTimeMs;

        // Recording only drawClock keeps other parts of the display out of the comparison.
        const std::vector<GlyphCall> actual = record([&] { screen->drawClock(); });

        // The order is part of the check: both separators first, then hundredths, seconds and
        // minutes. Each is a black shadow 2 pixels right and down, followed by the white text.
        // 59999 ms gives 59 s and 999 ms, which is cut down to 99 hundredths. 6000000 ms gives a
        // three-digit 100 minutes.
        EXPECT_EQ(actual, expected({
                              {725, 586, centreBottom, ":", 0, 0, 0, 1},
                              {755, 586, centreBottom, ".", 0, 0, 0, 1},
                              {723, 584, centreBottom, ":", 1, 1, 1, 1},
                              {753, 584, centreBottom, ".", 1, 1, 1, 1},
                              {770, 586, centreBottom, c.hundredths, 0, 0, 0, 1},
                              {768, 584, centreBottom, c.hundredths, 1, 1, 1, 1},
                              {740, 586, centreBottom, c.seconds, 0, 0, 0, 1},
                              {738, 584, centreBottom, c.seconds, 1, 1, 1, 1},
                              {710, 586, centreBottom, c.minutes, 0, 0, 0, 1},
                              {708, 584, centreBottom, c.minutes, 1, 1, 1, 1},
                          }));
        // The glyphs come out of order, but the white copies read left to right must still spell
        // the clock.
        EXPECT_EQ(whiteTextLeftToRight(actual), c.reads);
        for (const GlyphCall& call : actual) {
            const bool shadow = call.r == 0;
            // Bottom-aligned text has its glyph top one line height above the bottom edge: 586 for
            // the black shadows, 584 for the white text.
            EXPECT_EQ(call.y + screen->font->lineHeight, shadow ? 586 : 584) << call;
        }
    }
}

TEST_F(RaceDisplayTest, TitleGlowsInThreePassesAndPutsSpacingBack)
{
    struct Case {
        uint32_t elapsedMs;
        int32_t spacingBefore;
        float r, g, b;  // the title's colour at that run time
    } cases[] = {
        {0, 1, 0.8f, 0.8f, 0.8f},
        {75230, 1, 0.70329607f, 0.6060636f, 0.78319746f},
        {75230, 0, 0.70329607f, 0.6060636f, 0.78319746f},
        {1000, 5, 0.828224f, 0.87788367f, 0.8958851f},
        {1000, -3, 0.828224f, 0.87788367f, 0.8958851f},
    };
    const char* title = "Zambrello 1.0.1";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run time " << c.elapsedMs << ", spacing " << c.spacingBefore);
        screen->elapsed = c.elapsedMs;
        screen->font->spacing = c.spacingBefore;

        const std::vector<GlyphCall> actual = record([&] { screen->drawTitle(); });
        // drawTitle may change the font's spacing while it draws, but it must leave it as it found
        // it, whatever the starting value.
        EXPECT_EQ(screen->font->spacing, c.spacingBefore);

        // "Zambrello 1.0.1" is 15 characters, so three copies give 45 glyph calls.
        ASSERT_EQ(actual.size(), 3 * strlen(title));
        const float alphas[] = {0.25f, 0.5f, 1};
        // Each pass scales the run-time colour. At run time 0, pass 1 is 0.8 * 0.2 = 0.16 at alpha
        // 0.25, and pass 3 is the full 0.8 at alpha 1.
        const float shades[] = {0.2f, 0.4f, 1};
        for (int pass = 0; pass < 3; ++pass) {
            const GlyphCall& first = actual[pass * strlen(title)];
            EXPECT_FLOAT_EQ(first.r, c.r * shades[pass]) << "pass " << pass + 1;
            EXPECT_FLOAT_EQ(first.g, c.g * shades[pass]) << "pass " << pass + 1;
            EXPECT_FLOAT_EQ(first.b, c.b * shades[pass]) << "pass " << pass + 1;
            EXPECT_EQ(first.a, alphas[pass]) << "pass " << pass + 1;
            EXPECT_EQ(first.y, 4) << "pass " << pass + 1;
        }
        EXPECT_EQ(actual.front().x, 16) << "the widest copy starts 16 pixels from the left edge";

        // Each pass centred on the x measured at spacing 1, with its own spacing
        // (colours as checked above).
        screen->font->spacing = 1;
        // Half the title's width at spacing 1, plus 16, puts the widest copy's left edge at 16.
        // Every pass is centred on this same x.
        const int32_t x = screen->font->textWidth(title) / 2 + 16;
        std::vector<GlyphCall> passes;
        for (int pass = 0; pass < 3; ++pass) {
            // The passes use spacing 1, 0 and -1, so each copy is narrower than the last.
            screen->font->spacing = 1 - pass;
            const GlyphCall& first = actual[pass * strlen(title)];
            const std::vector<GlyphCall> one =
                expected({{x, 4, TextCenterX, title, first.r, first.g, first.b, first.a}});
            passes.insert(passes.end(), one.begin(), one.end());
        }
        EXPECT_EQ(actual, passes);
        // The last pass is the full-strength copy, and its glyphs must spell the title.
        EXPECT_EQ(charactersOf({actual.end() - strlen(title), actual.end()}), title);
    }
}

TEST_F(RaceDisplayTest, LevelAndScriptTopRightHintBottomCentre)
{
    for (int cellPx : {16, 24}) {
        SCOPED_TRACE(testing::Message() << "line height " << cellPx);
        // SetUp already built with 16-pixel cells. Tearing down first lets each cell size get a
        // new world, screen and font.
        TearDown();
        build(cellPx);
        screen->setLevelNumber(7);

        const std::vector<GlyphCall> actual = record([&] { screen->drawLevelInfo(); });

        // Level and script are right-aligned at 784, with the script one line (cellPx) lower. The
        // hint is centred at the bottom. All three are white at half alpha.
        EXPECT_EQ(actual, expected({
                              {784, 10, TextRight, "Level 7", 1, 1, 1, 0.5f},
                              {784, 10 + cellPx, TextRight, "scripts/my_route.txt", 1, 1, 1, 0.5f},
                              {400, 592, centreBottom, "Press space to reload and restart", 1, 1, 1, 0.5f},
                          }));
        ASSERT_FALSE(actual.empty());
        EXPECT_EQ(actual[0].character, 'L');
        EXPECT_EQ(actual[0].y, 10);
        // Index 6 is the last glyph of "Level 7".
        const GlyphCall& seven = actual[6];
        EXPECT_EQ(seven.character, '7');
        EXPECT_EQ(seven.x + fixtureGlyphWidth('7' - 0x20, cellPx) + screen->font->spacing, 784)
            << "right-aligned: the width includes the spacing after the last glyph";
        // Index 7 is the first glyph after "Level 7", the 's' of the script path.
        EXPECT_EQ(actual[7].character, 's');
        EXPECT_EQ(actual[7].y, 10 + cellPx) << "the script path sits one line below";
    }
}

TEST_F(RaceDisplayTest, DestinationFollowsCheckpointsAndFinish)
{
    struct Case {
        int32_t checkpointCount;
        int32_t checkpointsPassed;
        bool finished;
        const char* shows;
    } cases[] = {
        {0, 0, false, "Goal"},  // no checkpoints: the goal from the start
        {3, 0, false, "Checkpoint 1"}, {3, 1, false, "Checkpoint 2"}, {3, 2, false, "Checkpoint 3"},
        {3, 3, false, "Goal"},         {3, 3, true, "Finished!"},     {0, 0, true, "Finished!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checkpointsPassed << " of " << c.checkpointCount << " passed, "
                                        << (c.finished ? "finished" : "running"));
        screen->level.checkpointCount = c.checkpointCount;
        screen->vehicle.checkpointsPassed = c.checkpointsPassed;
        screen->vehicle.finished = c.finished;

        const std::vector<GlyphCall> actual = record([&] { screen->drawDestination(); });

        // Once finished, only the one green text is drawn, with no label and no shadow.
        if (c.finished) {
            EXPECT_EQ(actual, expected({{32, 584, TextBottom, "Finished!", 0.5f, 1, 0.5f, 1}}));
        } else {
            // The label's bottom edge is one 16-pixel line above the text's. The shadow is 2
            // pixels right and down, both at alpha 0.3. With 3 checkpoints and 1 passed, the text
            // reads "Checkpoint 2".
            EXPECT_EQ(actual, expected({
                                  {32, 584 - 16, TextBottom, "Destination:", 0, 0, 0, 0.3f},
                                  {34, 586, TextBottom, c.shows, 0, 0, 0, 0.3f},
                                  {32, 584, TextBottom, c.shows, 1, 0.5f, 0.5f, 1},
                              }));
        }
        // Only the main text is drawn at alpha 1. The label and shadow are at 0.3, so this filter
        // leaves just the destination to decode.
        std::vector<GlyphCall> opaque;
        for (const GlyphCall& call : actual) {
            if (call.a == 1)
                opaque.push_back(call);
        }
        EXPECT_EQ(charactersOf(opaque), c.shows);
    }
}

TEST_F(RaceDisplayTest, DestinationLabelIsOneLineAboveWhateverTheLineHeight)
{
    for (int cellPx : {16, 24}) {
        SCOPED_TRACE(testing::Message() << "line height " << cellPx);
        TearDown();
        build(cellPx);
        // With none passed, the destination reads "Checkpoint 1".
        screen->level.checkpointCount = 3;

        const std::vector<GlyphCall> actual = record([&] { screen->drawDestination(); });

        // 12 label glyphs, plus 12 each for the shadow and the text: 36 in all.
        ASSERT_EQ(actual.size(), strlen("Destination:") + 2 * strlen("Checkpoint 1"));
        const GlyphCall& label = actual.front();
        const GlyphCall& destination = actual.back();
        EXPECT_EQ(label.character, 'D');
        EXPECT_EQ(label.x, 32);
        EXPECT_EQ(destination.character, '1');
        // The label's bottom edge is one line above 584, so its glyph top is two lines above: 552
        // at 16 px, 536 at 24 px.
        EXPECT_EQ(label.y, 584 - 2 * cellPx);
        EXPECT_EQ(destination.y + cellPx, 584) << "the destination's bottom edge";
        // Index 12 is the first shadow glyph, right after the 12 label glyphs.
        EXPECT_EQ(actual[strlen("Destination:")].x, 34) << "the shadow starts 2 pixels right";
    }
}

}  // namespace
