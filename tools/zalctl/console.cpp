/*
 * Draws the progress of several ports on one stream. Each slot records a port's phase and
 * position, and Update and Finish redraw under the mutex. Line prints a whole message by erasing
 * the progress line, writing the text, then redrawing below it, so threads never interleave
 * partial lines. The Locked helpers assume the mutex is held. Nothing is drawn unless the console
 * was built with progress, but Line prints either way.
 */
#include "console.h"

#include <algorithm>

#include "config/command_table.h"
#include "platform/system/terminal.h"

namespace zalctl {
namespace {

// The filled cells are pos scaled to cells and clamped. For example, pos 3, range 12, cells 12
// gives 3 '#' and 9 '.'. A range of 0 gives an empty bar instead of a division by zero.
std::string Bar(int pos, int range, int cells) {
  const int filled = range > 0 ? std::clamp(pos * cells / range, 0, cells) : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(cells - filled), '.') + "]";
}

}  // namespace

std::string RenderProgress(const std::vector<ProgressEntry>& entries, int width) {
  std::string line;
  if (entries.size() == 1) {
    const ProgressEntry& e = entries.front();
    // A cell per step; with no steps, as wide as a transfer of every parameter.
    const int cells = e.range > 0 ? e.range : static_cast<int>(zal::kParameterCount);
    line = e.label + " " + e.phase + " " + Bar(e.pos, e.range, cells) + " " +
           std::to_string(e.pos) + "/" + std::to_string(e.range);
  } else {
    // With several ports there are no bars: each port shows its label, phase and count, and the
    // ports are separated by two spaces.
    for (const ProgressEntry& e : entries) {
      if (!line.empty()) line += "  ";
      line += e.label + " " + e.phase + " " + std::to_string(e.pos) + "/" + std::to_string(e.range);
    }
  }
  // One line only: a wrapped line could not be taken back with a carriage return.
  const std::size_t max = static_cast<std::size_t>(std::max(width - 1, 10));
  // For example, width 40 gives max 39, and a 50-character line becomes its first 36 characters
  // plus "...". The floor of 10 keeps max - 3 positive on tiny widths.
  if (line.size() > max) line = line.substr(0, max - 3) + "...";
  return line;
}

void Console::ClearLocked() {
  // "\r" returns to column 0 and ESC[K erases to the line's end, which removes the progress line
  // only if one was drawn.
  if (drawn_) std::fputs("\r\033[K", out_);
  drawn_ = false;
}

void Console::DrawLocked() {
  std::vector<ProgressEntry> entries;
  for (const Slot& s : slots_)
    if (s.running) entries.push_back({s.label, s.phase, s.pos, s.range});
  // With no running slot nothing is drawn, so drawn_ stays false after a clear.
  if (entries.empty()) return;
  std::fputs(("\r\033[K" + RenderProgress(entries, zal::TerminalColumns(out_))).c_str(), out_);
  drawn_ = true;
}

void Console::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  ClearLocked();
  std::fputs((text + "\n").c_str(), out_);
  if (progress_) DrawLocked();
  std::fflush(out_);
}

int Console::AddSlot(const std::string& label) {
  std::lock_guard lock(mutex_);
  slots_.push_back({label, "", 0, 0, false});
  return static_cast<int>(slots_.size()) - 1;
}

void Console::Update(int slot, const std::string& phase, int pos, int range) {
  // Checked before locking, since progress_ is only set by the constructor.
  if (!progress_) return;
  std::lock_guard lock(mutex_);
  // at() throws for a slot number that AddSlot never returned.
  Slot& s = slots_.at(static_cast<std::size_t>(slot));
  s.phase = phase;
  s.pos = pos;
  s.range = range;
  s.running = true;
  DrawLocked();
  std::fflush(out_);
}

void Console::Finish(int slot) {
  if (!progress_) return;
  std::lock_guard lock(mutex_);
  slots_.at(static_cast<std::size_t>(slot)).running = false;
  // Clear, then redraw: if other slots still run, the line shows only those; if none runs, it
  // stays erased.
  ClearLocked();
  DrawLocked();
  std::fflush(out_);
}

}  // namespace zalctl
