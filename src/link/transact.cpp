#include "link/transact.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "link/frame.h"
#include "platform/serial/port_names.h"

namespace zal {
namespace {

// Collects the response bytes as they arrive, for observers.
struct ResponseLog {
  std::array<std::uint8_t, 3 + kMaxResponsePayload + 1> bytes{};
  std::size_t size = 0;
  void Add(const std::uint8_t* data, std::size_t n) {
    n = std::min(n, bytes.size() - size);
    std::copy_n(data, n, bytes.begin() + size);
    size += n;
  }
};

}  // namespace

bool Transact(const LinkContext& link, int nPort, std::uint16_t wCommand, std::uint8_t byLength,
              std::uint8_t* pBuffer, const ExchangeHooks& hooks) {
  const Frame request = BuildFrame(wCommand, {pBuffer, byLength});
  ResponseLog log;
  ExchangeRecord record{nPort, wCommand,         request.view(), {}, ExchangeOutcome::Success,
                        {},    ReadEnd::Complete};
  auto finish = [&](ExchangeOutcome outcome) {
    record.outcome = outcome;
    record.response = {log.bytes.data(), log.size};
    if (link.observer) link.observer->OnExchange(record);
    if (hooks.watcher) hooks.watcher->OnExchange(record);
    return outcome == ExchangeOutcome::Success;
  };

  auto show = [&](const char* text) {
    record.message = text;
    if (link.messages) {
      link.messages->Show(text);
    } else {
      StderrMessageSink().Show(text);
    }
  };
  if (link.halt && link.halt->Requested()) return finish(ExchangeOutcome::Halted);
  if (!link.makePort) {
    // A front end that installed no port factory: no port is looked for anywhere else.
    record.openError = {OpenFailure::Other, "", 0};
    show(kNoPortFactoryMessage);
    return finish(ExchangeOutcome::OpenFailed);
  }

  const std::string name = PortName(nPort);
  std::unique_ptr<ISerialPort> port = link.makePort();
  if (!port || !port->Open(name)) {
    if (port) record.openError = port->LastOpenError();
    return finish(ExchangeOutcome::OpenFailed);
  }

  const bool lineOk = port->ApplyLineSettings();
  const bool timeoutsOk = port->ApplyTimeouts(link.timeouts);

  // The request goes out in four pieces: code, length, payload (when there is one), checksum.
  // What the writes report is not examined: a request that did not go out shows up as a
  // response that does not come.
  port->Write(request.bytes.data(), 2);
  port->Write(request.bytes.data() + 2, 1);
  if (byLength > 0) port->Write(request.bytes.data() + 3, byLength);
  port->Write(request.bytes.data() + 3 + byLength, 1);

  if (!lineOk || !timeoutsOk) {
    // The request has been written: it must reach the line, so it is not discarded.
    port->Close(false);
    record.refused = {!lineOk, !timeoutsOk};
    return finish(ExchangeOutcome::LineSettingsRefused);
  }

  if (hooks.whileAnswerComes) hooks.whileAnswerComes();
  std::memset(pBuffer, 0, byLength);
  bool good = true;
  auto readInto = [&](std::uint8_t* dest, std::size_t n) {
    const ReadResult r = port->Read(dest, n);
    log.Add(dest, r.count);
    if (!r.succeeded() || r.count != n) {
      good = false;
      record.lastReadEnd = r.end;
    }
    return r.count;
  };

  std::uint8_t command[2] = {0, 0};
  readInto(command, 2);
  std::uint8_t length = 0;
  readInto(&length, 1);
  const bool overLong = length > kMaxResponsePayload;
  if (!overLong && length > 0) readInto(pBuffer, length);
  std::uint8_t received = 0;
  readInto(&received, 1);

  if (!good) {
    show("Read Error");
    port->Close(true);
    return finish(ExchangeOutcome::ReadError);
  }
  // A response longer than a frame may be is never a success, whatever its bytes add up to.
  if (overLong || !FrameView({log.bytes.data(), log.size}).checksumOk()) {
    show("Checksum Error");
    port->Close(true);
    return finish(ExchangeOutcome::ChecksumError);
  }
  port->Close(false);
  record.answerLength = length;
  return finish(ExchangeOutcome::Success);
}

}  // namespace zal
