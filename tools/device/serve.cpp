/*
 * Runs one request through Respond, turns an answer into a Transmission, lays the matching faults
 * over it, and keeps a write in the model only if no fault cleared keepWrite.
 */
#include "device/serve.h"

#include "link/frame.h"

namespace zal::sim {

Served ServeRequest(DeviceModel& model, std::span<const std::uint8_t> request,
                    const FaultSettings& faults) {
  Served served{Respond(model, request), {}, {}, false};
  // An ignored request gets an empty transmission and no faults, and nothing is written.
  if (!served.reply.answers) return served;
  served.transmission.bytes = served.reply.frame();
  served.faults = ApplyFaults(
      faults.rules, {FrameView(request).code(), faults.lateDelay, faults.narrowBytes, request},
      served.transmission);
  if (served.reply.write && served.transmission.keepWrite) {
    model.setValue(served.reply.write->index, served.reply.write->value);
    served.kept = true;
  }
  return served;
}

}  // namespace zal::sim
