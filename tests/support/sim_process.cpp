/*
 * Starts zalsim as a child process for tests and follows it through its standard output, its log,
 * its state file and its standard error. start spawns it and takes the first output line as the
 * device path; waitForNewDevice reads the later ones. The log and stderr waits re-read their files
 * each time the object's folder changes, via inotify, until the text appears or the deadline
 * passes. stop ends the child once and keeps its status, while Run handles a one-shot invocation
 * read to its end.
 */
#include "support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zal::test {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 0.3 ms left gives 1 rather than 0 and poll still waits; a deadline already passed
// gives 0.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits until `done` holds, re-checking whenever something in `dir` changes.
bool WaitForDirectoryChange(const std::filesystem::path& dir, Clock::time_point deadline,
                            const std::function<bool()>& done) {
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) throw std::runtime_error("inotify_init1: " + std::string(std::strerror(errno)));
  ::inotify_add_watch(fd, dir.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
  bool result = false;
  for (;;) {
    // Checked after the watch is in place, so that no change can slip in between.
    if (done()) {
      result = true;
      break;
    }
    const int left = MillisecondsLeft(deadline);
    if (left == 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) > 0) {
      // Drains every queued event: only the fact that something changed matters, and done is
      // checked again on the next turn.
      char events[4096];
      while (::read(fd, events, sizeof events) > 0) {
      }
    }
  }
  ::close(fd);
  return result;
}

// Waits for the child to end; returns its status as a number, nothing on time-out.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  // A pidfd turns readable when the process ends, which lets poll put a limit on the wait before
  // waitpid reaps the child.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    ::close(pidfd);
    if (ready == 0) return std::nullopt;
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal reports 128 plus the signal number, as shells do: SIGTERM, 15, gives
  // 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

struct Spawned {
  pid_t pid = -1;
  int out = -1;
};

// Starts `executable` with `args`, standard input from /dev/null, standard output into a
// pipe, standard error into `errPath`.
Spawned Spawn(const std::string& executable, const std::vector<std::string>& args,
              const std::string& errPath) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2: " + std::string(std::strerror(errno)));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The dup2 gives the child a descriptor 1 without close-on-exec, while both pipe ends themselves
  // close on exec.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  // After the spawn the parent closes its write end, so reading the pipe sees end of file once the
  // child closes its standard output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    throw std::runtime_error("cannot start " + executable + ": " + std::strerror(rc));
  }
  ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  return {pid, pipeFds[0]};
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args, std::string executable)
    : args_(std::move(args)), executable_(std::move(executable)) {}

SimProcess::~SimProcess() {
  stop();
  if (out_ >= 0) ::close(out_);
}

void SimProcess::writeState(const std::map<std::string, std::string>& entries) const {
  std::string text = "[ZAL]\n";
  for (const auto& [key, value] : entries) text += key + "=" + value + "\n";
  writeStateText(text);
}

void SimProcess::writeStateText(const std::string& text) const {
  std::ofstream(statePath(), std::ios::binary | std::ios::trunc) << text;
}

std::string SimProcess::start(std::chrono::milliseconds timeout) {
  // A second start throws; stop never resets pid_, so each object runs zalsim once.
  if (pid_ >= 0) throw std::logic_error("zalsim is started already");
  std::vector<std::string> args = {"--log",     logPath(), "--state",
                                   statePath(), "--link",  linkPath()};
  args.insert(args.end(), args_.begin(), args_.end());
  const Spawned child = Spawn(executable_, args, stderrPath());
  pid_ = child.pid;
  out_ = child.out;

  const std::optional<std::string> line = readLine(timeout);
  // An empty first line also counts as no path; the child gets one second to stop, and its
  // standard error goes into the message.
  if (!line || line->empty()) {
    stop(1s);
    throw std::runtime_error("zalsim printed no device path; it said: " + stderrText());
  }
  devicePath_ = *line;
  return devicePath_;
}

std::string SimProcess::waitForNewDevice(std::chrono::milliseconds timeout) {
  const std::optional<std::string> line = readLine(timeout);
  // Returns an empty string on time-out or once zalsim has ended, and leaves devicePath_ as it
  // was.
  if (!line) return {};
  devicePath_ = *line;
  return devicePath_;
}

