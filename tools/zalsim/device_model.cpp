#include "device_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace zal::sim {
namespace {

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Plain decimal digits only: the file is in device units, with no sign and no suffix.
std::optional<std::uint64_t> ParseDecimal(std::string_view s) {
  if (s.empty() || !std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string LineError(int number, std::string_view line, std::string_view what) {
  std::ostringstream out;
  out << "line " << number << " \"" << line << "\": " << what;
  return out.str();
}

}  // namespace

DeviceModel::DeviceModel() {
  for (std::size_t i = 0; i < kParameterCount; ++i) values_[i] = Parameters()[i].defaultValue;
}

void DeviceModel::setValue(std::size_t index, std::uint32_t value) {
  values_.at(index) = value & Parameters()[index].maxValue();
}

StateParse ParseState(std::string_view text, DeviceModel& model) {
  StateParse result;
  DeviceModel parsed = model;
  enum class Section { None, Zal, Other } section = Section::None;
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view raw = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;

    if (line.front() == '[') {
      if (line.back() != ']') {
        result.error = LineError(number, line, "a section header must end with ']'");
        return result;
      }
      section = EqualsIgnoringCase(Trim(line.substr(1, line.size() - 2)), "ZAL") ? Section::Zal
                                                                                 : Section::Other;
      continue;
    }

    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      result.error = LineError(number, line, "expected Key=value");
      return result;
    }
    if (section == Section::Other) continue;  // other sections are not the device's
    if (section == Section::None) {
      result.error = LineError(number, line, "entries must follow the [ZAL] section header");
      return result;
    }

    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view valueText = Trim(line.substr(eq + 1));
    const std::optional<std::uint64_t> value = ParseDecimal(valueText);

    if (EqualsIgnoringCase(key, kFirmwareKey)) {
      if (!value || *value > 0xFF) {
        result.error = LineError(number, line, "FirmwareRev must be a number from 0 to 255");
        return result;
      }
      parsed.setFirmwareRev(static_cast<std::uint8_t>(*value));
      result.firmwareGiven = true;
      continue;
    }

    const ParameterInfo* p = FindParameter(key);
    if (!p) {
      result.error =
          LineError(number, line, "unknown key (known: FirmwareRev and the twelve parameters)");
      return result;
    }
    if (!value || *value > p->maxValue()) {
      result.error = LineError(
          number, line,
          std::string(p->key) + " must be a number from 0 to " + std::to_string(p->maxValue()));
      return result;
    }
    parsed.setValue(static_cast<std::size_t>(p - Parameters().data()),
                    static_cast<std::uint32_t>(*value));
  }
  model = parsed;
  return result;
}

std::string RenderState(const DeviceModel& model) {
  std::string text = "[ZAL]\n";
  text += std::string(kFirmwareKey) + "=" + std::to_string(model.firmwareRev()) + "\n";
  for (std::size_t i = 0; i < kParameterCount; ++i)
    text += std::string(Parameters()[i].key) + "=" + std::to_string(model.value(i)) + "\n";
  return text;
}

StateLoad LoadStateFile(const std::string& path, DeviceModel& model) {
  StateLoad result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      result.error = "cannot read state file " + path + ": " + std::strerror(errno);
    return result;
  }
  result.exists = true;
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
  const StateParse parse = ParseState(content, model);
  if (parse.error) result.error = "state file " + path + ", " + *parse.error;
  result.firmwareGiven = parse.firmwareGiven;
  return result;
}

std::optional<std::string> SaveStateFile(const std::string& path, const DeviceModel& model) {
  const std::string text = RenderState(model);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
  // mkstemp creates the file 0600; the state file is an ordinary user file.
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp + ": " + reason;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace " + path + ": " + reason;
  }
  return std::nullopt;
}

}  // namespace zal::sim
