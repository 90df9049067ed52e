// The look-up of the program's texts: the .mo reader on catalogues laid out as GNU gettext
// lays them out (in both byte orders) and on damaged ones, placeholders in translated order,
// and which language the environment asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/message_catalogue.h"
#include "framework/translation.h"
#include "framework/ui_language.h"

namespace zal {
namespace {

// A .mo file of `texts` (English -> translation, the header first as msgfmt writes it),
// its words in big- or little-endian order.
std::string MoFile(const std::map<std::string, std::string>& texts, bool bigEndian = false) {
  // Each word appends four bytes to out; char() keeps only the low eight bits of each shift, so
  // 0x950412de goes out as 95 04 12 de when bigEndian and as de 12 04 95 otherwise.
  std::string out;
  const auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
  };
  // The header is seven words (28 bytes), and each table entry is a length and an offset (8
  // bytes). For kGerman, n = 4, so the originals' table starts at 28, the translations' at 60 and
  // the strings at 92.
  const auto n = static_cast<std::uint32_t>(texts.size());
  const std::uint32_t originals = 28, translations = originals + 8 * n,
                      strings = translations + 8 * n;
  // The magic number comes first; a reader can tell the byte order from which way round it reads.
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);  // no hash table
  word(0);
  std::string pool;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, strs;
  // std::map yields its keys sorted, so the header's empty key comes first. A length leaves out
  // the terminating NUL, and an offset counts from the start of the whole file: "" gets (0, 92)
  // and "Exit" gets (4, 93).
  for (const auto& [id, str] : texts) {
    ids.emplace_back(std::uint32_t(id.size()), strings + std::uint32_t(pool.size()));
    pool += id + '\0';
  }
  // The translations go into the pool after every original and in the same order, so entry i of
  // each table belongs to the same text.
  for (const auto& [id, str] : texts) {
    strs.emplace_back(std::uint32_t(str.size()), strings + std::uint32_t(pool.size()));
    pool += str + '\0';
  }
  // Here out holds exactly the 28 header bytes, so the tables land at the offsets the header
  // names, and the pool then starts at 28 + 16n.
  for (const auto& [length, offset] : ids) word(length), word(offset);
  for (const auto& [length, offset] : strs) word(length), word(offset);
  return out + pool;
}

const std::map<std::string, std::string> kGerman{
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Exit", "Beenden"},
    {"Low battery thershold", "Schwelle für schwache Batterie"},
    {"Untranslated", ""},
};

TEST(MessageCatalogue, ReadsBothByteOrdersAndLeavesOutTheHeaderAndEmptyTranslations) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const Result<MessageCatalogue> read = MessageCatalogue::FromMo(MoFile(kGerman, bigEndian));
    ASSERT_TRUE(read.ok()) << read.error().words;
    const MessageCatalogue* c = &read.value();
    // Four entries go in; the header and the empty translation are dropped, which leaves "Exit"
    // and the threshold.
    EXPECT_EQ(c->size(), 2u);
    ASSERT_TRUE(c->Find("Low battery thershold"));
    EXPECT_EQ(*c->Find("Low battery thershold"), "Schwelle für schwache Batterie");
    EXPECT_FALSE(c->Find(""));
    EXPECT_FALSE(c->Find("Untranslated"));
    // The look-up matches case exactly, so "exit" does not find "Exit".
    EXPECT_FALSE(c->Find("exit"));
  }
}

