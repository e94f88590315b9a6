/*
 * Populates a scene with everything one chase needs and returns pointers to the main parts in a
 * ChaseWorld. BuildChaseWorld works in a fixed order: board, chaser, escapers, cameras, sounds,
 * win effects. The board comes first because it yields the obstacle list that the chaser and a
 * second escaper are given, and the chaser comes before the escapers are linked to it. Several
 * helpers pass their results on through the shared ChaseWorld, so a helper must run after the ones
 * whose fields it reads.
 */
#include "scenes/chase_world.h"

#include <array>
#include <string>

#include "board/constants.h"
#include "chaser/chaser_script.h"
#include "escaper/board_setup.h"
#include "escaper/escaper_script.h"
#include "match/game_manager_script.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/shape.h"
#include "scenes/board_dressing.h"
#include "scenes/chase_scene_names.h"
#include "scenes/chase_view_fit.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;
using Look = BoardDressing;

constexpr Color FLOOR_COLOR{0.30f, 0.42f, 0.30f, 1.0f};
constexpr Color PATH_GLOW{0.4f, 0.8f, 1.0f, 0.6f};

// The first person view's camera looks from behind the chaser; its starting pose is the one
// the chaser gives it for a run towards -z, after turning it half round.
constexpr Vec3 FIRST_PERSON_OFFSET{0.0f, 5.0f, 5.0f};
constexpr float FIRST_PERSON_FIELD_OF_VIEW = 70.0f;

// Where the win effects burst: above the middle of the board.
constexpr Vec3 WIN_EFFECT_POSITION{-5.0f, 15.0f, 45.0f};
// WIN_EFFECT_COUNT sizes this table and also bounds the loop in BuildWinEffects. Raising the count
// without adding a colour still compiles and gives the new effect a default Color.
constexpr std::array<Color, ChaseWorld::WIN_EFFECT_COUNT> WIN_EFFECT_COLORS = {{
    {1.0f, 0.84f, 0.2f, 1.0f},
    {0.3f, 0.9f, 1.0f, 1.0f},
    {1.0f, 0.4f, 0.8f, 1.0f},
}};

// The number in a marker's name is the exit's index in layout.destinations, the same list the
// second escaper's script receives.
void BuildExitMarkers(Scene& scene, const BoardLayout& layout) {
    for (size_t i = 0; i < layout.destinations.size(); ++i) {
        BuildExitMarker(scene, Names::EXIT_PREFIX + std::to_string(i), layout.destinations[i]);
    }
}

// The models, glow disc and path-segment template of an escaper object whose script is set.
void DressEscaper(Scene& scene, SceneObject& escaper, EscaperScript& script) {
    const std::string& name = escaper.Name();
    script.characters = BuildCharacterModels(scene, escaper, {name + Names::CHARACTER_SUFFIX, Look::ESCAPER_OUTFIT});
    // The disc and the path template are given only a position, read at this moment, so the
    // escaper must stand at its start before it is dressed.
    script.blueGlowDisc = &BuildGlowDisc(scene, name + Names::BLUE_GLOW_SUFFIX, escaper.Position(),
                                         Look::ESCAPER_GLOW_SIZE, Look::BLUE_GLOW);
    script.pathHighlightSegment =
        &BuildPathSegmentTemplate(scene, name + Names::PATH_SEGMENT_SUFFIX, escaper.Position(), PATH_GLOW);
}

// Sets up position, test box and tuning only. The chaser, the speed band, the models and the link
// to the other escaper are still missing on return; BuildChaseWorld adds them.
EscaperScript& BuildSecondEscaper(Scene& scene, const BoardLayout& layout, const SecondEscaperConfig& config,
                                  const std::vector<SceneObject*>& obstacles) {
    SceneObject& escaper = scene.CreateObject(Names::SECOND_ESCAPER);
    escaper.SetPosition(layout.secondEscaperStart);
    // The same test box as the primary escaper, so both see the same free positions.
    escaper.SetLocalScale(layout.escaperScale);
    auto& script = escaper.AddComponent<EscaperScript>();
    script.isPrimaryEscaper = false;
    script.destinations = layout.destinations;
    script.obstacles = obstacles;
    script.closenessDistance = config.closenessDistance;
    script.chaserSafeDistance = config.chaserSafeDistance;
    script.resolutionFactor = layout.resolutionFactor;
    return script;
}

// Needs world.obstacles filled beforehand, and sets world.chaser, which the escapers are linked to
// afterwards.
void BuildChaser(Scene& scene, const BoardLayout& layout, const LevelConfig& level, ChaseWorld& world) {
    auto& script = BuildCharacter<ChaserScript>(scene, Names::CHASER, layout.chaserStart, ChaseWorld::CHASER_SCALE,
                                                world.obstacles, {Names::CHASER_CHARACTER_PREFIX, Look::CHASER_OUTFIT});
    script.redGlowDisc =
        &BuildGlowDisc(scene, Names::CHASER_RED_GLOW, layout.chaserStart, Look::CHASER_GLOW_SIZE, Look::RED_GLOW);
    script.speed = level.chaserSpeed;
    world.chaser = &script.Owner();
    world.chaserScript = &script;
}

