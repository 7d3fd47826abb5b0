#include "slot_value.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <system_error>

namespace syllabeat::lyrics {

SlotValue SlotValue::fromNumber(double value) {
    SlotValue v;
    v.m_value = value;
    return v;
}

SlotValue SlotValue::fromText(std::string bytes) {
    SlotValue v;
    v.m_value = std::move(bytes);
    return v;
}

bool SlotValue::isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
bool SlotValue::isNumber() const { return std::holds_alternative<double>(m_value); }
bool SlotValue::isText() const { return std::holds_alternative<std::string>(m_value); }
double SlotValue::number() const { return std::get<double>(m_value); }
const std::string& SlotValue::text() const { return std::get<std::string>(m_value); }

char localeDecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    // A multi-byte separator cannot stand in an 8-bit text; such locales get the dot.
    if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0' ||
        conv->decimal_point[1] != '\0') {
        return '.';
    }
    return conv->decimal_point[0];
}

namespace {

std::string formatNumber(double value) {
    if (value == 0.0) {
        return "0";  // negative zero included: "-0" would read as a sign error to a person
    }
    // Shortest digits that read back to the same double, never in exponent form: a time is
    // written into the file with these digits and must parse back exactly. The longest fixed
    // form of a finite double (the smallest subnormal) has 326 characters.
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return {};
    }
    std::string digits(buffer.data(), end);
    const char separator = localeDecimalSeparator();
    if (separator != '.') {
        for (char& c : digits) {
            if (c == '.') {
                c = separator;
            }
        }
    }
    return digits;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string AsText(const SlotValue& value) {
    if (value.isText()) {
        return value.text();
    }
    if (value.isNumber()) {
        return formatNumber(value.number());
    }
    return {};
}

std::optional<double> parseDecimal(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    const char localeSeparator = localeDecimalSeparator();

    // Validate the whole shape ourselves and hand from_chars a plain C-locale form:
    // from_chars knows neither a leading '+' nor the locale's separator.
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain.push_back('-');
        }
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        plain.push_back(text[i++]);
        ++mantissaDigits;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == localeSeparator)) {
        plain.push_back('.');
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            plain.push_back(text[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain.push_back(text[i++]);
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            plain.push_back(text[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }

    double result = 0.0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // Out of range (1e999) is no number: kept as text, it is written back as it stood.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<double> AsNumber(const SlotValue& value) {
    if (value.isNumber()) {
        return value.number();
    }
    if (value.isText()) {
        return parseDecimal(value.text());
    }
    return 0.0;
}

}  // namespace syllabeat::lyrics
