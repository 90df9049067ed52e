// The core's fixed texts in the user's language where the program shows them. The core
// writes them in English with %1 to %9 where names and numbers go, and asks a look-up for
// each: zalctl gives none, so its output stays English byte for byte; the program gives
// its catalogue's. The catalogue's extraction finds these texts by the names N_, Say and
// Worded. The file layer's reasons are made far below any caller that knows the language:
// they go through Worded, with the one look-up the program installs for the whole run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zal {

/// The text to show for an English text of the core; null: the English as it stands.
using TextLookUp = std::string (*)(std::string_view english);

/// Marks `english` as a text that is looked up later, where it is shown; gives it back.
constexpr const char* N_(const char* english) { return english; }

/// `pattern` with %1 to %9 replaced by `args` in order; "%%" is one "%". A translation may
/// put the arguments in another order. A number with no argument stays as it is.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

/// `english` through `lookUp` (as it stands when null), with `args` filled in.
std::string Say(TextLookUp lookUp, std::string_view english,
                std::initializer_list<std::string_view> args = {});

/// Installs `lookUp` for Worded, for the rest of the run (null: English again). The program
/// installs its catalogue's once at start; zalctl, zalsim and the tests of the core do not.
void UseWordingLookUp(TextLookUp lookUp);

/// The look-up UseWordingLookUp installed (null when none is), for the core's functions that
/// take one.
TextLookUp WordingLookUp();

/// `english` through the installed look-up (as it stands when none is), with `args` filled in.
std::string Worded(std::string_view english, std::initializer_list<std::string_view> args = {});

}  // namespace zal
