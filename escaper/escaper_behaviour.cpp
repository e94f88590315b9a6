// An escaper during a chase: set-up, and the per-frame step that prepares the match, runs
// from the chaser along the best moves, announces its catch, or plays the animation that
// fits the match status.
#include <string>

#include "board/constants.h"
#include "board/match_controller.h"
#include "board/stored_progress.h"
#include "escaper/chaser_link.h"
#include "escaper/escaper_script.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

// Running speeds in tenths of a unit per second, [min, max), by level band.
struct SpeedBand {
    // The band includes this level.
    int32_t highestLevel;
    int32_t min;
    int32_t max;
};
// Bands must stay in rising order because the first match is taken: level 5 gets the first band,
// level 6 the second.
constexpr SpeedBand SPEED_BANDS[] = {{5, 35, 41}, {10, 41, 46}, {Constants::MAX_LEVEL, 46, 51}};

SpeedBand BandForLevel(int32_t level) {
    for (const SpeedBand& band : SPEED_BANDS) {
        if (level <= band.highestLevel) return band;
    }
    // A level above the last band's limit still gets the fastest band.
    return SPEED_BANDS[std::size(SPEED_BANDS) - 1];
}

// Compares the texts of the two vectors, so a move counts as zero when GetString writes it like
// the zero vector.
bool IsZeroMove(const Vec3& move) { return Utils::GetString(move) == Utils::GetString(Vec3{}); }

}  // namespace

void EscaperScript::Start() {
    // Must come first: the character choice and the speed below both draw from this generator.
    random = GetEngine().NewRandom();
    ChooseCharacter();

    gameManager = FindMatchController(GetScene());
    if (gameManager == nullptr)
        Log("Escaper '" + Owner().Name() + "': no active \"GameManager\" with a match controller");
    bestMove = Vec3{};
    nextPositionToReach = Vec3{};

    SettingsStore& settings = GetEngine().Settings();
    selectedLevel = StoredProgress::SelectedLevel(settings);
    const std::string suffix = std::to_string(Utils::GetFileSuffixForTheSelectedLevel(settings));
    // The other escaper reads no map file: it shares the primary escaper's maps.
    if (isPrimaryEscaper) {
        resourceRequest = GetEngine().Resources().LoadTextAsync(BEST_MOVE_MAP_FILE_NAME + suffix);
        resourceRequest2 = GetEngine().Resources().LoadTextAsync(PATH_MAP_FILE_NAME + suffix);
    }

    // Moves, empty maps and collections, the board, and the starting point.
    PrepareBoard();

    const SpeedBand band = BandForLevel(selectedLevel);
    // The upper bound is not drawn, so level 7 gives a whole number from 41 to 45 and a speed from
    // 4.1 to 4.5.
    speed = static_cast<float>(random->Range(band.min, band.max)) / 10.0f;
    if (character != nullptr) Utils::UpdateAnimator(*character, true, false, false, false);
    prevPositions.clear();
    idle = true;
    // Keeps the drawn speed, from which DecreaseSpeed takes half and to which ResetSpeed returns.
    actualSpeed = speed;
    pathHighlightSegments.fill(nullptr);
}

void EscaperScript::ChooseCharacter() {
    int32_t index =
        GetEngine().Settings().GetInt(Constants::ESCAPER_CHARACTER_INDEX, Constants::DEFAULT_CHARACTER_INDEX);
    if (index < 0 || index > Constants::ANY_CHARACTER_INDEX) {
        // A hand-edited setting must not pick a model that does not exist.
        Log("Stored escaper character " + std::to_string(index) + " is not 0..4; a random one is used");
        index = Constants::DEFAULT_CHARACTER_INDEX;
    }
    // ANY_CHARACTER_INDEX is one past the last model, so as an exclusive bound it gives 0 to 3.
    // The range check above comes first so that a replaced index can still be resolved here.
    if (index == Constants::ANY_CHARACTER_INDEX) index = random->Range(0, Constants::ANY_CHARACTER_INDEX);
    if (characters.size() < static_cast<size_t>(Constants::ANY_CHARACTER_INDEX)) {
        Log("Escaper '" + Owner().Name() + "' has " + std::to_string(characters.size()) + " character models, not 4");
    }
    // Stays null when the chosen slot is empty or past the end of the list, which is why the
    // animation code tests it before use.
    character = nullptr;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == nullptr) continue;
        const bool chosen = static_cast<int32_t>(i) == index;
        characters[i]->SetActive(chosen);
        if (chosen) character = characters[i];
    }
}

void EscaperScript::Update() {
    // Without a controller or a connection the whole frame is skipped, including map loading.
    if (gameManager == nullptr || !gameManager->IsConnectedToInternet()) return;
    const int32_t status = gameManager->GameStatus();
    if (status == GAME_NOT_STARTED) {
        LoadMoveMap();
        LoadPathMapFromLocalFile();
        UpdatePathOnChaserForNavControlsEducation();
        UpdateNonPrimaryEscaperWithMoveAndPathMap();
    }
    HighlightPath();
    // Once the match is over a catch is no longer announced: a loss in the frame of this
    // escaper's catch must stay a loss.
    const bool matchOver = status == GAME_WON || status == GAME_LOST;
    // Tested before the in-play check because a catch pauses the game: the message has to keep
    // running while the status is no longer GAME_IN_PLAY.
    if (caught && !matchOver) {
        CaughtMessageStep();
        return;
    }
    if (status != GAME_IN_PLAY) {
        UpdateAnimatorIfNotRunning(status);
        return;
    }
    RunningStep();
}

