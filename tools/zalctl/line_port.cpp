/*
 * Stamps the run's time point at the first Write after each Open; every call goes through to the
 * wrapped port.
 */
#include "line_port.h"

namespace zalctl {

bool LinePort::Open(const std::string& name) {
  first_ = true;
  return port_->Open(name);
}

std::size_t LinePort::Write(const std::uint8_t* data, std::size_t size) {
  if (first_) sentAt_ = std::chrono::system_clock::now();
  first_ = false;
  return port_->Write(data, size);
}

}  // namespace zalctl
