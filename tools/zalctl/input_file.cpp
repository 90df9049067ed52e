#include "input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "printing.h"

namespace zalctl {
namespace {

// A configuration file is a few hundred bytes; beyond this it is something else (a log,
// a disk image, /dev/zero), and reading on would only fill the memory.
constexpr std::size_t kMaxInput = 1 << 20;

// At most kMaxInput + 1 bytes of `in`: enough to tell that there is more.
std::string ReadAtMost(std::istream& in) {
  std::string text(kMaxInput + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// What a file that exists is when it is no regular file; null for a regular file or one that
// is not there (whose open then says why).
const char* NotARegularFile(const std::filesystem::file_status& st) {
  using std::filesystem::file_type;
  switch (st.type()) {
    case file_type::directory: return "a directory";
    case file_type::fifo: return "a FIFO (a named pipe)";
    case file_type::socket: return "a socket";
    case file_type::character: return "a character device";
    case file_type::block: return "a block device";
    case file_type::regular:
    case file_type::not_found:
    case file_type::none: return nullptr;
    default: return "no regular file";
  }
}

}  // namespace

zal::Result<std::string> ReadInput(const std::string& file) {
  const auto refused = [](std::string words) {
    return zal::Error{zal::Error::Kind::BadInput, std::move(words)};
  };
  const std::string name = file == "-" ? "standard input" : file;
  std::string text;
  if (file == "-") {
    text = ReadAtMost(std::cin);
  } else {
    std::error_code ec;
    // The name is UTF-8, on Windows as well.
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    // Opening a FIFO waits for a writer, and a device gives what it likes: only a regular
    // file is read.
    if (const char* what = NotARegularFile(std::filesystem::status(path, ec)))
      return refused(file + ": is " + what +
                     ", not a configuration file; give a file, or - for standard input");
    std::ifstream in(path, std::ios::binary);
    if (!in)
      return zal::Error{zal::Error::Kind::Io, file + ": cannot be read: " + std::strerror(errno)};
    text = ReadAtMost(in);
    if (in.bad()) return zal::Error{zal::Error::Kind::Io, file + ": cannot be read"};
  }
  if (text.size() > kMaxInput)
    return refused(name + ": larger than 1 MiB, not a configuration file");
  return text;
}

zal::Result<void> TakeOneFile(const std::string& command, const std::vector<std::string>& words,
                              Options& o) {
  if (words.size() != 1)
    return zal::BadInput(command +
                         (words.empty()
                              ? std::string(" needs a configuration file, or - for standard input")
                              : " takes one file, got " + std::to_string(words.size())));
  o.file = words[0];
  return {};
}

std::optional<int> TakeConfigFile(Job& job, const char* verb) {
  const std::string& given = job.options.file;
  const std::string name = given == "-" ? "standard input" : given;
  const zal::Result<std::string> text = ReadInput(given);
  if (!text.ok()) return Refuse(text.error().words);
  auto file = zal::ParseConfigText(text.value(), name);
  if (!file.ok()) return Refuse(file.error().words);
  job.file = file.value();
  job.valuesFrom = name;
  for (std::size_t i = 0; i < zal::kParameterCount; ++i)
    if (job.file.values[i]) job.givenAs[i] = std::to_string(*job.file.values[i]);
  // A truncated backup or /dev/null would otherwise pass as a restore that changed nothing.
  if (!job.file.NamesParameter())
    return Refuse(name + " names no value to " + verb +
                  " (FirmwareRev is the device's own): a configuration file has [ZAL] and "
                  "at least one Key=value line, as zalctl read prints it");
  return std::nullopt;
}

}  // namespace zalctl
