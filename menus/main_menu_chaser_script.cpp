/*
 * Runs the demo chase in rounds, for the escaper as well as for the chaser. Each round starts from
 * a random record that places both characters and sets their speeds; Update then moves the chaser
 * until the escaper is caught or reaches the exit, stops both, and starts another round after a
 * pause. The chaser plans a new path only when it has finished a move, and each path found is also
 * shown by the highlight segments. The stop flag decides which of the two halves of Update runs.
 */
#include "menus/main_menu_chaser_script.h"

#include <cstdlib>
#include <string_view>

#include "board/constants.h"
#include "menus/demo_chase_common.h"
#include "menus/main_menu_escaper_script.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

// SplitRecord fills this by position, so the order of the members has to match the order of the
// fields in a record.
struct StartRecord {
    Vec3 chaserPosition;
    float chaserSpeed = 0.0f;
    Vec3 escaperPosition;
    float escaperSpeed = 0.0f;
};

// The records are constants of the class, so a malformed one is a programming error; it
// still reads as zeros rather than stopping the menu.
float ParseSpeed(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

StartRecord SplitRecord(std::string_view record) {
    std::vector<std::string> fields;
    size_t begin = 0;
    while (true) {
        const size_t end = record.find(Constants::COLON, begin);
        // The last field has no separator after it and runs to the end of the record; four fields
        // take three separators.
        fields.emplace_back(record.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    // Missing fields become empty strings and surplus ones are dropped, so the four reads below
    // stay within the vector.
    fields.resize(4);
    return {Utils::GetVector3(fields[0]), ParseSpeed(fields[1]), Utils::GetVector3(fields[2]), ParseSpeed(fields[3])};
}

}  // namespace

void MainMenuChaserScript::Start() {
    // Has to come first: both the choice of the model and the draw of the starting record use this
    // generator.
    random.emplace(GetEngine().NewRandom());
    character = DemoChase::ShowStoredCharacter(GetEngine().Settings(), Constants::CHASER_CHARACTER_INDEX, characters,
                                               *random, Owner().Name());
    board = DemoChase::BuildBoard(resolutionFactor, Owner().LocalScale(), obstacles, Owner().Name());
    if (DemoEscaper() == nullptr) {
        Log("Demo chaser '" + Owner().Name() + "': no demo escaper to chase; the demo stands still");
    }
    RestartFromRandomRecord();
    if (character != nullptr) Utils::UpdateAnimator(*character, true, false, false, false);
    // The slots start empty; HighlightPath clones a segment for a slot the first time a path needs
    // it.
    pathHighlightSegments.assign(PATH_HIGHLIGHT_SLOT_COUNT, nullptr);
}

void MainMenuChaserScript::Update() {
    if (stop) {
        // The pause between rounds is counted in real time from the moment the chase stopped.
        if (GetEngine().GetClock().RealTime() - stopTime > RESET_INTERVAL) RestartFromRandomRecord();
        return;
    }
    if (escaper == nullptr) return;
    const Vec3 chaserPosition = Owner().Position();
    const Vec3 escaperPosition = escaper->Position();
    // Tested on the positions at the start of the frame, before the chaser moves, so the round
    // ends without a further step.
    if (EndChaseIfOver(chaserPosition, escaperPosition)) return;
    Run(chaserPosition, escaperPosition);
}

void MainMenuChaserScript::RestartFromRandomRecord() {
    const int32_t index = random->Range(0, static_cast<int32_t>(initDataList.size()));
    const StartRecord record = SplitRecord(initDataList[static_cast<size_t>(index)]);
    Reset(record.chaserPosition, record.chaserSpeed);
    if (MainMenuEscaperScript* const escaperScript = DemoEscaper()) {
        // Both characters take their start from the same record, which keeps positions and speeds
        // paired as the record gives them.
        escaperScript->Reset(record.escaperPosition, record.escaperSpeed);
    }
}

bool MainMenuChaserScript::EndChaseIfOver(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    const bool caught = Utils::GetDistance(chaserPosition, escaperPosition) < closenessDistance;
    const bool escaped = Utils::GetDistance(escaperPosition, destination) < closenessDistance;
    if (!caught && !escaped) return false;
    stop = true;
    stopTime = GetEngine().GetClock().RealTime();
    // Should both conditions hold in one frame, the catch decides what the escaper is told: it
    // gets false.
    if (MainMenuEscaperScript* const escaperScript = DemoEscaper()) escaperScript->Stop(!caught);
    if (character != nullptr) Utils::UpdateAnimator(*character, false, false, caught, escaped);
    return true;
}

void MainMenuChaserScript::Run(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    // The move has to come first, as the glow is placed under the owner's new position.
    Owner().SetPosition(GetNewPosition(chaserPosition, escaperPosition));
    UpdateRedGlow();
    DemoChase::ShowRunning(character, bestMove, board.Moves());
}

void MainMenuChaserScript::Reset(const Vec3& position, float newSpeed) {
    Owner().SetPosition(position);
    stop = false;
    speed = newSpeed;
    // A zero move makes the next frame plan from the new place; a move left over from the last
    // round would pull the chaser towards its old target.
    bestMove = Vec3{};
    nextPositionToReach = Vec3{};
    UpdateRedGlow();
}

void MainMenuChaserScript::Stop() {
    stop = true;
    stopTime = GetEngine().GetClock().RealTime();
}

void MainMenuChaserScript::UpdateRedGlow() { DemoChase::PlaceGlowDisc(redGlowDisc, Owner().Position()); }

Vec3 MainMenuChaserScript::GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    // Speed counts grid moves per second: a speed of 2 and a frame of 0.05 s give a step of 0.1
    // move. The planner is passed as a function so that the search runs only when a move has
    // ended.
    return DemoChase::WalkOneFrame(chaserPosition, speed * GetEngine().GetClock().FrameTime(), board.Moves(), bestMove,
                                   nextPositionToReach, [&] { return GetBestMove(chaserPosition, escaperPosition); });
}

Vec3 MainMenuChaserScript::GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    // Cleared because UpdateBestMove leaves the member untouched when it finds no path, and the
    // test below reads zero as no path.
    bestMove = Vec3{};
    UpdateBestMove(chaserPosition, escaperPosition);
    if (!DemoChase::IsZeroMove(bestMove)) return bestMove;
    // The escaper cannot be reached: take the first free move.
    for (const Vec3& move : board.Moves()) {
        // Takes the first free neighbour in the board's move order. With none free the move stays
        // zero, so the chaser stands still and tries again next frame.
        if (board.IsFree(Utils::GetString(chaserPosition + move))) {
            bestMove = move;
            break;
        }
    }
    return bestMove;
}

