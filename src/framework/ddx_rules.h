// How the dialogs' number fields are read and written: the framework's rules for text
// fields that hold an int, an unsigned 32-bit value or a double, and its prompts.
//
// Reading takes at most the first kMaxFieldChars characters of the text; blanks (spaces
// and tabs) before and after the number are ignored. A result of zero is taken only when
// the text, after its leading blanks, begins with the digit 0, so an empty field, a lone
// sign or "-0" is refused. Texts are UTF-8; a character counts as the window system counts
// it, in UTF-16 code units. Pure functions: no widgets, no locale; the prompts are in the
// user's language (translation.h), the numbers in them as the fields take them.
#pragma once

#include <cstdint>
#include <optional>

#include <string>

namespace zal::ddx {

inline constexpr int kMaxFieldChars = 31;

/// A decimal integer with an optional sign, within the range of int.
std::optional<int> ParseInt(const std::string& text);
/// A decimal integer with no minus sign, within 0..4294967295.
std::optional<std::uint32_t> ParseDWord(const std::string& text);
/// A decimal number with optional sign, decimal point and exponent ("7", "-1.5", ".5",
/// "2.5e3"); refused when it is not a finite double.
std::optional<double> ParseDouble(const std::string& text);

/// "%d", "%lu" and "%.15g": the text a field shows for a value.
std::string FormatInt(int value);
std::string FormatDWord(std::uint32_t value);
std::string FormatDouble(double value);

// The framework's prompts.
std::string PromptInt();     ///< "Please enter an integer."
std::string PromptDWord();   ///< "Please enter a positive integer."
std::string PromptDouble();  ///< "Please enter a number."
/// "Please enter an integer between %1 and %2.", the bounds as unsigned decimals.
std::string PromptDWordRange(std::uint32_t minVal, std::uint32_t maxVal);
/// "Please enter a number between %1 and %2.", the bounds as "%.15g".
std::string PromptDoubleRange(double minVal, double maxVal);

}  // namespace zal::ddx
