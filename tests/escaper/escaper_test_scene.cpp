/*
 * Builds a small world for one test and clears it away afterwards: a headless session with an
 * empty scene, obstacles made of box colliders, and escapers set up from a TestBoard. The objects
 * handed out belong to the scene in the session, so references to them must not outlive the
 * EscaperTestScene. Obstacles are created first and then passed to AddEscaper, which prepares the
 * board at once; it does not read the boxes of the TestBoard itself. This lets several escapers
 * share one set of obstacles.
 */
#include "tests/escaper/escaper_test_scene.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/box_collider.h"
#include "platform/scene.h"

namespace cornered::testing {
namespace {

// The process id separates test processes running at the same time, and the counter separates
// scenes within one process: process 4242 gets the endings 4242-0, 4242-1 and so on.
std::filesystem::path NewResourceFolder() {
    static std::atomic<int> counter{0};
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("cornered-escaper-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

// For x from 0.5 to 3 this gives center 1.75 and size 2.5, and 1.75 - 1.25 is 0.5 again without
// rounding.
TestBox BoxFromCorners(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, max - min}; }

TestBoard BoardWithFreePositions(const std::vector<Vec3>& freePositions) {
    std::set<std::string> free;
    for (const Vec3& position : freePositions) free.insert(Utils::GetString(position));
    TestBoard board;
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += Constants::RESOLUTION_FACTOR) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += Constants::RESOLUTION_FACTOR) {
            const Vec3 position = At(static_cast<float>(x), static_cast<float>(z));
            // Membership is decided by the text of the position. A unit box reaches 0.5 from its
            // center, far less than a grid step, so it blocks its own position and leaves the
            // neighbours alone.
            if (!free.count(Utils::GetString(position))) board.boxes.push_back({position, Vec3{1.0f, 1.0f, 1.0f}});
        }
    }
    return board;
}

EscaperTestScene::EscaperTestScene() : resourceFolder(NewResourceFolder()) {
    HeadlessOptions options;
    options.resourceFolder = resourceFolder;
    // A fixed seed gives every scene the same random start.
    options.seed = 7;
    session.emplace(std::move(options));
    session->GetEngine().RegisterScene("EscaperTest", [](Scene&) { return std::string(); });
    session->LoadScene("EscaperTest");
}

EscaperTestScene::~EscaperTestScene() {
    // Members are destroyed only after this body has run, so without the reset the session would
    // still be alive while its folder is removed.
    session.reset();
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(resourceFolder, ignored);
}

std::optional<std::string> EscaperTestScene::ReadResource(const std::string& name) const {
    // Binary mode keeps the bytes as written, which the file comparisons rely on. An empty file
    // gives an empty string; only a file that cannot be opened gives nothing.
    std::ifstream file(resourceFolder / (name + ".txt"), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<SceneObject*> EscaperTestScene::AddObstacles(const std::vector<TestBox>& boxes) {
    std::vector<SceneObject*> obstacles;
    for (const TestBox& box : boxes) {
        SceneObject& obstacle = GetScene().CreateObject("Obstacle" + std::to_string(obstacles.size()));
        obstacle.SetPosition(box.center);
        BoxCollider& collider = obstacle.AddComponent<BoxCollider>();
        collider.size = box.size;
        obstacles.push_back(&obstacle);
    }
    return obstacles;
}

EscaperScript& EscaperTestScene::AddEscaper(const TestBoard& board, const std::vector<SceneObject*>& obstacles,
                                            const std::string& name) {
    SceneObject& object = GetScene().CreateObject(name);
    object.SetPosition(board.escaperStart);
    object.SetLocalScale(board.escaperScale);
    EscaperScript& escaper = object.AddComponent<EscaperScript>();
    escaper.obstacles = obstacles;
    escaper.destinations = board.destinations;
    escaper.closenessDistance = board.closenessDistance;
    escaper.chaserSafeDistance = board.chaserSafeDistance;
    escaper.resolutionFactor = board.resolutionFactor;
    escaper.isPrimaryEscaper = true;
    // This must come last, because the grid and the blocked positions are worked out from the
    // scale, obstacles and step set above.
    escaper.PrepareBoard();
    return escaper;
}

SceneObject& EscaperTestScene::AddObject(const std::string& name, const Vec3& position) {
    SceneObject& object = GetScene().CreateObject(name);
    object.SetPosition(position);
    return object;
}

}  // namespace cornered::testing