void EscaperScript::RunningStep() {
    // Both tests use the positions from before this frame's movement.
    const Vec3 escaperPosition = Owner().Position();
    const Vec3 chaserPosition = chaser != nullptr ? chaser->Position() : Vec3{};
    // Moves first, since GetNewPosition also updates bestMove and idle, which the animation and
    // orientation calls below read.
    Owner().SetPosition(GetNewPosition(chaserPosition, escaperPosition));
    UpdateBlueGlow();
    if (character != nullptr) {
        Utils::UpdateAnimator(*character, idle, !idle, false, false);
        Utils::UpdateCharacterOrientation(*character, bestMove, GetMoves());
    }
    const bool caughtByChaser = chaser != nullptr && IsGivenMovesAway(escaperPosition, chaserPosition, 1);
    const bool reachedDestination = HasReachedDestination(escaperPosition);
    // Recorded before UpdateGameManager, which ends the match on an escape.
    if (reachedDestination) gameManager->RecordEscape(escaperPosition);
    UpdateGameManager(caughtByChaser, reachedDestination);
}

bool EscaperScript::HasReachedDestination(const Vec3& escaperPosition) const {
    for (const Vec3& destination : destinations) {
        if (IsGivenMovesAway(escaperPosition, destination, 1)) return true;
    }
    // Leaving past the low x or low z edge also counts as an escape, even away from the listed
    // destinations.
    return Utils::RoundToEven(escaperPosition.x) < Constants::MIN_X_BOUNDARY ||
           Utils::RoundToEven(escaperPosition.z) < Constants::MIN_Z_BOUNDARY;
}

Vec3 EscaperScript::GetNewPosition(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    if (gameManager->IsNavigationControlsEducationMode()) return escaperPosition;
    // A move is kept until its target is reached, so the chaser's position affects the choice only
    // between moves. A zero answer leaves bestMove zero, and the question is asked again next
    // frame.
    if (IsZeroMove(bestMove)) {
        bestMove = GetBestMove(chaserPosition, escaperPosition);
        idle = IsZeroMove(bestMove);
        nextPositionToReach = Utils::GetRoundedPosition(escaperPosition + bestMove, resolutionFactor);
        RememberMoveTarget(nextPositionToReach);
    }
    Vec3 position = escaperPosition + bestMove * (speed * GetEngine().GetClock().FrameTime());
    position = Utils::TruncatePositionIfNeeded(GetMoves(), bestMove, position, nextPositionToReach);
    // Arrival clears the move so that the next frame chooses a new one. The idle flag is left
    // alone, so a running escaper does not show the idle animation between two moves.
    if (Utils::GetString(position) == Utils::GetString(nextPositionToReach)) bestMove = Vec3{};
    return position;
}

// Catching the last active escaper wins. With another still active, the game pauses for the
// message instead. Reaching a destination overrides both, so a catch and an escape in one frame
// give GAME_LOST.
void EscaperScript::UpdateGameManager(bool caughtByChaser, bool reachedDestination) {
    int32_t status = GAME_IN_PLAY;
    if (caughtByChaser) {
        caught = true;
        if (otherEscaper == nullptr || !otherEscaper->ActiveSelf()) {
            status = GAME_WON;
        } else if (!reachedDestination) {
            gameManager->PauseGame();
            if (caughtText != nullptr) caughtText->SetActive(true);
            caughtMessageShowTime = GetEngine().GetClock().RealTime();
        }
    }
    // An escape counts even in the frame of a catch, which is then not announced.
    if (reachedDestination) status = GAME_LOST;
    // Reported after both tests, so a win that an escape has overridden never reaches the
    // controller.
    if (status == GAME_WON || status == GAME_LOST) gameManager->OnGameOver(status);
}

void EscaperScript::CaughtMessageStep() {
    ChaserLink* chaserScript = chaser != nullptr ? chaser->GetComponent<ChaserLink>() : nullptr;
    // This branch runs every frame until 5 seconds of real time have passed since the catch; the
    // clean-up below follows in the first frame after that.
    if (GetEngine().GetClock().RealTime() - caughtMessageShowTime <= CAUGHT_MESSAGE_SHOW_TIME) {
        gameManager->PlayApplauseSound();
        if (character != nullptr) Utils::UpdateAnimator(*character, false, false, false, true);
        if (chaserScript != nullptr) chaserScript->SetAnyEscaperCaught(true);
        return;
    }
    if (caughtText != nullptr) caughtText->SetActive(false);
    // The other escaper tests this object's active flag, so from here on its own catch wins the
    // match.
    Owner().SetActive(false);
    if (blueGlowDisc != nullptr) blueGlowDisc->SetActive(false);
    ClearHighlightedPath();
    gameManager->PlayChaseMusic();
    if (chaserScript != nullptr) chaserScript->SetAnyEscaperCaught(false);
    // Comes last, once the message, the disc and the highlighted path are gone and the chaser has
    // been told.
    gameManager->UnpauseGame();
}

void EscaperScript::UpdateAnimatorIfNotRunning(int32_t gameStatus) {
    if (character == nullptr) return;
    switch (gameStatus) {
        case GAME_WON:
            Utils::UpdateAnimator(*character, false, false, false, true);
            break;
        case GAME_LOST:
            Utils::UpdateAnimator(*character, false, false, true, false);
            break;
        case GAME_NOT_STARTED:
        case GAME_PAUSED:
            Utils::UpdateAnimator(*character, true, false, false, false);
            break;
        // Other statuses, such as GAME_IN_PLAY, leave the animation as it is; RunningStep sets it
        // during play.
        default:
            break;
    }
}

void EscaperScript::UpdateBlueGlow() {
    if (blueGlowDisc == nullptr) return;
    const Vec3 position = Owner().Position();
    // The disc follows the escaper in x and z but keeps its own fixed height.
    blueGlowDisc->SetPosition({position.x, Constants::GLOW_DISC_Y, position.z});
}

}  // namespace cornered
