// A link whose ports COM1, COM2, ... are simulators' pseudo-terminals.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "link/transact.h"
#include "platform/serial/serial_port_posix.h"

namespace zal::test {

struct RecordedMessages : IMessageSink {
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
};

/// Port names to device paths, for a LinkContext of a test.
inline LinkContext LinkTo(std::map<std::string, std::string> devices, IMessageSink* sink) {
  LinkContext link;
  link.makePort = [devices = std::move(devices)] {
    return std::make_unique<TermiosSerialPort>(
        [devices](const std::string& name) -> std::optional<std::string> {
          auto it = devices.find(name);
          if (it == devices.end()) return std::nullopt;
          return it->second;
        });
  };
  link.messages = sink;
  return link;
}

}  // namespace zal::test
