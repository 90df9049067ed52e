// The device's end of the line: the master of a pseudo-terminal, whose slave the program
// opens as its serial port, and the symbolic link that gives the slave a stable name.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <utility>

namespace zal::sim {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(PseudoTerminal&& other) noexcept { *this = std::move(other); }
  /// Takes over `other`, closing this one first.
  PseudoTerminal& operator=(PseudoTerminal&& other) noexcept;

  /// Opens a new pseudo-terminal, closing the current one first. Returns an error text, or
  /// nothing on success.
  std::optional<std::string> Open();
  /// Closes both ends; the program's open slave descriptors see a hang-up.
  void Close();

  bool isOpen() const { return master_ >= 0; }
  /// Non-blocking master descriptor: what the device reads and writes.
  int master() const { return master_; }
  /// The slave device the program opens, e.g. /dev/pts/3.
  const std::string& slavePath() const { return slavePath_; }

  /// The settings the program made on the slave.
  std::optional<termios> LineSettings() const;

 private:
  int master_ = -1;
  // Held open for the life of the pair: with no slave descriptor open, the master reports
  // a hang-up (POLLHUP, EIO) between the program's exchanges. Its exclusive mode is left
  // alone: a program that does not give it back at its close finds its next open refused,
  // as other users would, and tests see it.
  int slave_ = -1;
  std::string slavePath_;
};

/// Makes `link` a symbolic link to `target`, atomically replacing an existing symbolic
/// link. Refuses to replace anything that is not a symbolic link. Returns an error text.
std::optional<std::string> PointLink(const std::string& link, const std::string& target);

/// Removes `link` if it still points at `target`.
void RemoveLink(const std::string& link, const std::string& target);

}  // namespace zal::sim
