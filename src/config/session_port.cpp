#include "config/session_port.h"

#include <optional>

#include "platform/serial/held_serial_port.h"

namespace zal {
namespace {

struct SessionHold {
  std::function<std::unique_ptr<ISerialPort>()> makePort;
  bool inSession = false;
  std::optional<HeldSerialPort> held;  ///< made by the session's first exchange
};

}  // namespace

void HoldPortForSessions(LinkContext& link) {
  auto hold = std::make_shared<SessionHold>();
  hold->makePort = std::move(link.makePort);
  link.makePort = [hold]() -> std::unique_ptr<ISerialPort> {
    if (!hold->inSession) return hold->makePort();
    if (!hold->held) {
      std::unique_ptr<ISerialPort> port = hold->makePort();
      if (!port) return nullptr;
      hold->held.emplace(std::move(port));
    }
    return hold->held->Lend();
  };
  link.sessionScope = [hold](bool begins) {
    // A session begun again without its end keeps the port it has.
    if (begins) {
      hold->inSession = true;
      return;
    }
    hold->inSession = false;
    hold->held.reset();  // closes the port
  };
}

}  // namespace zal
