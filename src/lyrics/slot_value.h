#pragma once
// One cell of a syllable table: empty, a number or a text.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace syllabeat::lyrics {

class SlotValue {
public:
    SlotValue() = default;  // empty
    static SlotValue fromNumber(double value);
    static SlotValue fromText(std::string bytes);  // 8-bit code-page characters

    bool isEmpty() const;
    bool isNumber() const;
    bool isText() const;
    double number() const;            // precondition: isNumber()
    const std::string& text() const;  // precondition: isText()

    bool operator==(const SlotValue&) const = default;

private:
    std::variant<std::monostate, double, std::string> m_value;
};

// A text gives itself; empty gives ""; a number gives its decimal digits (minus sign
// first when negative, no thousands separators, no decimal point for a whole number; a
// fraction uses the locale's decimal separator).
std::string AsText(const SlotValue& value);

// A number gives itself; empty gives 0; a text is parsed as a decimal number with
// spaces around it ignored, accepting the locale's decimal separator and ".".
// A text that does not parse (the empty text included) gives no number.
std::optional<double> AsNumber(const SlotValue& value);

// The parsing rule of AsNumber on its own, for texts that are not cells yet.
std::optional<double> parseDecimal(std::string_view text);

// The decimal separator of the current LC_NUMERIC locale ('.' or ',' in practice).
char localeDecimalSeparator();

}  // namespace syllabeat::lyrics
