// --dry-run: the frames a write would send, recorded without a device.
#include "port_run.h"

#include "recording_port.h"

namespace zalctl {

void PortRun::RecordWrite(const zal::ParameterValues& target, zal::ParameterChoice writes) {
  // The write runs as it would on the device, on a port of its own that sends nothing;
  // the begin is answered as the device answered the read's.
  RecordedLine line{{}, beginResponse_};
  struct : zal::IMessageSink {
    void Show(const std::string&) override {}
  } noMessages;
  zal::LinkContext link;
  link.makePort = [&line] { return std::make_unique<RecordingPort>(line); };
  link.messages = &noMessages;
  zal::CDeviceParameters params(link, setting_);
  SetValues(params, target);
  Transfer(params, &writes, nullptr);
  for (const auto& frame : line.frames) report_.frames.push_back(DescribeFrame(frame));
}

}  // namespace zalctl
