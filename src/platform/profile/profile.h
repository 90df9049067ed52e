// Profile files in the INI format: [Section] headers and name=value entries.
//
// Names match without regard to case. A save changes only the one entry's line (or adds
// the section or the entry), keeps every other byte, and replaces the file atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace zal {

/// The text of an INI file, kept byte for byte so that a change touches one line only.
class IniText {
 public:
  /// `newline` ends the lines of a text that has none yet; a text keeps its own.
  explicit IniText(std::string text = {}, std::string newline = "\n");

  /// The value of the first `entry` in the first `section`, blanks around it removed.
  std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
  /// Replaces the value of that entry, or adds the entry (at the end of its section) or
  /// the section (at the end of the text). Every other byte stays as it was.
  void Set(std::string_view section, std::string_view entry, std::string_view value);
  /// Removes the line of the first `entry` in the first `section`, with its line ending;
  /// false when there is none. Every other byte stays as it was.
  bool Remove(std::string_view section, std::string_view entry);

  const std::string& text() const { return text_; }

 private:
  struct Line {
    std::size_t begin, end;  // the line without its line ending
  };
  std::vector<Line> Lines() const;
  std::string Newline() const;

  std::string text_;
  std::string newline_;
};

/// Decimal integer text as the profile reads it: blanks, an optional sign and digits,
/// anything after them ignored; 0 when no digit comes first; saturated at the int limits.
int ParseProfileInt(std::string_view text);

/// One profile file on disk.
class ProfileFile {
 public:
  /// Files above this size are not profiles: they are treated as missing and never rewritten.
  static constexpr std::size_t kMaxSize = 1 << 20;

  explicit ProfileFile(std::string path);

  const std::string& path() const { return path_; }

  /// Whether the file can be used as a profile: ok when it is usable or missing; otherwise
  /// the words say why not ("it is a directory", "it is larger than 1 MiB", "Permission
  /// denied", ...). Where the words are the system's (strerror), not for several threads at
  /// once.
  Result<void> Check() const;

  std::optional<std::string> GetString(std::string_view section, std::string_view entry) const;
  int GetInt(std::string_view section, std::string_view entry, int defaultValue) const;

  /// Sets the entry and saves atomically, creating the directory and the file when missing.
  /// An error (in words as Check() gives them), with the file left as it was, when the file
  /// cannot be read as a profile or the new file cannot be written.
  Result<void> WriteString(std::string_view section, std::string_view entry,
                           std::string_view value);
  Result<void> WriteInt(std::string_view section, std::string_view entry, int value);
  /// Removes the entry and saves atomically; ok, with nothing written, when there is none.
  Result<void> RemoveEntry(std::string_view section, std::string_view entry);

 private:
  /// The file's text; a NotFound error when it is missing, another when it is no profile.
  Result<std::string> Read() const;
  /// Reads the file, lets `change` edit its text and saves it when `change` says so.
  template <typename Change>
  Result<void> Rewrite(Change change);

  std::string path_;
};

}  // namespace zal
