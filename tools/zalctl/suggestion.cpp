/*
 * Suggests a name for a mistyped word. EditDistance scores two words case-insensitively, and
 * Nearest picks the single closest name within a limit that grows with the word's length.
 * DidYouMean turns that name into the tail of an error message, or an empty string.
 */
#include "suggestion.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zalctl {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  };
  // Optimal string alignment: Levenshtein with the swap of two neighbouring letters,
  // the commonest slip of typing ("raed").
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // The swap case: for "raed" against "read" it meets the "ae"/"ea" pair, so d[4][4] comes out
      // 1, not the 2 of two substitutions.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::optional<std::string> Nearest(std::string_view given,
                                   std::span<const std::string_view> names) {
  // A third of the given length, rounded down, but at least 1: "raed" allows 1, a nine-letter word
  // 3.
  const std::size_t allowed = std::max<std::size_t>(1, given.size() / 3);
  std::optional<std::string_view> best;
  std::size_t bestDistance = allowed + 1;
  bool tie = false;
  for (std::string_view name : names) {
    const std::size_t d = EditDistance(given, name);
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance) {
      // Two names at the best distance, duplicates included, give no suggestion; a closer name
      // found later clears the tie.
      tie = true;
    }
  }
  if (!best || tie) return std::nullopt;
  return std::string(*best);
}

std::string DidYouMean(std::string_view given, std::span<const std::string_view> names) {
  const auto nearest = Nearest(given, names);
  return nearest ? "; did you mean " + *nearest + "?" : "";
}

}  // namespace zalctl
