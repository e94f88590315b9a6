// Numbers typed by a person: plain decimal in the type's range, nothing else.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cornered {
namespace {

// Each text is read both as signed and as unsigned, since the same digits can fit one type and not
// the other.
TEST(NumberText, WholeNumbersArePlainDecimalInTheTypesRange) {
    struct Case {
        std::string text;
        std::optional<int64_t> asSigned;
        std::optional<uint64_t> asUnsigned;
    };
    // The limits are tried from both sides: 9223372036854775807 fits both types, one more fits
    // only the unsigned one, and 18446744073709551616 fits neither. An unsigned number takes no
    // minus sign, not even for "-0". The last text is two characters long, a 3 and a zero byte,
    // which a parser that stops at the zero byte would take for 3.
    const std::vector<Case> cases = {
        {"0", 0, 0},
        {"3", 3, 3},
        {"007", 7, 7},
        {"-5", -5, std::nullopt},
        {"-0", 0, std::nullopt},
        {"9223372036854775807", INT64_MAX, 9223372036854775807u},
        {"-9223372036854775808", INT64_MIN, std::nullopt},
        {"9223372036854775808", std::nullopt, 9223372036854775808u},
        {"18446744073709551615", std::nullopt, UINT64_MAX},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {" -5", std::nullopt, std::nullopt},
        {" 3", std::nullopt, std::nullopt},
        {"3 ", std::nullopt, std::nullopt},
        {"\t3", std::nullopt, std::nullopt},
        {"+3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"3.0", std::nullopt, std::nullopt},
        {"--3", std::nullopt, std::nullopt},
        {"3a", std::nullopt, std::nullopt},
        {std::string("3\0", 2), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(ParseWholeNumber<int64_t>(c.text), c.asSigned);
        EXPECT_EQ(ParseWholeNumber<uint64_t>(c.text), c.asUnsigned);
    }
    EXPECT_EQ(ParseWholeNumber<int32_t>("2147483647"), INT32_MAX);
    // One above the largest 32-bit value is refused, not wrapped round to a negative number.
    EXPECT_EQ(ParseWholeNumber<int32_t>("2147483648"), std::nullopt);
}

TEST(NumberText, DecimalNumbersArePlainDecimalAndFinite) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    // A point needs digits on both sides, while leading zeros are fine. A 1 with 400 zeros is
    // plain decimal but above the largest double, about 1.8e308, so it gives nothing instead of
    // infinity.
    const std::vector<Case> cases = {
        {"0", 0.0},
        {"16", 16.0},
        {"0.5", 0.5},
        {"-2.25", -2.25},
        {"0.0001", 0.0001},
        {"00.50", 0.5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1.2.3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1E-3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"1" + std::string(400, '0'), std::nullopt},
    };
    for (const Case& c : cases) {
        // Shortened so that the 401-digit case does not flood a failure message.
        SCOPED_TRACE("\"" + c.text.substr(0, 40) + "\"");
        EXPECT_EQ(ParseDecimalNumber(c.text), c.value);
    }
}

}  // namespace
}  // namespace cornered
