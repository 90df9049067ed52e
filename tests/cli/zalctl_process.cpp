/*
 * Runs zalctl as a child process through posix_spawnp and collects what it prints. RunZalctl
 * connects descriptors 0, 1 and 2 to pipes, a pseudo-terminal or files, and builds argv and the
 * environment from CliSettings. A single poll loop then reads both outputs and writes the input as
 * far as the pipe accepts it, until both outputs close or the deadline passes. An optional watcher
 * thread gets the child's id and is joined before the child is reaped. Every run shares one
 * scratch state directory unless a test sets XDG_STATE_HOME itself.
 */
#include "zalctl_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace zalctl::test {

// getline drops each newline. A last line without one still counts, and a trailing newline adds no
// empty line, so "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

// Where zalctl keeps its backups when a test does not say: a folder of the test process,
// never the backups of the user who runs the tests.
const std::string& ScratchStateHome() {
  // Made on the first call and kept for the life of the test process, so every run sees the same
  // directory.
  static const zal::test::TempDir dir;
  static const std::string path = dir.path().string();
  return path;
}

}  // namespace

CliResult RunZalctl(const std::vector<std::string>& args, const CliSettings& given) {
  CliSettings settings = given;
  // emplace leaves an existing key alone, so a test that sets XDG_STATE_HOME in its settings keeps
  // its own value.
  settings.env.emplace("XDG_STATE_HOME", ScratchStateHome());
  // Index 0 of each pair is the read end and index 1 the write end. O_CLOEXEC keeps the parent's
  // ends out of the child; the child's copies on 0, 1 and 2 come from dup2, which clears that
  // flag.
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  if (settings.stderrOnTerminal) {
    // The read end is the terminal's master, the write end its slave.
    ::close(err[0]);
    ::close(err[1]);
    if (::openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    ::fcntl(err[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(err[1], F_SETFD, FD_CLOEXEC);
  }

  // With its read end closed before the spawn, zalctl's first write to standard output meets a
  // pipe with no reader, and the loop below starts with outOpen false.
  if (settings.stdoutReaderGone) ::close(out[0]), out[0] = -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  if (settings.stdoutFile.empty())
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  else
    posix_spawn_file_actions_addopen(
        &actions, 1, settings.stdoutFile.c_str(),
        O_WRONLY | O_CREAT | (settings.stdoutAppend ? O_APPEND : O_TRUNC), 0644);
  // A pseudo-terminal takes precedence over stderrFile when both are set.
  if (settings.stderrFile.empty() || settings.stderrOnTerminal)
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, settings.stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // SIGPIPE as a shell leaves it, not ignored as this process has it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  // The set given to setsigdefault takes effect only with this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // With runAs set, argv[0] is the wrapper, which posix_spawnp looks up on PATH, and zalctl's path
  // becomes the wrapper's argument.
  std::vector<std::string> argvText = settings.runAs;
  argvText.push_back(settings.executable);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Variables named in settings.env are left out here and added back below, so each name appears
    // once, with the test's value.
    if (!settings.env.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [k, v] : settings.env) envText.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  // posix_spawnp returns an error number instead of setting errno, hence strerror(rc) below.
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  // The child's ends are closed in the parent before any throw, so end of file on out and err
  // comes once zalctl and whatever else holds copies of them have closed them.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(rc));

  // Joined before the wait below: the process id stays zalctl's until then.
  std::jthread watcher;
  if (settings.whileRunning) watcher = std::jthread([&] { settings.whileRunning(pid); });
  CliResult result;
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  int inFd = in[1];
  // Empty input closes standard input at once, so zalctl sees end of file. poll skips a descriptor
  // of -1.
  if (settings.input.empty()) ::close(inFd), inFd = -1;
  const auto deadline = std::chrono::steady_clock::now() + settings.timeout;
  bool outOpen = out[0] >= 0, errOpen = true;
  // Only the two outputs keep the loop going. Input still unwritten when both close is dropped.
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Past the deadline zalctl is killed and its remaining output is left unread. waitpid then
    // reports 128 + 9 = 137.
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {
        {outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char buf[4096];
    for (int k = 0; k < 2; ++k) {
      // POLLHUP and POLLERR also lead to a read, which returns 0 or fails and so marks the stream
      // closed.
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      // A read interrupted by a signal leaves the stream open for the next pass.
      if (n > 0)
        (k == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        (k == 0 ? outOpen : errOpen) = false;  // a master: EIO
    }
    // A write may take only part of the input. written holds the offset, so the next pass goes on
    // from where this one stopped.
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n =
          ::write(inFd, settings.input.data() + written, settings.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == settings.input.size()) ::close(inFd), inFd = -1;
    }
  }
  if (inFd >= 0) ::close(inFd);
  if (out[0] >= 0) ::close(out[0]);
  ::close(err[0]);
  if (watcher.joinable()) watcher.join();
  int status = 0;
  // When waitpid fails, status stays -1. exit(3) gives 3, and death by SIGTERM gives 128 + 15 =
  // 143.
  if (::waitpid(pid, &status, 0) == pid)
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace zalctl::test
