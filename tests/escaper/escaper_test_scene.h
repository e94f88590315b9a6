// A headless scene for escaper tests: obstacles as plain world boxes and escapers with their
// board prepared, writing map files into a resource folder of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "escaper/escaper_script.h"
#include "platform/headless/headless_session.h"
#include "platform/vec3.h"

namespace cornered::testing {

struct TestBox {
    Vec3 center;
    Vec3 size;
};

struct TestBoard {
    std::vector<TestBox> boxes;
    std::vector<Vec3> destinations = std::vector<Vec3>(1, Vec3{-40.0f, -2.5f, -10.0f});
    Vec3 escaperStart{0.0f, -2.5f, 50.0f};
    Vec3 escaperScale{1.0f, 1.0f, 1.0f};
    float closenessDistance = 5.0f;
    float chaserSafeDistance = 30.0f;
    int32_t resolutionFactor = 5;
};

// A box spanning [min, max]; exact in float for values with few binary digits.
TestBox BoxFromCorners(const Vec3& min, const Vec3& max);

// A board position at the escapers' height.
inline Vec3 At(float x, float z) { return {x, -2.5f, z}; }

// A board on which only the given grid positions are free (for an escaper of scale 1): one
// unit box on every other position.
TestBoard BoardWithFreePositions(const std::vector<Vec3>& freePositions);

class EscaperTestScene {
public:
    EscaperTestScene();
    ~EscaperTestScene();
    EscaperTestScene(const EscaperTestScene&) = delete;
    EscaperTestScene& operator=(const EscaperTestScene&) = delete;

    Scene& GetScene() { return session->CurrentScene(); }
    const std::filesystem::path& ResourceFolder() const { return resourceFolder; }
    // The text of a resource the escapers wrote, or nothing.
    std::optional<std::string> ReadResource(const std::string& name) const;

    // One object with a box collider per box.
    std::vector<SceneObject*> AddObstacles(const std::vector<TestBox>& boxes);
    // An escaper on the board, with its board prepared (PrepareBoard()).
    EscaperScript& AddEscaper(const TestBoard& board, const std::vector<SceneObject*>& obstacles,
                              const std::string& name = "Escaper");
    // A plain object, for a chaser or another escaper.
    SceneObject& AddObject(const std::string& name, const Vec3& position);

private:
    std::filesystem::path resourceFolder;
    std::optional<HeadlessSession> session;
};

}  // namespace cornered::testing
