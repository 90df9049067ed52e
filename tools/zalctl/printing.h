// What zalctl prints outside the runs on its ports: reports on standard output, and a
// refusal before any port is opened as one line "zalctl: <what>" on standard error. Once
// ports run, their lines go through the Console, which keeps them apart from the progress
// bars.
#pragma once

#include <string>

namespace zalctl {

/// The exit status of bad usage or bad input: nothing was sent.
inline constexpr int kBadInput = 2;

void PrintError(const std::string& message);

/// Prints `text` on standard output, with CR LF line ends on Windows: `zalctl read >
/// rack.ini` there makes a file for Notepad, and JSON takes CR LF as blanks. Output that
/// does not reach its file is a failure: false, after saying so on standard error with
/// `consequence`, what it means for the user.
bool Print(const std::string& text, const std::string& consequence = "");

/// PrintError, and kBadInput.
int Refuse(const std::string& message);

/// The exit status of a command whose whole work is to print `text`.
int PrintAll(const std::string& text);

}  // namespace zalctl
