// One port held open and locked across the exchanges of a whole run, so that no other
// program can take it between two exchanges and put its own frames between ours.
#pragma once

#include <memory>
#include <string>

#include "platform/serial/serial_port.h"

namespace zal {

/// Hands out the port object of each exchange. The first one's Open opens and locks the
/// port; after that, Open only discards stale input, so each exchange starts as on a freshly
/// opened port (the exchange applies the settings itself), and Close leaves the port open.
/// Release (or destruction) closes it. A failed open is tried again by the next exchange,
/// and so is the open of a port that went away (an adapter pulled out): the next exchange
/// opens afresh and finds out why it cannot.
class HeldSerialPort {
 public:
  explicit HeldSerialPort(std::unique_ptr<ISerialPort> port);
  ~HeldSerialPort();
  HeldSerialPort(const HeldSerialPort&) = delete;
  HeldSerialPort& operator=(const HeldSerialPort&) = delete;

  /// The port object of one exchange; it must not outlive this object.
  std::unique_ptr<ISerialPort> Lend();
  /// Closes the port, discarding pending output when the last exchange failed.
  void Release();
  bool IsOpen() const { return open_; }

 private:
  class Loan;
  bool Open(const std::string& name);

  std::unique_ptr<ISerialPort> port_;
  std::string name_;
  bool open_ = false;
  bool lastFailed_ = false;
  bool gone_ = false;  ///< a read found the port disconnected
};

}  // namespace zal
