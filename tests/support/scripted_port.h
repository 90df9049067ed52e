// A serial port whose every outcome a test sets: what it answers, what it refuses.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/message_sink.h"
#include "platform/serial/serial_port.h"

namespace zal::test {

/// What the scripted line does; shared by every port object the factory makes.
struct Script {
  bool openFails = false;
  bool lineSettingsFail = false;
  bool timeoutsFail = false;
  bool writesFail = false;
  /// Bytes the "device" sends; each Read takes what it asks for, or what is left.
  std::deque<std::uint8_t> response;
  /// When set, a read that finds the response used up reports a hang-up.
  bool hangUpWhenEmpty = false;

  // What happened.
  std::vector<std::string> opened;                ///< port names, in order
  std::vector<std::vector<std::uint8_t>> writes;  ///< each write call's bytes
  std::vector<std::size_t> reads;                 ///< the size of each read call
  int closes = 0;
  std::vector<bool> closeDiscards;  ///< each Close call's discardPendingOutput
  int openNow = 0;                  ///< ports open at this moment
};

class ScriptedPort : public ISerialPort {
 public:
  explicit ScriptedPort(Script& script) : s_(script) {}
  ~ScriptedPort() override {
    if (open_) --s_.openNow;
  }

  bool Open(const std::string& name) override {
    s_.opened.push_back(name);
    if (s_.openFails) return false;
    open_ = true;
    ++s_.openNow;
    return true;
  }
  bool ApplyLineSettings() override { return !s_.lineSettingsFail; }
  bool ApplyTimeouts(const PortTimeouts&) override { return !s_.timeoutsFail; }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    s_.writes.emplace_back(data, data + size);
    return s_.writesFail ? 0 : size;
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    s_.reads.push_back(size);
    ReadResult r;
    while (r.count < size && !s_.response.empty()) {
      data[r.count++] = s_.response.front();
      s_.response.pop_front();
    }
    if (r.count == size)
      r.end = ReadEnd::Complete;
    else
      r.end = s_.hangUpWhenEmpty ? ReadEnd::Disconnected : ReadEnd::TotalTimeout;
    return r;
  }
  void Close(bool discardPendingOutput) override {
    ++s_.closes;
    s_.closeDiscards.push_back(discardPendingOutput);
    if (open_) --s_.openNow;
    open_ = false;
  }
  OpenError LastOpenError() const override { return {OpenFailure::Busy, "/dev/scripted", 0}; }

 private:
  Script& s_;
  bool open_ = false;
};

/// Records the messages shown to the user.
struct RecordingSink : IMessageSink {
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
};

}  // namespace zal::test
