// "Did you mean ...": the nearest of some names to a word that is none of them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zalctl {

/// The edit distance (insertions, deletions, substitutions, and swaps of two neighbours)
/// between `a` and `b`, letters compared without regard to case.
std::size_t EditDistance(std::string_view a, std::string_view b);

/// The name nearest to `given`, when it is near enough to be a slip: at most a third of
/// its letters (at least one) differ. Empty when none is, or two are equally near.
std::optional<std::string> Nearest(std::string_view given, std::span<const std::string_view> names);

/// "; did you mean NAME?" for the nearest name, or nothing.
std::string DidYouMean(std::string_view given, std::span<const std::string_view> names);

}  // namespace zalctl
