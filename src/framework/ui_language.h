// Which language the user reads, as the system says it, and where its catalogue is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zal {

/// An environment variable's value; nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The languages to look for, most wanted first, by gettext's rules on POSIX systems: the
/// locale of messages is the first non-empty of LC_ALL, LC_MESSAGES and LANG; "C" or
/// "POSIX" (or none) means the English texts, and so does an empty list. Otherwise the
/// colon-separated LANGUAGE, where set, names the languages in order, else the locale
/// does. Each locale gives itself without codeset and modifier and then its bare language:
/// "de_DE.UTF-8" gives "de_DE", "de". English ("en", "en_GB") ends the list: what follows
/// it is not wanted more than the English texts.
std::vector<std::string> LanguagesFromEnvironment(const EnvironmentLookup& lookup);

/// The languages of a colon-separated list as LANGUAGE gives them ("fr:de_AT"), in order,
/// each locale followed by its bare language, up to the first English one.
std::vector<std::string> LanguagesFromList(const std::string& list);

/// The same for a language the system names by its tag ("de-DE", "fr", "qps-ploc"), as
/// Windows does.
std::vector<std::string> LanguagesFromTag(const std::string& tag);

/// The user's languages as this system says them: the environment on POSIX systems; on
/// Windows LANGUAGE where it is set, as gettext's programs take it there too, else
/// GetUserDefaultUILanguage.
std::vector<std::string> SystemLanguages();

/// The catalogue `domain`.mo for the first of `languages` that has one, beside the
/// executable `exePath` (locale/<language>/LC_MESSAGES/, where the build puts them) or in
/// ../share/locale/<language>/LC_MESSAGES/ relative to it (where they are installed).
std::optional<std::string> FindCatalogue(const std::string& exePath, const std::string& domain,
                                         const std::vector<std::string>& languages);

/// Makes the catalogue of the user's language, where there is one, the one that every text
/// is looked up in; the English texts where there is none or it cannot be read.
void UseSystemLanguage(const std::string& exePath, const std::string& domain);

}  // namespace zal
