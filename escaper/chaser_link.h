// What an escaper tells the chaser: that it was caught (the chaser celebrates while the
// catch is announced) and, before a tutorial match, the path between the two. The chaser
// sits above the escapers and implements this.
#pragma once

#include <vector>

#include "platform/vec3.h"

namespace cornered {

class ChaserLink {
public:
    virtual ~ChaserLink() = default;

    virtual void SetAnyEscaperCaught(bool caught) = 0;
    virtual void SetPathForNavControlsEducation(const std::vector<Vec3>& path) = 0;
};

}  // namespace cornered
