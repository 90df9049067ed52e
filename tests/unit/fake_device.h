// An in-process device behind the port interface: it parses each request as the writes
// deliver it and answers as a ZAL controller does, or as a test tells it to.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "link/frame.h"
#include "platform/serial/serial_port.h"

namespace zal::test {

using Bytes = std::vector<std::uint8_t>;

struct FakeDevice {
  std::map<std::uint16_t, std::uint32_t> values;  // by read code
  std::uint8_t firmware = 7;
  Bytes beginAnswerPayload = {'Z', 'A', 'L'};
  /// An answer of a test's own for a code: the exact bytes, or nothing for silence.
  std::map<std::uint16_t, std::optional<Bytes>> override;
  /// Codes whose answers get a checksum one too high; whether every code goes unanswered.
  std::set<std::uint16_t> badChecksum;
  bool silent = false;

  std::vector<Bytes> requests;     ///< every request frame received, in order
  std::vector<std::string> ports;  ///< the port each exchange opened

  FakeDevice() {
    for (const auto& p : Parameters()) values[p.readCode] = p.defaultValue;
  }

  static Bytes Frame(std::uint16_t code, const Bytes& payload) {
    const auto f = BuildFrame(code, payload);
    return {f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.size)};
  }

  Bytes Answer(const Bytes& request) {
    const std::uint16_t code = static_cast<std::uint16_t>(request[0] | request[1] << 8);
    Bytes answer = Acting(code, request);  // a silent device still does what it is asked
    if (silent) return {};
    if (badChecksum.contains(code) && !answer.empty()) ++answer.back();
    return answer;
  }

 private:
  // Does what the request asks and returns the answer a ZAL controller gives.
  Bytes Acting(std::uint16_t code, const Bytes& request) {
    if (auto it = override.find(code); it != override.end()) return it->second.value_or(Bytes{});
    if (code == kBeginSession) return Frame(code, beginAnswerPayload);
    if (code == kEndSession) return Frame(code, {});
    if (code == kReadFirmwareRev) return Frame(code, {firmware});
    const ParameterInfo* p = FindParameterByCode(code);
    if (!p) return {};
    if (code == p->readCode) {
      Bytes payload(static_cast<std::size_t>(p->width));
      PutValue(payload.data(), values[code], p->width);
      return Frame(code, payload);
    }
    values[p->readCode] = GetValue(request.data() + 3, p->width);
    return Frame(code, {});
  }
};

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
    if (pending_.size() >= 4 && pending_.size() == 4u + pending_[2]) {
      d_.requests.push_back(pending_);
      const Bytes answer = d_.Answer(pending_);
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
