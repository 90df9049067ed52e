/*
 * Decides, from one received frame and a read-only device model, whether the device answers and
 * with what. Respond checks the checksum, then handles the session codes, the firmware query and
 * the command-table parameters in that order. It returns a Reply built by Answer, or by Ignore
 * with only a summary. A write is not applied: its index and value travel in Reply::write.
 */
#include "device/responder.h"

#include <algorithm>
#include <cstdio>

#include "config/command_table.h"
#include "link/frame.h"

namespace zal::sim {
namespace {

std::string CodeText(std::uint16_t code) {
  char text[32];
  // Gives, for example, "code 258 (0x0102)" for the log lines.
  std::snprintf(text, sizeof text, "code %u (0x%04X)", unsigned{code}, unsigned{code});
  return text;
}

// answers stays false, so nothing is sent and the summary says why.
Reply Ignore(std::string why) {
  Reply reply;
  reply.summary = std::move(why);
  return reply;
}

Reply Answer(std::uint16_t code, std::vector<std::uint8_t> payload, std::string summary) {
  Reply reply;
  reply.answers = true;
  reply.code = code;
  reply.payload = std::move(payload);
  reply.summary = std::move(summary);
  return reply;
}

std::string WrongLength(std::uint16_t code, std::size_t expected, std::size_t got) {
  // "byte" takes a plural for every count but one, 0 included.
  return CodeText(code) + " takes " + std::to_string(expected) + " payload byte" +
         (expected == 1 ? "" : "s") + ", got " + std::to_string(got);
}

}  // namespace

bool AnswersCode(std::uint16_t code) {
  // Any code that FindParameterByCode knows counts, whether it reads or writes.
  return code == kBeginSession || code == kEndSession || code == kReadFirmwareRev ||
         FindParameterByCode(code) != nullptr;
}

std::vector<std::uint8_t> Reply::frame() const {
  const auto built = BuildFrame(code, payload);
  return {built.view().begin(), built.view().end()};
}

Reply Respond(const DeviceModel& model, std::span<const std::uint8_t> received) {
  const FrameView request(received);
  // The checksum is judged before the code or payload is looked at, so a corrupt frame is never
  // answered.
  if (!request.checksumOk()) {
    char why[64];
    std::snprintf(why, sizeof why, "bad checksum %02X, expected %02X", request.checksum(),
                  request.expectedChecksum());
    return Ignore(why);
  }

  const std::uint16_t code = request.code();
  const auto payload = request.payload();
  // Computed once for both session codes; the length test below comes first, so a tag of the wrong
  // length gets the length message.
  const bool tagged = std::ranges::equal(payload, kSessionTag);

  if (code == kBeginSession || code == kEndSession) {
    if (payload.size() != kSessionTag.size())
      return Ignore(WrongLength(code, kSessionTag.size(), payload.size()));
    if (!tagged) return Ignore(CodeText(code) + " without the ZAL session tag");
    if (code == kBeginSession)
      return Answer(code, {kSessionTag.begin(), kSessionTag.end()}, "begin session");
    return Answer(code, {}, "end session");
  }

  if (code == kReadFirmwareRev) {
    // The query's one payload byte means nothing to the device.
    if (payload.size() != 1) return Ignore(WrongLength(code, 1, payload.size()));
    return Answer(code, {model.firmwareRev()},
                  "firmware revision -> " + std::to_string(model.firmwareRev()));
  }

  const ParameterInfo* p = FindParameterByCode(code);
  if (!p) return Ignore("unknown " + CodeText(code));
  const std::size_t width = static_cast<std::size_t>(p->width);
  if (payload.size() != width) return Ignore(WrongLength(code, width, payload.size()));
  // The parameter's position in Parameters(), derived from the pointer, is the index the model and
  // a write use.
  const std::size_t index = static_cast<std::size_t>(p - Parameters().data());

  // Any parameter code that is not the read code is handled as a write.
  if (code == p->readCode) {
    // A read carries zeros as wide as the value; their contents do not matter to the device.
    std::vector<std::uint8_t> value(width);
    PutValue(value.data(), model.value(index), p->width);
    return Answer(code, std::move(value),
                  "read " + std::string(p->key) + " -> " + std::to_string(model.value(index)));
  }

  const std::uint32_t value = GetValue(payload.data(), p->width);
  Reply reply = Answer(code, {}, "write " + std::string(p->key) + " <- " + std::to_string(value));
  // The answer to a write has no payload; the value to keep rides along for the caller.
  reply.write = ParameterWrite{index, value};
  return reply;
}

}  // namespace zal::sim
