// An in-process device behind the port interface: zalsim's own device (its model,
// responder and faults, tools/device) with no pseudo-terminal in between, and the hooks a
// test needs on top: an answer of the test's own for a code, and a record of every request
// and every port opened.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/command_table.h"
#include "device/serve.h"
#include "link/frame.h"
#include "platform/serial/serial_port.h"

namespace zal::test {

using Bytes = std::vector<std::uint8_t>;

/// The bytes of the frame for `code` with `payload`, built by the codec.
inline Bytes FrameBytes(std::uint16_t code, const Bytes& payload) {
  const auto frame = BuildFrame(code, payload);
  return {frame.view().begin(), frame.view().end()};
}

struct FakeDevice {
  /// What the device keeps: the twelve values (the command table's defaults to begin with)
  /// and its firmware revision.
  sim::DeviceModel model;
  /// An answer of a test's own for a code: the exact bytes, or nothing for silence. The
  /// device does nothing else with such a request: a write in it is not kept.
  std::map<std::uint16_t, std::optional<Bytes>> override;

  std::vector<Bytes> requests;     ///< every request frame received, in order
  std::vector<std::string> ports;  ///< the port each exchange opened

  /// A fault as zalsim's --fault takes it ("silent:all", "bad-checksum:1"), applied after
  /// those added before. The faults of the line (late, trickle, hangup) need zalsim's
  /// pseudo-terminal and are refused.
  void AddFault(std::string_view text) {
    const Result<sim::FaultRule> rule = sim::ParseFaultRule(text);
    if (!rule.ok()) throw std::invalid_argument(rule.error().words);
    const sim::FaultKind kind = rule.value().kind;
    if (kind == sim::FaultKind::Late || kind == sim::FaultKind::Trickle ||
        kind == sim::FaultKind::Hangup)
      throw std::invalid_argument(std::string(text) +
                                  ": the in-process device has no line; use zalsim");
    faults_.push_back(rule.value());
  }

  std::uint32_t Value(std::string_view key) const { return model.value(IndexOf(key)); }
  void SetValue(std::string_view key, std::uint32_t value) { model.setValue(IndexOf(key), value); }

  /// What goes back for one whole request frame; nothing when the device stays silent.
  Bytes Respond(const Bytes& request) {
    requests.push_back(request);
    if (auto it = override.find(FrameView(request).code()); it != override.end())
      return it->second.value_or(Bytes{});
    return sim::ServeRequest(model, request, {faults_}).transmission.bytes;
  }

 private:
  static std::size_t IndexOf(std::string_view key) {
    const ParameterInfo* p = FindParameter(key);
    if (!p) throw std::invalid_argument("no parameter " + std::string(key));
    return static_cast<std::size_t>(p - Parameters().data());
  }

  std::vector<sim::FaultRule> faults_;
};

/// One line to the device, opened for one exchange: the request goes to the device once
/// its last byte is written, and the answer waits to be read.
class FakeDevicePort : public ISerialPort {
 public:
  explicit FakeDevicePort(FakeDevice& device) : d_(device) {}
  bool Open(const std::string& name) override {
    d_.ports.push_back(name);
    return true;
  }
  bool ApplyLineSettings() override { return true; }
  bool ApplyTimeouts(const PortTimeouts&) override { return true; }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    pending_.insert(pending_.end(), data, data + size);
    if (FrameView(pending_).complete()) {
      const Bytes answer = d_.Respond(pending_);
      out_.insert(out_.end(), answer.begin(), answer.end());
      pending_.clear();
    }
    return size;
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    ReadResult r;
    while (r.count < size && !out_.empty()) {
      data[r.count++] = out_.front();
      out_.pop_front();
    }
    r.end = r.count == size ? ReadEnd::Complete : ReadEnd::TotalTimeout;
    return r;
  }
  void Close(bool) override {}
  OpenError LastOpenError() const override { return {}; }

 private:
  FakeDevice& d_;
  Bytes pending_;
  std::deque<std::uint8_t> out_;
};

}  // namespace zal::test
