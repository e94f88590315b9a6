// Two thumbs on the phone: one holds a direction button while the other taps a speed aid.
#include <gtest/gtest.h>

#include "chaser/chaser_script.h"
#include "platform/widgets/widgets.h"
#include "scenes/chase_scene_names.h"
#include "tests/scenarios/chase_story.h"

namespace cornered::scenarios {
namespace {

using Names = ChaseSceneNames;

constexpr int STEERING_FINGER = 1;
constexpr int AID_FINGER = 2;

TEST(TwoThumbsStory, TheChaserKeepsRunningWhileTheOtherThumbTapsSpeedUp) {
    ChaseStory story;
    story.StoreReturningPlayer(1, 1);
    story.OpenLevel(1);
    HeadlessSession& player = story.Player();
    story.WaitForPlay();
    ASSERT_GT(story.SecondsBeforeAnyEscape(Names::ESCAPER), 1.0) << "the match lasts through the story";
    ChaserScript& chaser = story.Chaser();
    SceneObject& chaserObject = story.Object(Names::CHASER);
    const Button& right = *story.Object(Names::SPLIT_RIGHT_BUTTON).GetComponent<Button>();

    player.Press(Names::SPLIT_RIGHT_BUTTON, STEERING_FINGER);
    story.Frames(8);
    const float beforeTapX = chaserObject.Position().x;
    player.Click(Names::SPEED_UP_BUTTON, AID_FINGER);
    EXPECT_FLOAT_EQ(chaser.SpeedMultiplier(), 1.5f);
    EXPECT_TRUE(right.IsPressed()) << "the tap leaves the held direction alone";
    EXPECT_GT(chaserObject.Position().x, beforeTapX) << "still running right during the tap";

    // Boosted, the chaser covers one and a half times its distance on the held direction.
    const float fromX = chaserObject.Position().x;
    story.Frames(16);
    EXPECT_NEAR(chaserObject.Position().x - fromX, 1.5f * chaser.speed * 0.25f, 1e-3f);
    player.Release(Names::SPLIT_RIGHT_BUTTON, STEERING_FINGER);
    EXPECT_FALSE(right.IsPressed());
}

}  // namespace
}  // namespace cornered::scenarios
