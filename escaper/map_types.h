// The three maps of the escaper intelligence, keyed by text as the map files and the rest
// of the game expect:
//   best-move map: "<chaser position text>:<escaper position text>" -> move (a grid move or zero)
//   distance map:  "<position text A>:<position text B>" -> running distance in world units
//   path map:      "<position index A>:<position index B>" -> positions from A to B, both included
// The best-move and path maps are shared by the escapers of a scene, hence the pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vec3.h"

namespace cornered {

using BestMoveMap = std::unordered_map<std::string, Vec3>;
using DistanceMap = std::unordered_map<std::string, int32_t>;
using PathMap = std::unordered_map<std::string, std::vector<Vec3>>;

using SharedBestMoveMap = std::shared_ptr<BestMoveMap>;
using SharedPathMap = std::shared_ptr<PathMap>;

}  // namespace cornered
