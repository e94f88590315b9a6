// The three maps of the escaper intelligence, keyed by text as the map files and the rest
// of the game expect:
//   best-move map: "<chaser position text>:<escaper position text>" -> move (a grid move or zero)
//   distance map:  "<position text A>:<position text B>" -> running distance in world units
//   path map:      "<position index A>:<position index B>" -> positions from A to B, both included
// The best-move and path maps are shared by the escapers of a scene, hence the pointers.
// They hold up to a few hundred thousand entries each, so they are TextKeyMaps: keys kept
// inside the entries, entries in one array (see text_key_map.h for what that changes). The
// path map (path_map.h) keeps its paths' positions in blocks of its own and hands out views.
#pragma once

#include <cstdint>
#include <memory>

#include "escaper/path_map.h"
#include "escaper/text_key_map.h"
#include "platform/vec3.h"

namespace cornered {

using BestMoveMap = TextKeyMap<Vec3>;
using DistanceMap = TextKeyMap<int32_t>;

using SharedBestMoveMap = std::shared_ptr<BestMoveMap>;
using SharedPathMap = std::shared_ptr<PathMap>;

}  // namespace cornered
