// The run's held system port, lent to one exchange, noting when a request starts to go
// out (for --trace).
#pragma once

#include <chrono>
#include <memory>

#include "platform/serial/serial_port.h"

namespace zalctl {

class LinePort : public zal::ISerialPort {
 public:
  /// `sentAt` belongs to the run and outlives the port.
  LinePort(std::unique_ptr<zal::ISerialPort> port, std::chrono::system_clock::time_point& sentAt)
      : port_(std::move(port)), sentAt_(sentAt) {}

  bool Open(const std::string& name) override;
  bool ApplyLineSettings() override { return port_->ApplyLineSettings(); }
  bool ApplyTimeouts(const zal::PortTimeouts& t) override { return port_->ApplyTimeouts(t); }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  zal::ReadResult Read(std::uint8_t* data, std::size_t size) override {
    return port_->Read(data, size);
  }
  void Close(bool discard) override { port_->Close(discard); }
  zal::OpenError LastOpenError() const override { return port_->LastOpenError(); }

 private:
  std::unique_ptr<zal::ISerialPort> port_;
  std::chrono::system_clock::time_point& sentAt_;
  bool first_ = true;
};

}  // namespace zalctl
