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
#include "scenes/chase_scene_names.h"
#include "scenes/character_models.h"
#include "scenes/chase_widgets.h"

namespace cornered {
namespace {

using Names = ChaseSceneNames;

// Heights the characters' scripts put things at: glow discs at -4.98, path segments at -5.
constexpr float GLOW_DISC_Y = -4.98f;
constexpr float PATH_SEGMENT_Y = -5.0f;
constexpr float EXIT_MARKER_Y = -4.99f;
// The floor lies just below the discs so they never fight with it.
constexpr float FLOOR_Y = -5.05f;
constexpr float GRID_MARGIN = 2.5f;  // half a grid step round the outermost positions

constexpr float CHASER_GLOW_SIZE = 5.0f;
constexpr float ESCAPER_GLOW_SIZE = 4.0f;
constexpr float PATH_SEGMENT_SIZE = 2.5f;
constexpr float EXIT_MARKER_SIZE = 5.0f;

constexpr Color OBSTACLE_COLOR{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color FLOOR_COLOR{0.30f, 0.42f, 0.30f, 1.0f};
constexpr Color EXIT_COLOR{0.20f, 0.95f, 0.40f, 0.9f};
constexpr Color CHASER_OUTFIT{0.85f, 0.15f, 0.15f, 1.0f};
constexpr Color ESCAPER_OUTFIT{0.15f, 0.35f, 0.90f, 1.0f};
constexpr Color RED_GLOW{1.0f, 0.15f, 0.1f, 0.55f};
constexpr Color BLUE_GLOW{0.2f, 0.5f, 1.0f, 0.55f};
constexpr Color PATH_GLOW{0.4f, 0.8f, 1.0f, 0.6f};

// The first person view's camera looks from behind the chaser; its starting pose is the one
// the chaser gives it for a run towards -z, after turning it half round.
constexpr Vec3 FIRST_PERSON_OFFSET{0.0f, 5.0f, 5.0f};
constexpr float MAIN_CAMERA_FIELD_OF_VIEW = 60.0f;
constexpr float FIRST_PERSON_FIELD_OF_VIEW = 70.0f;

// Where the win effects burst: above the middle of the board.
constexpr Vec3 WIN_EFFECT_POSITION{-5.0f, 15.0f, 45.0f};
constexpr std::array<Color, ChaseWorld::WIN_EFFECT_COUNT> WIN_EFFECT_COLORS = {{
    {1.0f, 0.84f, 0.2f, 1.0f},
    {0.3f, 0.9f, 1.0f, 1.0f},
    {1.0f, 0.4f, 0.8f, 1.0f},
}};

Vec3 OnFloor(const Vec3& position, float y) { return {position.x, y, position.z}; }

Shape& AddShape(SceneObject& object, ShapeKind kind, const Color& color, bool glows = false) {
    auto& shape = object.AddComponent<Shape>();
    shape.kind = kind;
    shape.color = color;
    shape.glows = glows;
    return shape;
}

SceneObject& CreateDisc(Scene& scene, const std::string& name, const Vec3& position, float size, const Color& color) {
    SceneObject& disc = scene.CreateObject(name);
    disc.SetPosition(position);
    disc.SetLocalScale({size, 1.0f, size});
    AddShape(disc, ShapeKind::Disc, color, true);
    return disc;
}

void BuildFloor(Scene& scene) {
    const float minX = static_cast<float>(Constants::MIN_X) - GRID_MARGIN;
    const float maxX = static_cast<float>(Constants::MAX_X) + GRID_MARGIN;
    const float minZ = static_cast<float>(Constants::MIN_Z) - GRID_MARGIN;
    const float maxZ = static_cast<float>(Constants::MAX_Z) + GRID_MARGIN;
    SceneObject& floor = scene.CreateObject(Names::FLOOR);
    floor.SetPosition({(minX + maxX) * 0.5f, FLOOR_Y, (minZ + maxZ) * 0.5f});
    floor.SetLocalScale({maxX - minX, 1.0f, maxZ - minZ});
    AddShape(floor, ShapeKind::Floor, FLOOR_COLOR);
}

void BuildExitMarkers(Scene& scene, const BoardLayout& layout) {
    for (size_t i = 0; i < layout.destinations.size(); ++i) {
        SceneObject& exit = scene.CreateObject(Names::EXIT_PREFIX + std::to_string(i));
        exit.SetPosition(OnFloor(layout.destinations[i], EXIT_MARKER_Y));
        exit.SetLocalScale({EXIT_MARKER_SIZE, 1.0f, EXIT_MARKER_SIZE});
        AddShape(exit, ShapeKind::ExitMarker, EXIT_COLOR, true);
    }
}

// The models, glow disc and path-segment template of an escaper object whose script is set.
void DressEscaper(Scene& scene, SceneObject& escaper, EscaperScript& script) {
    const std::string& name = escaper.Name();
    script.characters = BuildCharacterModels(scene, escaper, {name + Names::CHARACTER_SUFFIX, ESCAPER_OUTFIT});
    script.blueGlowDisc = &CreateDisc(scene, name + Names::BLUE_GLOW_SUFFIX, OnFloor(escaper.Position(), GLOW_DISC_Y),
                                      ESCAPER_GLOW_SIZE, BLUE_GLOW);
    SceneObject& segment = CreateDisc(scene, name + Names::PATH_SEGMENT_SUFFIX, OnFloor(escaper.Position(), PATH_SEGMENT_Y),
                                      PATH_SEGMENT_SIZE, PATH_GLOW);
    segment.SetActive(false);
    script.pathHighlightSegment = &segment;
}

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

void BuildChaser(Scene& scene, const BoardLayout& layout, const LevelConfig& level, ChaseWorld& world) {
    SceneObject& chaser = scene.CreateObject(Names::CHASER);
    chaser.SetPosition(layout.chaserStart);
    chaser.SetLocalScale(ChaseWorld::CHASER_SCALE);
    auto& script = chaser.AddComponent<ChaserScript>();
    script.obstacles = world.obstacles;
    script.characters = BuildCharacterModels(scene, chaser, {Names::CHASER_CHARACTER_PREFIX, CHASER_OUTFIT});
    script.redGlowDisc =
        &CreateDisc(scene, Names::CHASER_RED_GLOW, OnFloor(layout.chaserStart, GLOW_DISC_Y), CHASER_GLOW_SIZE, RED_GLOW);
    script.speed = level.chaserSpeed;
    world.chaser = &chaser;
    world.chaserScript = &script;
}

void BuildCameras(Scene& scene, const BoardLayout& layout, ChaseWorld& world) {
    SceneObject& main = scene.CreateObject(Names::MAIN_CAMERA);
    main.SetPosition(Constants::CAMERA_INIT_POS);
    // The pose of view angle 0, the slider's value before the stored angle is applied.
    main.SetWorldRotation(Rotation::FromEulerDegrees({static_cast<float>(Constants::MIN_CAMERA_X_ANGLE), 0.0f, 0.0f}));
    auto& mainCamera = main.AddComponent<Camera>();
    mainCamera.fieldOfView = MAIN_CAMERA_FIELD_OF_VIEW;
    world.mainCamera = &mainCamera;

    SceneObject& firstPerson = scene.CreateObject(Names::FIRST_PERSON_CAMERA);
    firstPerson.SetPosition(layout.chaserStart + FIRST_PERSON_OFFSET);
    auto& insetCamera = firstPerson.AddComponent<Camera>();
    insetCamera.fieldOfView = FIRST_PERSON_FIELD_OF_VIEW;
    insetCamera.viewport = ChaseWidgetLayout::FirstPersonViewport();
    insetCamera.depth = 1;
    world.firstPersonCamera = &firstPerson;
}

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
        effect.particleCount = 200 + 100 * i;
        effect.speed = 18.0f + 4.0f * static_cast<float>(i);
        object.SetActive(false);
        world.winEffects.push_back(&object);
    }
}

}  // namespace

