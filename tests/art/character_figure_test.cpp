// A figure poses itself from its flags each frame it is drawn: blending while it stays in
// view, at once when it shows again after a frame out of view.
#include "art/character_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/animator.h"
#include "platform/scene.h"
#include "tests/platform/test_scene.h"

namespace cornered::testing {
namespace {

constexpr double FRAME_TIME = 1.0 / 64.0;

class FigureScene : public ::testing::Test {
protected:
    void SetUp() override {
        session.SetFrameTime(FRAME_TIME);
        LoadBuiltScene(session, "FigureScene", [](Scene& scene) {
            SceneObject& figure = scene.CreateObject("Figure");
            figure.AddComponent<Animator>().SetBool("idle", true);
            figure.AddComponent<CharacterFigure>();
        });
        DrawnFrames(64);
    }

    SceneObject& Figure() { return *session.CurrentScene().FindIncludingInactive("Figure"); }

    void AskForTheWinPose() {
        Animator& animator = *Figure().GetComponent<Animator>();
        animator.SetBool("idle", false);
        animator.SetBool("win", true);
    }

    // Frames with the figure drawn after each, as a window shows them.
    void DrawnFrames(int count) {
        for (int i = 0; i < count; ++i) {
            session.RunFrames(1);
            Top();
        }
    }

    // The height of the highest part's centre as the figure is drawn now: the head's, or the
    // hands' once the arms are up.
    float Top() {
        std::vector<ModelPart> parts;
        Figure().GetComponent<CharacterFigure>()->Pose(parts);
        float top = -1e9f;
        for (const ModelPart& part : parts) top = std::max(top, part.transform.TransformPoint({0.0f, 0.0f, 0.0f}).y);
        return top;
    }

    HeadlessSession session{OptionsWithResources()};
};

TEST_F(FigureScene, AFigureInViewBlendsIntoTheNewPose) {
    const float idle = Top();
    ASSERT_GT(idle, 3.0f) << "the figure stands about 4 units tall";
    AskForTheWinPose();
    DrawnFrames(1);
    EXPECT_LT(Top(), idle + 0.2f) << "one frame into the blend the arms have barely moved";
    DrawnFrames(static_cast<int>(FigureMotion::BLEND_SECONDS / FRAME_TIME));
    EXPECT_GT(Top(), idle + 0.4f) << "after the blend the hands are up over the head";
}

TEST_F(FigureScene, AFigureShownAgainTakesItsPoseAtOnce) {
    const float idle = Top();
    Figure().SetActive(false);
    session.RunFrames(1);
    AskForTheWinPose();
    Figure().SetActive(true);
    DrawnFrames(1);
    EXPECT_GT(Top(), idle + 0.4f) << "the hands are up over the head in its first frame";
}

}  // namespace
}  // namespace cornered::testing
