#pragma once
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace bb::app {

// Integer options are plain decimal: "010" is ten, and hex, a sign where the
// value cannot be negative, spaces and values outside [min, max] are refused.
// Left to itself the parser reads "010" as octal and "0x10" as hex, wraps
// "-1" into the largest unsigned value and clamps overflow without a word.
// Use as cli.add_option("--frames", frames)->transform(Decimal(0, kMax)).
CLI::Validator Decimal(int64_t min, int64_t max);
// The same for an unsigned option whose largest value is max.
CLI::Validator DecimalUnsigned(uint64_t max);

// The check behind both: turns text into its plain form (no leading zeros),
// or returns false with the reason.
bool ReadDecimal(std::string& text, bool negativeAllowed, const std::string& min, const std::string& max,
                 std::string& why);

}  // namespace bb::app
