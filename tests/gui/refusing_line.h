// A port that opens but refuses its settings, for the dialog tests of what the program
// says about it.
#pragma once

#include <functional>
#include <memory>

#include "app/config_app.h"
#include "link/transact.h"
#include "platform/serial/serial_port.h"

namespace zal::test {

// The program's own port, which refuses the settings `refuse` from exchange `from` (counted
// from 0) on, after applying them for real: what a driver that will not take 9600 8N1 does,
// and a pseudo-terminal never does.
class RefusingPort : public ISerialPort {
 public:
  RefusingPort(std::unique_ptr<ISerialPort> port, RefusedSettings refuse)
      : port_(std::move(port)), refuse_(refuse) {}
  bool Open(const std::string& name) override { return port_->Open(name); }
  bool ApplyLineSettings() override { return port_->ApplyLineSettings() && !refuse_.line; }
  bool ApplyTimeouts(const PortTimeouts& t) override {
    return port_->ApplyTimeouts(t) && !refuse_.timeouts;
  }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    return port_->Write(data, size);
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override { return port_->Read(data, size); }
  void Close(bool discardPendingOutput) override { port_->Close(discardPendingOutput); }
  void DiscardInput() override { port_->DiscardInput(); }
  OpenError LastOpenError() const override { return port_->LastOpenError(); }

 private:
  std::unique_ptr<ISerialPort> port_;
  RefusedSettings refuse_;
};

// Puts RefusingPort between the program's exchanges and their port while it lives.
class RefusingLine {
 public:
  RefusingLine(RefusedSettings refuse, int from) : program_(theApp.m_services.link.makePort) {
    theApp.m_services.link.makePort = [this, refuse, from] {
      return std::make_unique<RefusingPort>(program_(),
                                            exchanges_++ >= from ? refuse : RefusedSettings{});
    };
  }
  ~RefusingLine() { theApp.m_services.link.makePort = program_; }

 private:
  std::function<std::unique_ptr<ISerialPort>()> program_;
  int exchanges_ = 0;
};

}  // namespace zal::test
