/*
 * Keeps one catalogue for the whole process, made empty on first use; Tr looks each English key up
 * in it, TrFormat translates before filling in, and UseCatalogue replaces it.
 */
#include "framework/translation.h"

namespace zal {
namespace {

MessageCatalogue& Current() {
  static MessageCatalogue catalogue;
  return catalogue;
}

}  // namespace

std::string Tr(std::string_view english) {
  const std::string* translated = Current().Find(english);
  return translated ? *translated : std::string(english);
}

std::string TrFormat(std::string_view pattern, std::initializer_list<std::string_view> args) {
  return FillIn(Tr(pattern), args);
}

void UseCatalogue(MessageCatalogue catalogue) { Current() = std::move(catalogue); }

}  // namespace zal
