// Small helpers for the text files and arguments the core reads: blanks, letter case, and
// user text quoted safely in messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zal {

/// The blanks that Trim removes: space, tab and carriage return, so that a line of a file
/// with CRLF line ends trims like one with LF.
inline constexpr std::string_view kBlanks = " \t\r";

/// `s` without the blanks at its start and end.
std::string_view Trim(std::string_view s);

/// Equal when compared letter by letter without regard to ASCII case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// The letter of a control character's named escape ('n' for a line feed, 't', 'r'), or 0
/// for a character that has none; and the character a named escape's letter stands for, or
/// 0. One table serves both, so that what is escaped reads back as it was.
char EscapeLetter(char c);
char EscapedCharacter(char letter);

/// `text` with its control characters written as "\n", "\t", "\r" or "\xHH", all else as
/// it is: for a name in a message or a listing, where it must not break the line.
std::string ControlsEscaped(std::string_view text);

/// Text the user gave, as messages quote it: control characters escaped as ControlsEscaped
/// writes them (none acts on the terminal or cuts the message short), and a long text cut
/// after its first 60 bytes, with its whole length.
std::string Shown(std::string_view text);

/// Bytes as traces and logs show frames: two uppercase hexadecimal digits each, separated by
/// single spaces ("02 00 04 00 00 00 00 06").
std::string HexBytes(std::span<const std::uint8_t> bytes);

/// `text` with a carriage return put before every line feed that has none: LF and mixed
/// line ends become CR LF, a CR LF stays one (never CR CR LF), a lone CR stays as it is.
std::string WithCrLf(std::string_view text);

/// `text` with the line ends of a text file that the system's editor opens: CR LF on
/// Windows, where Notepad expects them (WithCrLf), and as it is elsewhere.
std::string WithSystemLineEnds(std::string_view text);

}  // namespace zal
