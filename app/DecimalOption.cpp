/*
 * Reads integer options as text, so the limits hold before any number is made. Decimal and
 * DecimalUnsigned turn their bounds into strings and pass them to Make, whose validator hands the
 * option's text to ReadDecimal. That checks the form and the sign, drops leading zeros and
 * compares with the bounds digit by digit.
 */
#include "app/DecimalOption.h"

#include <algorithm>

namespace bb::app {

namespace {

// Compares two plain non-negative decimal numbers by value.
int CompareDigits(const std::string& a, const std::string& b) {
    // Holds only without leading zeros: then the longer number is the larger, as 100 against 99.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Whether signed plain text lies within [min, max] (both plain, signed).
bool Within(const std::string& v, const std::string& min, const std::string& max) {
    // Two negatives swap the order: for -12 and -5 the digits compare as 12 > 5, so -12 is less.
    auto less = [](const std::string& x, const std::string& y) {  // x < y, signed
        const bool nx = x[0] == '-', ny = y[0] == '-';
        if (nx != ny) return nx;
        const int c = CompareDigits(nx ? x.substr(1) : x, ny ? y.substr(1) : y);
        return nx ? c > 0 : c < 0;
    };
    return !less(v, min) && !less(max, v);
}

CLI::Validator Make(bool negativeAllowed, std::string min, std::string max) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // The parser takes an empty string as success and other text as the error to show.
            std::string why;
            return ReadDecimal(text, negativeAllowed, min, max, why) ? std::string() : why;
        },
        "INT in [" + min + ", " + max + "]");
}

}  // namespace

bool ReadDecimal(std::string& text, bool negativeAllowed, const std::string& min, const std::string& max,
                 std::string& why) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        why = "'" + text + "' is not a " + std::string(negativeAllowed ? "" : "non-negative ") + "decimal integer";
        return false;
    }
    if (negative && !negativeAllowed) {
        why = "'" + text + "' cannot be negative";
        return false;
    }
    // "007" becomes "7"; for "000" nothing but zeros is found, and the size - 1 cap keeps the last
    // one.
    std::string plain = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (negative && plain != "0") plain = "-" + plain;
    if (!Within(plain, min, max)) {
        why = "'" + text + "' is out of range (" + min + " to " + max + ")";
        return false;
    }
    // Written only on success, so a refused option keeps the text the user typed.
    text = plain;
    return true;
}

CLI::Validator Decimal(int64_t min, int64_t max) { return Make(min < 0, std::to_string(min), std::to_string(max)); }

CLI::Validator DecimalUnsigned(uint64_t max) { return Make(false, "0", std::to_string(max)); }

}  // namespace bb::app
