#include "scenes/character_models.h"

#include <array>

#include "art/character_figure.h"
#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/shape.h"

namespace cornered {
namespace {

// The floor lies this far below a character's position (the board height).
constexpr float FEET = -2.5f;

// Figures are drawn larger than life against the board (a grid step is 5 units, walls are 6
// high), so that on a phone the chaser and the escapers can be told apart at a glance.
constexpr float FIGURE_SCALE = 1.35f;

// In character-index order.
constexpr std::array<CharacterLook, CharacterModelStyle::MODEL_COUNT> LOOKS = {
    CharacterLook::LightSkinnedMan, CharacterLook::DarkSkinnedMan, CharacterLook::LightSkinnedWoman,
    CharacterLook::DarkSkinnedWoman};

}  // namespace

std::vector<SceneObject*> BuildCharacterModels(Scene& scene, SceneObject& character, const CharacterModelStyle& style) {
    // Undo the character's scale (its collision box) so every figure has the same size.
    const Vec3 scale = character.LocalScale();
    const Vec3 figureScale{FIGURE_SCALE / scale.x, FIGURE_SCALE / scale.y, FIGURE_SCALE / scale.z};
    std::vector<SceneObject*> models;
    for (size_t i = 0; i < LOOKS.size(); ++i) {
        SceneObject& model = scene.CreateObject(style.namePrefix + std::to_string(i), &character);
        model.SetLocalScale(figureScale);
        model.SetLocalPosition({0.0f, FEET / scale.y, 0.0f});
        model.AddComponent<Animator>();
        auto& figure = model.AddComponent<CharacterFigure>();
        figure.look = LOOKS[i];
        figure.outfit = style.outfit;
        models.push_back(&model);
    }
    return models;
}

}  // namespace cornered
