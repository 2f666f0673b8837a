/*
 * Prepares a world, lets it run for some frames and has RenderUiScreenshot write one picture or a
 * numbered sequence. The callback fills ScreenshotOptions from the parsed settings, then builds
 * one of three contents: the UI test page, the level 1 grid, or a registered scene whose race may
 * be started and run ahead. The renderer runs the warm-up frames itself, so the time spent before
 * it is reduced by that many. The closing message names the content that was chosen.
 */
#include "app/ScreenshotCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/render/Screenshot.h"
#include "engine/scene/World.h"
#include "engine/ui/UiScreenshot.h"
#include "engine/ui/UiTestPage.h"
#include "game/content/GameScenes.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/race/RaceManager.h"

namespace starlane {

namespace {
// Owned jointly by the parser's bindings and the callback through a shared_ptr, since both are
// used after AddScreenshotCommand returns.
struct ScreenshotSettings {
    std::string out = "screenshot.png";
    int scene = SceneIndex::OfLevel(1);
    std::string size = "540x960";
    int frames = 30;
    bool uiTestPage = false;
    bool trackGrid = false;
    // Negative means that no race is started. The option's check applies only to values given by
    // the user, so this default passes, while 0 is a real request that starts the race.
    double raceSeconds = -1.0;
    int sequence = 1;
    int every = 6;
};

// Succeeds only when exactly three conversions match. "540x960" gives three; "540x" gives two, and
// "540x960p" gives four because the last %c catches the extra character. Width and height are
// written only on success, so a refused text leaves the caller's values alone.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

void AddScreenshotCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<ScreenshotSettings>();
    CLI::App* command =
        app.add_subcommand("screenshot", "Renders a scene offscreen after some frames and writes a PNG");
    command->add_option("--out", settings->out, "PNG file to write");
    command->add_option("--scene", settings->scene, "Build index of the scene (level L is L + 1)");
    command->add_option("--size", settings->size, "Picture size WxH in pixels");
    command->add_option("--frames", settings->frames, "Frames run before the picture")->check(CLI::NonNegativeNumber);
    command->add_flag("--ui-test-page", settings->uiTestPage, "The UI toolkit's test page instead of a scene");
    command->add_flag("--track-grid", settings->trackGrid,
                      "Level 1's track alone with a ship on every start position, seen from behind the grid");
    command
        ->add_option("--race-seconds", settings->raceSeconds,
                     "Start the scene's race as the start button does and take the picture this many game seconds "
                     "later (the countdown takes about 11 s)")
        ->check(CLI::NonNegativeNumber);
    command
        ->add_option("--sequence", settings->sequence,
                     "Write N pictures instead of one, as OUT's name + -000, -001, ... (a frame sequence)")
        ->check(CLI::Range(1, 10000));
    command->add_option("--every", settings->every, "Frames from one picture of a sequence to the next")
        ->check(CLI::Range(1, 600))
        ->capture_default_str();
    command->callback([settings, &options] {
        ScreenshotOptions shot;
        // The size stays a text until here, so a malformed one is reported when the callback runs,
        // before a world is built.
        if (!ParseSize(settings->size, shot.width, shot.height)) {
            throw CLI::ValidationError("--size",
                                       "expected WxH with positive sizes up to 8192, got \"" + settings->size + "\"");
        }
        shot.output = settings->out;
        shot.warmupFrames = settings->frames;
        shot.seed = static_cast<std::uint32_t>(options.seed);
        shot.sequenceCount = settings->sequence;
        shot.sequenceEvery = settings->every;
        WorldSettings worldSettings = options.MakeWorldSettings();
        worldSettings.stderrLevel = LogLevel::Warning;
        World world(worldSettings);
        // The test page wins over the grid, and the grid over a scene. In the first two cases
        // --scene and --race-seconds have no effect.
        if (settings->uiTestPage) {
            ui::BuildUiTestPage(world);
        } else if (settings->trackGrid) {
            std::string error;
            std::optional<LevelData> level = LevelData::Load(GameScenes::LevelFolder() / "level1.json", error);
            if (!level) throw CLI::RuntimeError(error, 1);
            TrackScene scene = TrackScene::Build(world, *level);
            TrackScene::PlaceGrid(world, scene);
        } else {
            GameScenes::Register(world);
            // Checked before loading so that a wrong index ends with a message naming it.
            if (!world.Scenes().HasScene(settings->scene)) {
                throw CLI::RuntimeError("no scene with build index " + std::to_string(settings->scene), 1);
            }
            world.LoadScene(settings->scene);
            if (settings->raceSeconds >= 0.0) {
                // This frame runs before the race starts, so it does not count toward the
                // requested race seconds.
                world.Frame();
                RaceManager* race = world.FindObjectOfType<RaceManager>();
                // Scenes without a RaceManager can be pictured, but not together with
                // --race-seconds.
                if (!race) throw CLI::RuntimeError("scene " + std::to_string(settings->scene) + " has no race", 1);
                // The picture is of the race: a first-start question left unanswered is put away.
                if (GameManager* game = GameManager::Instance(world); game && game->GdprPopUp)
                    game->GdprPopUp->SetActive(false);
                race->StartRaceFunc();
                // Headless up to the frames that are drawn.
                const int raceFrames = static_cast<int>(settings->raceSeconds / Time::DefaultFrameSeconds);
                // The renderer's warm-up supplies the last frames: if the requested time is 600
                // frames and --frames is 30, 570 run here and 30 there. When --frames is larger
                // than the race time, nothing runs here and the picture comes after --frames
                // frames, later than asked.
                world.RunFrames(std::max(0, raceFrames - settings->frames));
            }
        }
        // The renderer returns only success or failure; details go to the world's log, so the
        // message points there.
        if (!ui::RenderUiScreenshot(world, shot, world.GetLog())) throw CLI::RuntimeError("failed (see the log)", 1);
        // Tests the flags in the same order as the branches that built the content. Changing one
        // order without the other would make the message name the wrong picture.
        const std::string what = settings->uiTestPage  ? std::string("the UI test page")
                                 : settings->trackGrid ? std::string("the grid of level 1")
                                                       : "scene " + std::to_string(settings->scene);
        // Numbering starts at 0, so a sequence of 3 prints the paths for 0 and 2 as its ends. A
        // single picture keeps the plain output name.
        if (settings->sequence > 1) {
            std::printf("wrote %s .. %s (%d pictures %dx%d, %s, one every %d frames after %d)\n",
                        SequencePath(shot.output, 0).string().c_str(),
                        SequencePath(shot.output, settings->sequence - 1).string().c_str(), settings->sequence,
                        shot.width, shot.height, what.c_str(), settings->every, settings->frames);
        } else {
            std::printf("wrote %s (%dx%d, %s after %d frames)\n", shot.output.string().c_str(), shot.width, shot.height,
                        what.c_str(), settings->frames);
        }
    });
}

}  // namespace starlane