TEST(MessageCatalogue, RefusesWhatIsNoCatalogue) {
  const std::string good = MoFile(kGerman);
  std::string wrongMagic = good;
  wrongMagic[0] = 'x';
  std::string tableBeyondEnd = good;
  // Byte 12 is the low byte of the originals' offset in this little-endian file; the offset
  // becomes 0xF0 = 240, which is past the file's end.
  tableBeyondEnd[12] = char(0xF0);  // the originals' table far beyond the end
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "too short for a catalogue"},
      {"shorter than its header", good.substr(0, 20), "too short for a catalogue"},
      {"wrong magic number", wrongMagic, "not a gettext catalogue"},
      {"tables beyond the end", tableBeyondEnd, "its tables run past its end"},
      {"last string cut off", good.substr(0, good.size() - 3), "a text runs past its end"},
  };
  // Each case has to fail as BadInput with exactly its own words, so a shorter check cannot answer
  // for a later one.
  for (const auto& c : cases) {
    const Result<MessageCatalogue> read = MessageCatalogue::FromMo(c.bytes);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error().kind, Error::Kind::BadInput) << c.name;
    EXPECT_EQ(read.error().words, c.why) << c.name;
  }
  // A file that cannot be read is an Io error, which keeps it apart from the BadInput of a damaged
  // catalogue.
  const Result<MessageCatalogue> missing = MessageCatalogue::FromFile("/nonexistent/zalconfig.mo");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, Error::Kind::Io);
}

TEST(Translation, LooksUpInTheCatalogueInUseAndFallsBackToEnglish) {
  // UseCatalogue sets what Tr reads for the whole process.
  UseCatalogue(MessageCatalogue::FromMo(MoFile(kGerman)).value());
  EXPECT_EQ(Tr("Exit"), "Beenden");
  // The empty translation was left out of the catalogue, so Tr gives back the English text.
  EXPECT_EQ(Tr("Untranslated"), "Untranslated");
  EXPECT_EQ(Tr("Not in the catalogue"), "Not in the catalogue");
  // Putting an empty catalogue back in place means no later test finds German.
  UseCatalogue(MessageCatalogue());
  EXPECT_EQ(Tr("Exit"), "Exit");
}

TEST(Translation, FormatPutsTheArgumentsWhereThePatternSays) {
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"between %1 and %2.", "between 10 and 6000."},
      {"zwischen %2 und %1", "zwischen 6000 und 10"},  // another order
      {"100 %% of %1", "100 % of 10"},
      {"%3 has no argument, nor a lone %", "%3 has no argument, nor a lone %"},
      {"%1%1", "1010"},
  };
  // Only two arguments are given: %3 stays as written, a % at the end stays, %% gives one %, and
  // %1%1 shows two placeholders with nothing between them.
  for (const auto& c : cases)
    EXPECT_EQ(FillIn(c.pattern, {"10", "6000"}), c.expected) << c.pattern;
  // An argument is put in as it is, never read as a pattern.
  EXPECT_EQ(FillIn("in %1: %2", {"C:\\%1%", "x"}), "in C:\\%1%: x");
}

TEST(UiLanguage, FollowsGettextsOrderOfTheEnvironment) {
  using Env = std::map<std::string, std::string>;
  const struct {
    const char* name;
    Env env;
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing set", {}, {}},
      {"LANG", {{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
      {"LC_MESSAGES before LANG",
       {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}},
       {"fr_FR", "fr"}},
      {"LC_ALL before both", {{"LC_ALL", "fr_CA"}, {"LC_MESSAGES", "de_DE"}}, {"fr_CA", "fr"}},
      {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "fr_FR@euro"}}, {"fr_FR", "fr"}},
      {"LANGUAGE lists them in order",
       {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:de_AT"}},
       {"fr", "de_AT", "de"}},
      {"LANGUAGE is ignored in the C locale", {{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},
      {"C.UTF-8 is C", {{"LC_ALL", "C.UTF-8"}}, {}},
      {"POSIX is C", {{"LANG", "POSIX"}}, {}},
      {"English ends the list", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:en:fr"}}, {"de"}},
      {"English alone", {{"LANG", "en_GB.UTF-8"}}, {}},
  };
  for (const auto& c : cases) {
    // lookup answers from the case's map, so no real variable is read or changed. A missing name
    // gives nullopt, which differs from a name that is set but empty.
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(LanguagesFromEnvironment(lookup), c.expected) << c.name;
  }
  // A tag's hyphen becomes an underscore and the bare language follows it; English yields no
  // catalogue at all.
  EXPECT_EQ(LanguagesFromTag("de-DE"), (std::vector<std::string>{"de_DE", "de"}));
  EXPECT_EQ(LanguagesFromTag("fr"), (std::vector<std::string>{"fr"}));
  EXPECT_EQ(LanguagesFromTag("en-US"), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace zal
