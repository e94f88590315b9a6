// Animation controller of a model: boolean parameters by name, which the behaviour that
// poses the model turns into poses.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace cornered {

class Animator : public ClonableComponent<Animator> {
public:
    void SetBool(std::string_view parameter, bool value) { parameters[std::string(parameter)] = value; }
    // A parameter never set reads as false.
    bool GetBool(std::string_view parameter) const {
        const auto found = parameters.find(parameter);
        return found != parameters.end() && found->second;
    }

private:
    std::map<std::string, bool, std::less<>> parameters;
};

}  // namespace cornered
