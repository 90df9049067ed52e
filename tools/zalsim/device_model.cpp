/*
 * Keeps the simulated device's parameter values and firmware revision, and moves them to and from
 * state text and a state file. ParseState reads configuration text into a DeviceModel through
 * setValue, so each value is cut to its parameter's width; RenderState writes the text back.
 * LoadStateFile opens the file without blocking, refuses anything but a small regular file, reads
 * it whole and passes it to ParseState. SaveStateFile writes the rendered text to a temporary file
 * beside the target and renames it over the target.
 */
#include "device_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "config/config_text.h"

namespace zal::sim {
DeviceModel::DeviceModel() = default;

void DeviceModel::setValue(std::size_t index, std::uint32_t value) {
  // at() throws std::out_of_range for an index past the table; the AND keeps only the bits of
  // maxValue(), so an oversized value is cut, not refused.
  values_.at(index) = value & Parameters()[index].maxValue();
}

StateParse ParseState(std::string_view text, DeviceModel& model, std::string_view source) {
  StateParse result;
  auto parsed = ParseConfigText(text, source);
  // The return comes before any setValue, so a malformed text leaves the model as it was.
  if (auto* e = std::get_if<TextError>(&parsed)) {
    result.error = std::move(e->message);
    return result;
  }
  const ConfigText& state = std::get<ConfigText>(parsed);
  // Only keys the text names are set; the others keep the model's current value.
  for (std::size_t i = 0; i < kParameterCount; ++i)
    if (state.values[i]) model.setValue(i, *state.values[i]);
  if (state.firmwareRev) model.setFirmwareRev(*state.firmwareRev);
  result.firmwareGiven = state.firmwareRev.has_value();
  return result;
}

std::string RenderState(const DeviceModel& model) {
  return FormatConfigText(model.values(), model.firmwareRev());
}

StateLoad LoadStateFile(const std::string& path, DeviceModel& model) {
  StateLoad result;
  // Non-blocking, so that a FIFO in its place does not hold the start until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A missing file is no error: exists stays false and the model keeps its values.
    if (errno != ENOENT)
      result.error = "cannot read state file " + path + ": " + std::strerror(errno);
    return result;
  }
  result.exists = true;
  struct stat st {};
  // The checks run on the open descriptor, so the file checked is the file read. If fstat fails,
  // st stays zeroed and the message says it is not a regular file.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxStateFileSize) {
    result.error = "state file " + path +
                   (S_ISREG(st.st_mode) ? " is larger than 1 MiB, not a state file"
                                        : " is not a regular file") +
                   "; give --state a [ZAL] file or a name that does not exist yet";
    ::close(fd);
    return result;
  }
  std::string content;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = "cannot read state file " + path + ": " + std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A parse error takes the place of result.error, while exists stays true.
  const StateParse parse = ParseState(content, model, "state file " + path);
  result.error = parse.error;
  result.firmwareGiven = parse.firmwareGiven;
  return result;
}

std::optional<std::string> SaveStateFile(const std::string& linkOrPath, const DeviceModel& model) {
  const std::string text = RenderState(model);
  // Through a symbolic link the file it leads to is replaced, and the link stays a link.
  struct stat st {};
  std::error_code ec;
  // weakly_canonical follows the link to the file it leads to, so the temporary file and the
  // rename land beside that file; a rename onto the link itself would replace the link with a
  // regular file.
  const std::string path = ::lstat(linkOrPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                               ? std::filesystem::weakly_canonical(linkOrPath, ec).string()
                               : linkOrPath;
  if (ec) return "cannot follow the link " + linkOrPath + ": " + ec.message();
  // mkstemp writes the unique name into temp's own buffer through data().
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
  // mkstemp creates the file 0600; the state file is an ordinary user file.
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes is treated as a failure too, so the loop cannot spin without progress.
    if (n <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp + ": " + reason;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // The temporary file is in the same directory as path, so the rename replaces path in one step;
  // on failure the temporary file is removed.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace " + path + ": " + reason;
  }
  return std::nullopt;
}

}  // namespace zal::sim
