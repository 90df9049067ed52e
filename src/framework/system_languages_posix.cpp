/*
 * Reads the user's languages from the process environment, giving LanguagesFromEnvironment each
 * variable's value, or nullopt when it is unset.
 */
#include <cstdlib>

#include "framework/ui_language.h"

namespace zal {

std::vector<std::string> SystemLanguages() {
  return LanguagesFromEnvironment([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace zal
