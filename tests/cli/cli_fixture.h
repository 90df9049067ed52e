// What the end-to-end tests of zalctl share: the frames of the program's sequences
// (support/session_frames.h), and a simulator on a pseudo-terminal with its own profile
// directory, so that no test reads the profile of the user who runs it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/session_frames.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "zalctl_process.h"

namespace zalctl::test {

using zal::test::Frames;
using zal::test::kReadSession;

inline Frames Concat(std::initializer_list<Frames> parts) {
  Frames all;
  for (const Frames& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

/// `text` with every run of blanks made one blank: reports align their columns.
inline std::string Squeezed(const std::string& text) {
  return std::regex_replace(text, std::regex("[ ]+"), " ");
}

/// `text` with every `what` in it replaced by `with`.
inline std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

class Sim {
 public:
  explicit Sim(std::vector<std::string> args = {}) : process_(std::move(args)) {}
  void State(const std::map<std::string, std::string>& entries) { process_.writeState(entries); }
  std::string Start() { return path_ = process_.start(); }
  const std::string& path() const { return path_; }
  zal::test::SimProcess& process() { return process_; }

  /// The frames received, once `expected` of them have arrived (or the wait gave up).
  Frames Received(std::size_t expected) {
    process_.waitForLogLines(expected, std::chrono::seconds(10));
    return process_.logLines();
  }
  std::map<std::string, std::string> state() const { return process_.state(); }

 private:
  zal::test::SimProcess process_;
  std::string path_;
};

class CliTest : public ::testing::Test {
 protected:
  zal::test::TempDir config;

  /// zalctl with a profile directory of the test's own.
  CliResult Zalctl(const std::vector<std::string>& args, CliSettings settings = {}) {
    settings.env.emplace("XDG_CONFIG_HOME", config.path().string());
    return RunZalctl(args, settings);
  }
  /// Settings that run zalctl as the user nobody: a copy in the test's folder (the build
  /// tree may lie in a folder only root can enter), run through setpriv. Empty where the
  /// test cannot do that (not root, no setpriv).
  std::optional<CliSettings> AsNobody() {
    namespace fs = std::filesystem;
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
    fs::permissions(config.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const fs::path copy = config / "zalctl";
    if (!fs::exists(copy)) fs::copy_file(ZALCTL_PATH, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    CliSettings settings;
    settings.executable = copy.string();
    settings.runAs = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    return settings;
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (config / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

}  // namespace zalctl::test
