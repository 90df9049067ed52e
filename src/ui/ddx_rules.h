// How the dialogs' number fields are read and written: the framework's rules for text
// fields that hold an int, an unsigned 32-bit value or a double, and its prompts.
//
// Reading takes at most the first kMaxFieldChars characters of the text; blanks (spaces
// and tabs) before and after the number are ignored. A result of zero is taken only when
// the text, after its leading blanks, begins with the digit 0, so an empty field, a lone
// sign or "-0" is refused. Pure functions: no widgets, no locale.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace zal::ddx {

inline constexpr int kMaxFieldChars = 31;

/// A decimal integer with an optional sign, within the range of int.
std::optional<int> ParseInt(const QString& text);
/// A decimal integer with no minus sign, within 0..4294967295.
std::optional<std::uint32_t> ParseDWord(const QString& text);
/// A decimal number with optional sign, decimal point and exponent ("7", "-1.5", ".5",
/// "2.5e3"); refused when it is not a finite double.
std::optional<double> ParseDouble(const QString& text);

/// "%d", "%lu" and "%.15g": the text a field shows for a value.
QString FormatInt(int value);
QString FormatDWord(std::uint32_t value);
QString FormatDouble(double value);

// The framework's prompts.
QString PromptInt();          ///< "Please enter an integer."
QString PromptDWord();        ///< "Please enter a positive integer."
QString PromptDouble();       ///< "Please enter a number."
/// "Please enter an integer between %1 and %2.", the bounds as unsigned decimals.
QString PromptDWordRange(std::uint32_t minVal, std::uint32_t maxVal);
/// "Please enter a number between %1 and %2.", the bounds as "%.15g".
QString PromptDoubleRange(double minVal, double maxVal);

}  // namespace zal::ddx