ChaseWorld BuildChaseWorld(Scene& scene, const BoardLayout& layout, const LevelConfig& level) {
    ChaseWorld world;
    world.gameManager = &scene.CreateObject(Constants::GAME_MANAGER).AddComponent<GameManagerScript>();

    BuildFloor(scene);
    // The primary escaper stands where the layout's maps were computed for, with its tuning.
    const BoardObjects board = BuildBoard(scene, layout);
    for (SceneObject* obstacle : board.obstacles) AddShape(*obstacle, ShapeKind::Box, OBSTACLE_COLOR);
    world.obstacles = board.obstacles;
    BuildExitMarkers(scene, layout);

    BuildChaser(scene, layout, level, world);

    world.escapers.push_back(board.escaper);
    world.escaperScripts.push_back(board.escaperScript);
    if (level.escapers == 2) {
        EscaperScript& second =
            BuildSecondEscaper(scene, layout, level.secondEscaper.value_or(SecondEscaperConfig{}), world.obstacles);
        world.escapers.push_back(&second.Owner());
        world.escaperScripts.push_back(&second);
        board.escaperScript->otherEscaper = &second.Owner();
        second.otherEscaper = board.escaper;
    }
    for (size_t i = 0; i < world.escapers.size(); ++i) {
        EscaperScript& script = *world.escaperScripts[i];
        script.chaser = world.chaser;
        DressEscaper(scene, *world.escapers[i], script);
    }

    BuildCameras(scene, layout, world);
    world.chaseMusic = &BuildSound(scene, Names::CHASE_MUSIC, "ChaseMusic", true, true);
    world.applauseSound = &BuildSound(scene, Names::APPLAUSE_SOUND, "Applause", false, false);
    BuildWinEffects(scene, world);
    return world;
}

}  // namespace cornered
