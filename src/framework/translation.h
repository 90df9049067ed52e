// The one look-up of every text the program shows. Texts are written in English in the
// sources and templates, and that English is the key: in the catalogue of the user's
// language it finds the translation, and where there is no catalogue or no entry the
// English itself is shown. The extraction of the catalogues' template (po/) finds the
// texts by the names Tr and N_.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/message_catalogue.h"
#include "platform/system/wording.h"

namespace zal {

/// The text to show for `english`: its translation in the catalogue in use, else `english`.
std::string Tr(std::string_view english);

// N_ (platform/system/wording.h) marks a text that is looked up later (a template's
// caption, a table's label), where it is shown.

/// Tr(pattern) with %1 to %9 filled in by `args`, as FillIn (platform/system/wording.h) does.
std::string TrFormat(std::string_view pattern, std::initializer_list<std::string_view> args);

/// Makes `catalogue` the one Tr looks in, for the rest of the process (or until the next
/// call); an empty catalogue gives the English texts.
void UseCatalogue(MessageCatalogue catalogue);

}  // namespace zal
