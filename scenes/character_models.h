// The four character models every character carries: in character-index order a
// light-skinned man, a dark-skinned man, a light-skinned woman and a dark-skinned woman,
// dressed in the character's colour. Each model is a child of the character with an Animator
// ("idle", "run", "win", "lose") and a figure model posed from those flags; its
// front faces +z, so turning the model about the vertical axis turns the character.
#pragma once

#include <string>
#include <vector>

#include "platform/resources.h"

namespace cornered {

class Scene;
class SceneObject;

struct CharacterModelStyle {
    static constexpr int MODEL_COUNT = 4;

    std::string namePrefix;  // the models are named prefix + "0" .. prefix + "3"
    Color outfit;
};

// Builds the models under `character`. They have the same size whatever the character's own
// scale (which is its collision box), and stand on the floor 2.5 units below the character's
// position, the board height of every character.
std::vector<SceneObject*> BuildCharacterModels(Scene& scene, SceneObject& character, const CharacterModelStyle& style);

}  // namespace cornered
