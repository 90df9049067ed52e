/*
 * Works out an ordered list of languages from what the system reports, and loads the first
 * catalogue found for them. Each source (the environment, a LANGUAGE-style list, a Windows tag)
 * passes its locales through AddLocale, which strips codeset and modifier and adds the bare
 * language. The list then goes through UpToEnglish, which cuts it at the first English entry.
 * FindCatalogue matches the list against two directories near the executable, and
 * UseSystemLanguage hands the catalogue it finds, or an empty one, to UseCatalogue.
 */
#include "framework/ui_language.h"

#include <filesystem>
#include <system_error>

#include "framework/message_catalogue.h"
#include "framework/translation.h"

namespace zal {
namespace {

bool IsEnglish(const std::string& language) {
  return language == "en" || language.starts_with("en_");
}

// "de_DE.UTF-8@euro" -> "de_DE", "de"; "fr" -> "fr".
void AddLocale(std::string locale, std::vector<std::string>& out) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty()) return;
  out.push_back(locale);
  const std::size_t underscore = locale.find('_');
  // A leading underscore gives no bare language: "_DE" adds only itself.
  if (underscore != std::string::npos && underscore > 0)
    out.push_back(locale.substr(0, underscore));
}

// {"de_AT", "de", "en", "fr"} gives {"de_AT", "de"}; a list that starts with English gives none.
std::vector<std::string> UpToEnglish(const std::vector<std::string>& all) {
  std::vector<std::string> out;
  for (const std::string& language : all) {
    if (IsEnglish(language)) break;
    out.push_back(language);
  }
  return out;
}

}  // namespace

std::vector<std::string> LanguagesFromEnvironment(const EnvironmentLookup& lookup) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = lookup(name);
    if (value && !value->empty()) {
      locale = *value;
      break;
    }
  }
  // The check runs before LANGUAGE is read, so LANG=C.UTF-8 (bare "C") gives the English texts
  // even where LANGUAGE=fr is set.
  const std::string bare = locale.substr(0, locale.find_first_of(".@"));
  if (bare.empty() || bare == "C" || bare == "POSIX") return {};

  if (const std::optional<std::string> list = lookup("LANGUAGE"); list && !list->empty())
    return LanguagesFromList(*list);
  std::vector<std::string> all;
  AddLocale(locale, all);
  return UpToEnglish(all);
}

std::vector<std::string> LanguagesFromList(const std::string& list) {
  std::vector<std::string> all;
  std::size_t start = 0;
  // The test is <= so that the piece after the last colon is also read: "fr:" or an empty list
  // ends in an empty piece, which AddLocale drops. After the last piece, end is the size and start
  // moves past it.
  while (start <= list.size()) {
    const std::size_t colon = list.find(':', start);
    const std::size_t end = colon == std::string::npos ? list.size() : colon;
    AddLocale(list.substr(start, end - start), all);
    start = end + 1;
  }
  return UpToEnglish(all);
}

std::vector<std::string> LanguagesFromTag(const std::string& tag) {
  std::string locale = tag;
  // Windows tags use hyphens where locales use underscores: "de-DE" becomes "de_DE", which gives
  // "de_DE" and "de".
  for (char& c : locale)
    if (c == '-') c = '_';
  std::vector<std::string> all;
  AddLocale(locale, all);
  return UpToEnglish(all);
}

std::optional<std::string> FindCatalogue(const std::string& exePath, const std::string& domain,
                                         const std::vector<std::string>& languages) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exeDir = fs::absolute(fs::path(exePath), ec).parent_path();
  const std::string file = domain + ".mo";
  for (const std::string& language : languages) {
    // Both places are tried for each language before the next one, so a less wanted language never
    // wins over a more wanted one found in either place.
    for (const fs::path& root : {exeDir / "locale", exeDir / "../share/locale"}) {
      const fs::path candidate = root / language / "LC_MESSAGES" / file;
      // With /usr/bin/app, "de" and domain app, the second candidate
      // /usr/bin/../share/locale/de/LC_MESSAGES/app.mo is returned as
      // /usr/share/locale/de/LC_MESSAGES/app.mo.
      if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
  }
  return std::nullopt;
}

void UseSystemLanguage(const std::string& exePath, const std::string& domain) {
  // SystemLanguages is already cut at the first English entry, so a user who puts English first
  // finds no catalogue and gets the empty one.
  const std::optional<std::string> path = FindCatalogue(exePath, domain, SystemLanguages());
  // A catalogue that cannot be read leaves the English texts: the program is usable in them.
  Result<MessageCatalogue> catalogue = MessageCatalogue();
  if (path) catalogue = MessageCatalogue::FromFile(*path);
  UseCatalogue(catalogue.ok() ? std::move(catalogue).value() : MessageCatalogue());
}

}  // namespace zal
