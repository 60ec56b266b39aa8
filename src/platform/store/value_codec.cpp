/*
 * Converts numbers, booleans and arrays of them to text and back without keeping state. The array
 * forms are built on the single-number pair, so its limits hold for each entry. Decoders return
 * nullopt for malformed text, while an empty array is a valid result.
 */
#include "platform/store/value_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::value_codec {

std::string encodeNumber(double value) {
    char text[40];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // Tries ever more digits until the text reads back equal: 99.25 passes through "1e+02", "99"
    // and "99.2" before "99.25" stops the loop. 17 digits are enough for any double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::optional<double> decodeNumber(std::string_view text) {
    if (text.empty() || text.size() > 40 || text[0] == '+') return std::nullopt;
    // strtod alone would also take spaces, hex, "inf" and "nan", so the characters are filtered
    // first.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Text left over refuses "1-2", and the finite check refuses "1e999", which overflows to
    // infinity.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string encodeNumbers(std::span<const double> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += encodeNumber(values[i]);
    }
    return text;
}

std::optional<std::vector<double>> decodeNumbers(std::string_view text) {
    std::vector<double> values;
    if (text.empty()) return values;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        // An empty piece fails in decodeNumber, so "1,,2" and "1," are refused whole.
        const auto value = decodeNumber(text.substr(start, comma - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == text.size()) return values;
        start = comma + 1;
    }
}

std::string encodeBooleans(const std::vector<bool>& values) {
    std::string text;
    text.reserve(values.size());
    for (bool b : values) text += b ? '1' : '0';
    return text;
}

std::optional<std::vector<bool>> decodeBooleans(std::string_view text) {
    std::vector<bool> values;
    values.reserve(text.size());
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        values.push_back(c == '1');
    }
    return values;
}

}  // namespace platform::value_codec