std::optional<std::string> SimProcess::readLine(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Whole lines already buffered come out first, even after the pipe has closed; text with no
    // newline after it is never returned.
    if (const std::size_t eol = outBuffer_.find('\n'); eol != std::string::npos) {
      std::string line = outBuffer_.substr(0, eol);
      outBuffer_.erase(0, eol + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[512];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n > 0) {
      outBuffer_.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      ::close(out_);  // zalsim closed its standard output: it has ended
      out_ = -1;
    }
  }
}

int SimProcess::stop(std::chrono::milliseconds timeout) {
  // Once stopped, later calls, the destructor's among them, return the kept status without
  // signalling again.
  if (status_) return *status_;
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  // SIGTERM gets the whole timeout; a child still running then gets SIGKILL and five more seconds,
  // and -1 is kept if even that wait fails.
  std::optional<int> status = WaitForExit(pid_, timeout);
  if (!status) {
    ::kill(pid_, SIGKILL);
    status = WaitForExit(pid_, 5s);
  }
  status_ = status.value_or(-1);
  return *status_;
}

std::vector<std::string> SimProcess::logLines() const {
  std::vector<std::string> lines;
  // Only whole lines: zalsim may be half-way through writing the last one.
  const std::string text = ReadFile(logPath());
  std::size_t start = 0;
  for (std::size_t eol; (eol = text.find('\n', start)) != std::string::npos; start = eol + 1)
    lines.push_back(text.substr(start, eol - start));
  return lines;
}

std::vector<std::string> SimProcess::waitForLogLines(std::size_t count,
                                                     std::chrono::milliseconds timeout) const {
  std::vector<std::string> lines;
  // On time-out the lines last read come back, which may be fewer than count.
  WaitForDirectoryChange(dir_.path(), Clock::now() + timeout, [&] {
    lines = logLines();
    return lines.size() >= count;
  });
  return lines;
}

std::map<std::string, std::string> SimProcess::state() const {
  std::map<std::string, std::string> entries;
  std::istringstream in(ReadFile(statePath()));
  // Only lines under a header that is exactly "[ZAL]" count; names keep their case and blanks, and
  // a later duplicate replaces an earlier one.
  bool inZal = false;
  for (std::string line; std::getline(in, line);) {
    // A CRLF file loses the carriage return here, so the value does not carry it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) {
      inZal = line == "[ZAL]";
      continue;
    }
    const std::size_t eq = line.find('=');
    // The value is everything after the first '=', so "A=b=c" gives key A the value "b=c".
    if (inZal && eq != std::string::npos) entries[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return entries;
}

std::string SimProcess::stderrText() const { return ReadFile(stderrPath()); }

bool SimProcess::waitForStderr(std::string_view text, std::chrono::milliseconds timeout) const {
  return WaitForDirectoryChange(dir_.path(), Clock::now() + timeout,
                                [&] { return stderrText().find(text) != std::string::npos; });
}

// Runs zalsim to its end in a scratch folder of its own, collecting standard output until the pipe
// closes or the deadline passes.
SimRun SimProcess::Run(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                       const std::string& executable) {
  TempDir dir;
  const std::string errPath = (dir / "stderr.txt").string();
  const Spawned child = Spawn(executable, args, errPath);
  SimRun run;
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    pollfd p{child.out, POLLIN, 0};
    // Reaching the deadline ends the reading; the exit wait then gets whatever time remains, which
    // may be none.
    if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0) break;
    char chunk[4096];
    const ssize_t n = ::read(child.out, chunk, sizeof chunk);
    if (n > 0) {
      run.out.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  ::close(child.out);
  std::optional<int> status =
      WaitForExit(child.pid, std::chrono::milliseconds(MillisecondsLeft(deadline)));
  // A child still running is killed and reaped, and its run reports an exit status of -1.
  if (!status) {
    ::kill(child.pid, SIGKILL);
    WaitForExit(child.pid, 5s);
  }
  run.exitStatus = status.value_or(-1);
  run.err = ReadFile(errPath);
  return run;
}

}  // namespace zal::test
