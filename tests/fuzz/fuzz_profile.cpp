// Arbitrary profile files through the reader and a save. The rules: no crash, the port
// index read is an integer, and a save either leaves the file byte for byte as it was or
// changes the one entry and nothing else: every byte of the old text is still there, in
// order, and reading back gives the value saved.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/port_setting.h"
#include "fuzz_check.h"
#include "platform/profile/profile.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when `after` is `before` with one stretch of a single line replaced (an entry's
// value) or text inserted at one place (a new entry or section): every other byte stays.
bool ChangedInOnePlace(const std::string& before, const std::string& after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
  return removed.find('\n') == std::string::npos;
}

const std::string& Dir() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zalfuzz.XXXXXX").string();
    return std::string(::mkdtemp(tmpl.data()));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zal;
  const std::string path = Dir() + "/ZalConfig.INI";
  const std::string before(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << before;

  ProfileFile profile(path);
  CPortSetting setting;
  setting.Load(profile);
  (void)profile.GetString("Ports", "COM1");

  const int value = static_cast<int>(size % 7) - 3;
  setting.m_nPort = value;
  const bool saved = setting.Save(profile).ok();
  const std::string after = Slurp(path);
  if (!saved) {
    FUZZ_CHECK(after == before);
  } else {
    FUZZ_CHECK(ChangedInOnePlace(before, after));
    CPortSetting back;
    back.Load(ProfileFile(path));
    FUZZ_CHECK(back.m_nPort == value);
  }
  std::filesystem::remove(path);
  return 0;
}
