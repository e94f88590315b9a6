/*
 * Turns the command line into one layout file, one layout number, an output place and perhaps a
 * picture request. The loop only gathers raw texts, and the checks follow once all of them are
 * known, so files and options may come in any order. The first problem found is answered as a
 * message, and the options are meant for use only when the answer is empty.
 */
#include "app/maps_options.h"

#include <string_view>
#include <utility>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/message_text.h"
#include "platform/number_text.h"

namespace cornered {
namespace {

constexpr const char* ALL_PICTURES = "all";
constexpr std::string_view VALUE_OPTIONS[] = {"--layout", "--out", "--picture"};

// Reads "all" or "X,Z" on the board's grid; answers the problem or nothing.
std::string ParsePictureRequest(std::string_view text, PictureRequest& request) {
    if (text == ALL_PICTURES) {
        request.all = true;
        return "";
    }
    const std::string quoted = "\"" + ShortForMessage(text) + "\"";
    const size_t comma = text.find(',');
    // Without a comma both numbers stay empty, so "12" gets the same message as a pair that is not
    // made of whole numbers.
    const auto x = comma == std::string_view::npos ? std::nullopt : ParseWholeNumber<int32_t>(text.substr(0, comma));
    const auto z = comma == std::string_view::npos ? std::nullopt : ParseWholeNumber<int32_t>(text.substr(comma + 1));
    if (!x || !z) return "--picture must be \"all\" or CHASER_X,CHASER_Z in whole world units (got " + quoted + ")";
    if (*x < Constants::MIN_X || *x > Constants::MAX_X || *z < Constants::MIN_Z || *z > Constants::MAX_Z) {
        return "--picture " + quoted + " is off the board: x runs from " + std::to_string(Constants::MIN_X) + " to " +
               std::to_string(Constants::MAX_X) + ", z from " + std::to_string(Constants::MIN_Z) + " to " +
               std::to_string(Constants::MAX_Z);
    }
    // The test holds on both sides of zero, since the remainder of a negative multiple is 0 as
    // well: with a factor of 10, -20 leaves 0 and -15 leaves -5.
    if (*x % Constants::RESOLUTION_FACTOR != 0 || *z % Constants::RESOLUTION_FACTOR != 0) {
        return "--picture " + quoted + " is not on the grid: x and z are multiples of " +
               std::to_string(Constants::RESOLUTION_FACTOR);
    }
    request.x = *x;
    request.z = *z;
    return "";
}

// The option an argument names, "--layout" for "--layout" and "--layout=3", or "".
std::string_view ValueOption(std::string_view argument) {
    for (const std::string_view option : VALUE_OPTIONS) {
        // An argument shorter than the option gives a shorter piece here, which simply does not
        // match.
        if (argument.substr(0, option.size()) != option) continue;
        // The name must end here or be followed by "=", so "--layouts" is not taken for
        // "--layout".
        if (argument.size() == option.size() || argument[option.size()] == '=') return option;
    }
    return {};
}

}  // namespace

std::string ParseMapsOptions(int argc, const char* const* argv, MapsOptions& options) {
    std::optional<std::string> layoutText;
    std::optional<std::string> outText;
    std::optional<std::string> pictureText;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help ends the reading at once: later arguments are not looked at, while a problem in an
        // earlier one has already been answered.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return "";
        }
        const std::string_view option = ValueOption(argument);
        if (option.empty()) {
            if (!argument.empty() && argument[0] == '-') return "unknown option " + ShortForMessage(argument);
            files.emplace_back(argument);
            continue;
        }
        std::string value;
        if (argument.size() > option.size()) {
            // The extra 1 skips the "=": "--layout=3" gives "3", and "--layout=" gives an empty
            // value, which the checks after the loop refuse.
            value = argument.substr(option.size() + 1);
        } else {
            if (i + 1 >= argc) return std::string(option) + " needs a value";
            // The next argument is the value whatever it looks like, and moving i past it keeps
            // the loop from reading it as an option or a file.
            value = argv[++i];
        }
        // A reference, so that the check for a second value and the store below serve all three
        // options. The last branch stands for "--picture"; a name added to VALUE_OPTIONS needs a
        // branch of its own here.
        std::optional<std::string>& into = option == "--layout" ? layoutText
                                           : option == "--out"  ? outText
                                                                : pictureText;
        // A second value must not quietly replace the first: one run builds one layout into one place.
        if (into) {
            return std::string(option) + " is given twice (got \"" + ShortForMessage(*into) + "\" and \"" +
                   ShortForMessage(value) + "\")";
        }
        into = std::move(value);
    }
    if (files.empty()) return "the layout file is missing";
    if (files.size() > 1)
        return "one layout file at a time (got " + ShortForMessage(files[0]) + " and " + ShortForMessage(files[1]) +
               ")";
    if (!layoutText) return "--layout N is missing";
    const auto layout = ParseWholeNumber<int>(*layoutText);
    if (!layout || *layout < 1 || *layout > Utils::GetLayoutCount()) {
        return "--layout must be a layout number 1.." + std::to_string(Utils::GetLayoutCount()) + " (got \"" +
               ShortForMessage(*layoutText) + "\")";
    }
    if (pictureText) {
        PictureRequest request;
        const std::string problem = ParsePictureRequest(*pictureText, request);
        if (!problem.empty()) return problem;
        // Stored before the output check, which needs to know whether a single picture was asked
        // for: that one goes to a file, everything else to a folder.
        options.picture = request;
    }
    if (!outText || outText->empty()) {
        return options.picture && !options.picture->all ? "--out FILE.svg is missing" : "--out DIR is missing";
    }
    options.layoutFile = files[0];
    options.layout = *layout;
    options.outFolder = *outText;
    return "";
}

}  // namespace cornered
