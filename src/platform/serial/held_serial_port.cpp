/*
 * Keeps one port open across exchanges by giving each exchange a Loan that forwards to the held
 * port. Open through a Loan reuses the port unless it is closed, the name changed, or a read saw
 * it disconnect. Close through a Loan only records whether the real close in Release should
 * discard output.
 */
#include "platform/serial/held_serial_port.h"

namespace zal {

class HeldSerialPort::Loan : public ISerialPort {
 public:
  explicit Loan(HeldSerialPort& held) : held_(held) {}
  bool Open(const std::string& name) override { return held_.Open(name); }
  bool ApplyLineSettings() override { return held_.port_->ApplyLineSettings(); }
  bool ApplyTimeouts(const PortTimeouts& t) override { return held_.port_->ApplyTimeouts(t); }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    return held_.port_->Write(data, size);
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    const ReadResult r = held_.port_->Read(data, size);
    // Marks the port gone, so the next Open closes and reopens it instead of reusing it.
    if (r.end == ReadEnd::Disconnected) held_.gone_ = true;
    return r;
  }
  // Leaves the port open; the flag reaches the real Close only when Release runs.
  void Close(bool discardPendingOutput) override { held_.lastFailed_ = discardPendingOutput; }
  void DiscardInput() override { held_.port_->DiscardInput(); }
  OpenError LastOpenError() const override { return held_.port_->LastOpenError(); }

 private:
  HeldSerialPort& held_;
};

HeldSerialPort::HeldSerialPort(std::unique_ptr<ISerialPort> port) : port_(std::move(port)) {}

HeldSerialPort::~HeldSerialPort() { Release(); }

std::unique_ptr<ISerialPort> HeldSerialPort::Lend() { return std::make_unique<Loan>(*this); }

bool HeldSerialPort::Open(const std::string& name) {
  if (open_ && name == name_ && !gone_) {
    port_->DiscardInput();
    return true;
  }
  Release();
  open_ = port_->Open(name);
  if (open_) name_ = name;
  return open_;
}

void HeldSerialPort::Release() {
  if (open_) port_->Close(lastFailed_);
  open_ = false;
  lastFailed_ = false;
  gone_ = false;
}

}  // namespace zal