void MainMenuChaserScript::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    if (Utils::GetDistance(chaserPosition, escaperPosition) < closenessDistance) {
        bestMove = Vec3{};
        return;
    }
    // The chaser may enter any free position. The goal is any position within closenessDistance of
    // the escaper rather than the escaper's own, since it may be between two grid positions.
    const std::optional<DemoChase::Path> path = DemoChase::FindPath(
        chaserPosition, board, [](const Vec3&) { return true; },
        [&](const Vec3& position) { return Utils::GetDistance(position, escaperPosition) < closenessDistance; });
    // Without a path the segments are left as the last path set them.
    if (!path) return;
    HighlightPath(path->positions);
    bestMove = path->firstMove;
}

void MainMenuChaserScript::HighlightPath(const std::vector<Vec3>& path) {
    if (pathHighlightSegment == nullptr) return;
    // A path longer than the slots shows its part nearest the chaser.
    const size_t first = path.size() > PATH_HIGHLIGHT_SLOT_COUNT ? path.size() - PATH_HIGHLIGHT_SLOT_COUNT : 0;
    size_t slot = 0;
    for (size_t i = first; i < path.size(); ++i, ++slot) {
        // A clone is kept in its slot and reused for later paths, so the number of clones never
        // exceeds the number of slots.
        if (pathHighlightSegments[slot] == nullptr) {
            pathHighlightSegments[slot] = &GetScene().Clone(*pathHighlightSegment, pathHighlightSegment->Parent());
        }
        pathHighlightSegments[slot]->SetPosition({path[i].x, Constants::PATH_SEGMENT_Y, path[i].z});
        pathHighlightSegments[slot]->SetActive(true);
    }
    // Hides what a longer earlier path left showing: given at least 8 slots, a path of 5 after one
    // of 8 fills slots 0 to 4 and turns off 5 to 7.
    for (; slot < PATH_HIGHLIGHT_SLOT_COUNT; ++slot) {
        if (pathHighlightSegments[slot] != nullptr) pathHighlightSegments[slot]->SetActive(false);
    }
}

// Looked up at each call; callers have to allow for null, which stands for a missing object as
// well as for one without the script.
MainMenuEscaperScript* MainMenuChaserScript::DemoEscaper() const {
    return escaper != nullptr ? escaper->GetComponent<MainMenuEscaperScript>() : nullptr;
}

}  // namespace cornered
