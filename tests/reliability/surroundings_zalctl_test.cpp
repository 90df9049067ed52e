// zalctl among broken surroundings: a profile that is no profile, [Ports] entries that lead
// nowhere useful, and XDG_CONFIG_HOME unset, empty or relative. It says what it can, goes
// by design.md's rules, and changes no file (it only ever reads the profile).
#include <sys/stat.h>

#include <random>

#include "cli_fixture.h"

namespace zalctl::test {
namespace {

namespace fs = std::filesystem;
using zal::test::TempDir;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A profile that would send zalctl to `device` as COM1, were it read.
std::string ProfileFor(const std::string& device) {
  return "[Com]\nComNum=0\n[Ports]\nCOM1=" + device + "\n";
}

enum class Broken { Binary, Huge, Directory, Unreadable };

struct ProfileCase {
  const char* name;
  Broken broken;
  const char* reason;  // as zalctl gives it
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class BrokenProfile : public CliTest, public ::testing::WithParamInterface<ProfileCase> {};

// Unusable, the profile counts as missing: the port is the default COM3 and [Ports] maps
// nothing, even where the file holds entries that would lead to a device.
TEST_P(BrokenProfile, CountsAsMissingAndSaysWhy) {
  const ProfileCase& c = GetParam();
  Sim sim;
  const std::string device = sim.Start();
  const fs::path profile = config / "ZalConfig.INI";
  CliSettings settings;
  switch (c.broken) {
    case Broken::Binary: {
      // An ELF header and random bytes around entries that would be valid in a text file.
      std::mt19937 random(5);
      std::string bytes(
          "\x7f"
          "ELF\x02\x01\x01\0\0\0",
          10);
      for (int i = 0; i < 2000; ++i) bytes += static_cast<char>(random() & 0xFF);
      bytes += "\n" + ProfileFor(device);
      for (int i = 0; i < 2000; ++i) bytes += static_cast<char>(random() & 0xFF);
      WriteFile("ZalConfig.INI", bytes);
      break;
    }
    case Broken::Huge: {
      std::string text = ProfileFor(device);
      const std::string filler = "; " + std::string(98, 'x') + "\n";
      while (text.size() < 10'000'000) text += filler;
      WriteFile("ZalConfig.INI", text);
      break;
    }
    case Broken::Directory:
      fs::create_directory(profile);
      WriteFile("ZalConfig.INI/inside", ProfileFor(device));
      break;
    case Broken::Unreadable: {
      const auto asNobody = AsNobody();
      if (!asNobody)
        GTEST_SKIP() << "needs root and setpriv, to run zalctl as a user that cannot read it";
      settings = *asNobody;
      WriteFile("ZalConfig.INI", ProfileFor(device));
      fs::permissions(profile, fs::perms::none);
      break;
    }
  }
  const std::string before =
      c.broken == Broken::Directory ? FileBytes(profile / "inside") : FileBytes(profile);

  const CliResult r = Zalctl({"read"}, settings);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines[0], "zalctl: ZalConfig's profile " + profile.string() + " cannot be used (" +
                          c.reason + "), so it counts as missing");
  // The default port, as the program takes it; whether it opens depends on the machine.
  EXPECT_NE(lines[1].find("COM3 (/dev/ttyS2)"), std::string::npos) << r.err;
  EXPECT_TRUE(sim.process().logLines().empty());
  EXPECT_EQ(c.broken == Broken::Directory ? FileBytes(profile / "inside") : FileBytes(profile),
            before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenProfile,
    ::testing::Values(ProfileCase{"binary_garbage", Broken::Binary,
                                  "it holds binary data, not text"},
                      ProfileCase{"ten_megabytes", Broken::Huge, "it is larger than 1 MiB"},
                      ProfileCase{"a_directory", Broken::Directory, "it is a directory"},
                      ProfileCase{"unreadable", Broken::Unreadable, "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Target { RegularFile, Directory, Nothing, NoDevice };

struct PortsCase {
  const char* name;
  Target target;
  std::vector<std::string> firstLines;  // "{target}": the entry's path; "{profile}": the profile
};

void PrintTo(const PortsCase& c, std::ostream* os) { *os << c.name; }

class PortsEntry : public CliTest, public ::testing::WithParamInterface<PortsCase> {};

// [Ports] COM1 (the port the profile chose) leads to something that is no serial device:
// it is named, nothing is written to it, and nothing appears where nothing was.
TEST_P(PortsEntry, IsExplainedAndLeftAlone) {
  const PortsCase& c = GetParam();
  const fs::path target = config / "port";
  switch (c.target) {
    case Target::RegularFile:
      WriteFile("port", "not a serial line\n");
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
      break;
    case Target::Directory:
      fs::create_directory(target);
      fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
      break;
    case Target::Nothing:
    case Target::NoDevice: break;
  }
  const std::string profile =
      WriteFile("ZalConfig.INI", ProfileFor(c.target == Target::NoDevice ? "" : target.string()));

  const CliResult r = Zalctl({"read"});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.err);
  ASSERT_GE(lines.size(), c.firstLines.size()) << r.err;
  for (std::size_t i = 0; i < c.firstLines.size(); ++i)
    EXPECT_EQ(lines[i], ReplaceAll(ReplaceAll(c.firstLines[i], "{target}", target.string()),
                                   "{profile}", profile));
  EXPECT_EQ(r.out, "");
  switch (c.target) {
    case Target::RegularFile: EXPECT_EQ(FileBytes(target), "not a serial line\n"); break;
    case Target::Directory: EXPECT_TRUE(fs::is_empty(target)); break;
    case Target::Nothing:
    case Target::NoDevice: EXPECT_FALSE(fs::exists(target)); break;
  }
  EXPECT_EQ(FileBytes(profile), ProfileFor(c.target == Target::NoDevice ? "" : target.string()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortsEntry,
    ::testing::Values(
        PortsCase{"regular_file",
                  Target::RegularFile,
                  {"zalctl: COM1 ({target}): {target} is not a serial device (-rw-r--r--); nothing "
                   "was sent to it"}},
        PortsCase{"directory",
                  Target::Directory,
                  {"zalctl: COM1 ({target}): {target} is not a serial device (drwxr-xr-x); nothing "
                   "was sent to it"}},
        PortsCase{
            "nothing_there", Target::Nothing, {"zalctl: COM1 ({target}): no such device {target}"}},
        PortsCase{"empty_entry",
                  Target::NoDevice,
                  {"zalctl: COM1: this port name stands for no device",
                   "  ZalConfig's profile {profile} chooses COM1; choose a port with --port, or in "
                   "ZalConfig's Communication Setup"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct XdgCase {
  const char* name;
  std::optional<std::string> value;  // XDG_CONFIG_HOME; none: unset
};

void PrintTo(const XdgCase& c, std::ostream* os) { *os << c.name; }

class ConfigHome : public CliTest, public ::testing::WithParamInterface<XdgCase> {};

// Unset, empty or relative (which the XDG rules say to ignore), XDG_CONFIG_HOME gives way
// to ~/.config, and the profile there leads to the device.
TEST_P(ConfigHome, FallsBackToTheHomeFolder) {
  const XdgCase& c = GetParam();
  Sim sim;
  const std::string device = sim.Start();
  const TempDir home, cwd;
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "ZalConfig.INI") << ProfileFor(device);
  // Where a relative XDG_CONFIG_HOME would lead from the working folder: a profile that
  // leads to no device.
  fs::create_directories(cwd / "relative");
  const std::string decoy = ProfileFor((cwd / "relative" / "ZalConfig.INI").string());
  std::ofstream(cwd / "relative" / "ZalConfig.INI") << decoy;

  CliSettings settings;
  settings.env["HOME"] = home.path().string();
  settings.runAs = {"env", "-C", cwd.path().string()};
  if (c.value)
    settings.env["XDG_CONFIG_HOME"] = *c.value;
  else
    settings.runAs.insert(settings.runAs.end(), {"-u", "XDG_CONFIG_HOME"});
  const CliResult r = Zalctl({"read"}, settings);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with("[ZAL]\nFirmwareRev=7\n")) << r.out;
  EXPECT_EQ(sim.Received(15).size(), 15u);
  EXPECT_EQ(FileBytes(home / ".config" / "ZalConfig.INI"), ProfileFor(device));
  EXPECT_EQ(FileBytes(cwd / "relative" / "ZalConfig.INI"), decoy);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigHome,
                         ::testing::Values(XdgCase{"unset", std::nullopt}, XdgCase{"empty", ""},
                                           XdgCase{"relative", "relative"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zalctl::test
