#include "scenes/character_models.h"

#include <array>

#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/shape.h"

namespace cornered {
namespace {

// The floor lies this far below a character's position (the board height).
constexpr float FEET = -2.5f;

// In character-index order.
constexpr std::array<CharacterLook, CharacterModelStyle::MODEL_COUNT> LOOKS = {
    CharacterLook::LightSkinnedMan, CharacterLook::DarkSkinnedMan, CharacterLook::LightSkinnedWoman,
    CharacterLook::DarkSkinnedWoman};

}  // namespace

std::vector<SceneObject*> BuildCharacterModels(Scene& scene, SceneObject& character, const CharacterModelStyle& style) {
    // Undo the character's scale (its collision box) so every figure has its natural size.
    const Vec3 scale = character.LocalScale();
    const Vec3 unscaled{1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
    std::vector<SceneObject*> models;
    for (size_t i = 0; i < LOOKS.size(); ++i) {
        SceneObject& model = scene.CreateObject(style.namePrefix + std::to_string(i), &character);
        model.SetLocalScale(unscaled);
        model.SetLocalPosition({0.0f, FEET * unscaled.y, 0.0f});
        model.AddComponent<Animator>();
        auto& figure = model.AddComponent<CharacterModel>();
        figure.look = LOOKS[i];
        figure.outfit = style.outfit;
        models.push_back(&model);
    }
    return models;
}

}  // namespace cornered
