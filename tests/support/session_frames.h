// The request frames of the program's transfers, worked out by hand from the frame layout
// (code low byte first, length, payload, the low byte of the sum of all of them), not by
// the program's own frame code. Every suite compares what reached the line with these.
// Written as zalsim's log writes bytes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zal::test {

using Frames = std::vector<std::string>;

inline const std::string kBeginFrame = "FE FF 03 5A 41 4C E7";
/// The firmware query carries the first payload byte of the begin response: 'Z' from a
/// device that echoes the session tag, as zalsim does.
inline const std::string kFirmwareQueryFrame = "01 00 01 5A 5C";
inline const std::string kEndFrame = "FF FF 03 5A 41 4C E8";

/// The twelve read requests in transfer order: zeros as wide as each value.
inline const Frames kReadFrames = {
    "02 00 04 00 00 00 00 06",  // ShutdownDelay
    "04 00 02 00 00 06",        // TurnOnSettle
    "05 00 02 00 00 07",        // TurnOffSettle
    "06 00 02 00 00 08",        // ShortPress
    "07 00 02 00 00 09",        // LongPress
    "09 00 02 00 00 0B",        // LowBattSettle
    "0A 00 02 00 00 0C",        // LowBattLevel
    "0B 00 01 00 0C",           // Aux
    "0C 00 04 00 00 00 00 10",  // BeepTime
    "0D 00 04 00 00 00 00 11",  // OnTimeLimit
    "0E 00 04 00 00 00 00 12",  // MinOffTime
    "0F 00 04 00 00 00 00 13",  // BootTime
};

/// The twelve write requests in transfer order, each carrying the device default.
inline const Frames kDefaultWriteFrames = {
    "02 01 04 C0 D4 01 00 9C",  // ShutdownDelay=120000
    "04 01 02 E8 03 F2",        // TurnOnSettle=1000
    "05 01 02 10 27 3F",        // TurnOffSettle=10000
    "06 01 02 E8 03 F4",        // ShortPress=1000
    "07 01 02 A0 0F B9",        // LongPress=4000
    "09 01 02 10 27 43",        // LowBattSettle=10000
    "0A 01 02 46 00 53",        // LowBattLevel=70
    "0B 01 01 01 0E",           // Aux=1
    "0C 01 04 10 27 00 00 48",  // BeepTime=10000
    "0D 01 04 A0 BB 0D 00 7A",  // OnTimeLimit=900000
    "0E 01 04 88 13 00 00 AE",  // MinOffTime=5000
    "0F 01 04 80 A9 03 00 40",  // BootTime=240000
};

/// `middle` between the two exchanges that begin a session and the one that ends it.
inline Frames SessionAround(const Frames& middle) {
  Frames frames = {kBeginFrame, kFirmwareQueryFrame};
  frames.insert(frames.end(), middle.begin(), middle.end());
  frames.push_back(kEndFrame);
  return frames;
}

/// `frames` with the frames at the given positions replaced.
inline Frames Replacing(Frames frames,
                        std::initializer_list<std::pair<std::size_t, std::string>> changes) {
  for (const auto& [at, frame] : changes) frames.at(at) = frame;
  return frames;
}

/// A whole read: begin, the twelve reads, end.
inline const Frames kReadSession = SessionAround(kReadFrames);

}  // namespace zal::test
