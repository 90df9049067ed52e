// Checks that need a user whom permissions stop: root passes file modes and a terminal's
// exclusive mode, so as root the check runs in a child process that has become nobody.
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zal::test {

/// Runs `check` as a user whom permissions stop: as root, in a forked child that has become
/// the user nobody (no groups); as anyone else, here. Returns what the check returned. The
/// child shares nothing back but that answer.
inline bool AsUserWhomPermissionsStop(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) {
    ADD_FAILURE() << "root needs the user nobody to be stopped by permissions";
    return false;
  }
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                         ::setresuid(uid, uid, uid) == 0;
    ::_exit(!dropped ? 2 : check() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    ADD_FAILURE() << "the check as nobody did not run to its end";
    return false;
  }
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
  return WEXITSTATUS(status) == 0;
}

}  // namespace zal::test
