// Small helpers of the match controller for scene wiring that a scene may leave out: an
// absent object is skipped, never dereferenced.
#pragma once

#include "platform/scene_object.h"
#include "platform/widgets/rect_transform.h"

namespace cornered::match_detail {

inline void SetActive(SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

inline bool IsActive(const SceneObject* object) { return object != nullptr && object->ActiveSelf(); }

inline void SetAnchoredPosition(SceneObject* object, float x, float y) {
    if (object == nullptr) return;
    if (auto* rect = object->GetComponent<RectTransform>()) rect->anchoredPosition = {x, y};
}

}  // namespace cornered::match_detail