void BuildCameras(Scene& scene, const BoardLayout& layout, ChaseWorld& world) {
    SceneObject& main = scene.CreateObject(Names::MAIN_CAMERA);
    main.SetPosition(Constants::CAMERA_INIT_POS);
    // The pose of view angle 0, the slider's value before the stored angle is applied.
    main.SetWorldRotation(Rotation::FromEulerDegrees({static_cast<float>(Constants::MIN_CAMERA_X_ANGLE), 0.0f, 0.0f}));
    auto& mainCamera = main.AddComponent<Camera>();
    mainCamera.fieldOfView = ChaseViewFit::REFERENCE_FIELD_OF_VIEW;
    world.mainCamera = &mainCamera;

    SceneObject& firstPerson = scene.CreateObject(Names::FIRST_PERSON_CAMERA);
    // A chaser starting at (x, y, z) puts this camera at (x, y + 5, z + 5).
    firstPerson.SetPosition(layout.chaserStart + FIRST_PERSON_OFFSET);
    auto& insetCamera = firstPerson.AddComponent<Camera>();
    insetCamera.fieldOfView = FIRST_PERSON_FIELD_OF_VIEW;
    insetCamera.depth = 1;
    world.firstPersonCamera = &firstPerson;

    // The inset's widget is the scene builder's to give.
    auto& fit = main.AddComponent<ChaseViewFit>();
    fit.mainCamera = &mainCamera;
    fit.insetCamera = &insetCamera;
    // Recorded so that the inset can be set later; until then fit.inset is null.
    world.viewFit = &fit;
}

// With active false, Play is not called and the object is switched off. The applause is built that
// way, while the looping music is built active and started at once.
SceneObject& BuildSound(Scene& scene, const char* name, const char* clip, bool loop, bool active) {
    SceneObject& object = scene.CreateObject(name);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.playOnStart = true;
    if (active) source.Play();
    object.SetActive(active);
    return object;
}

void BuildWinEffects(Scene& scene, ChaseWorld& world) {
    for (int32_t i = 0; i < ChaseWorld::WIN_EFFECT_COUNT; ++i) {
        SceneObject& object = scene.CreateObject(Names::WIN_EFFECT_PREFIX + std::to_string(i));
        object.SetPosition(WIN_EFFECT_POSITION);
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.color = WIN_EFFECT_COLORS[static_cast<size_t>(i)];
        // The effects grow with their index: 200, 300 and 400 particles at speeds 18, 22 and 26.
        effect.particleCount = 200 + 100 * i;
        effect.speed = 18.0f + 4.0f * static_cast<float>(i);
        object.SetActive(false);
        world.winEffects.push_back(&object);
    }
}

}  // namespace

// Expects level.escapers to be 1 or 2: any value other than 2 builds the primary escaper alone.
// The result holds plain pointers, good only as long as the scene's objects exist.
ChaseWorld BuildChaseWorld(Scene& scene, const BoardLayout& layout, const LevelConfig& level) {
    ChaseWorld world;
    world.gameManager = &scene.CreateObject(Constants::GAME_MANAGER).AddComponent<GameManagerScript>();

    BuildFloor(scene, Names::FLOOR, FLOOR_COLOR);
    // The primary escaper stands where the layout's maps were computed for, with its tuning.
    const BoardObjects board = BuildBoard(scene, layout);
    for (SceneObject* obstacle : board.obstacles) AddShape(*obstacle, ShapeKind::Box, Look::OBSTACLE_COLOR);
    // Must come before BuildChaser and BuildSecondEscaper, which would otherwise be handed an
    // empty list.
    world.obstacles = board.obstacles;
    BuildExitMarkers(scene, layout);

    BuildChaser(scene, layout, level, world);

    // The two escaper vectors run in parallel: one index means the same escaper in both, so they
    // must grow together.
    world.escapers.push_back(board.escaper);
    world.escaperScripts.push_back(board.escaperScript);
    if (level.escapers == 2) {
        // A level from ParseLevelConfig with two escapers has this block set; the fallback covers
        // a LevelConfig filled in by other means.
        EscaperScript& second =
            BuildSecondEscaper(scene, layout, level.secondEscaper.value_or(SecondEscaperConfig{}), world.obstacles);
        world.escapers.push_back(&second.Owner());
        world.escaperScripts.push_back(&second);
        board.escaperScript->otherEscaper = &second.Owner();
        second.otherEscaper = board.escaper;
    }
    // Runs once the chaser exists and all escapers are listed, so the primary and the second get
    // the same chaser and speed band.
    for (size_t i = 0; i < world.escapers.size(); ++i) {
        EscaperScript& script = *world.escaperScripts[i];
        script.chaser = world.chaser;
        script.speedBand = level.escaperSpeed;
        DressEscaper(scene, *world.escapers[i], script);
    }

    BuildCameras(scene, layout, world);
    world.chaseMusic = &BuildSound(scene, Names::CHASE_MUSIC, "ChaseMusic", true, true);
    world.applauseSound = &BuildSound(scene, Names::APPLAUSE_SOUND, "Applause", false, false);
    BuildWinEffects(scene, world);
    return world;
}

}  // namespace cornered
