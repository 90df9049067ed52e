#include "link/transact.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>

#include "link/frame.h"
#include "platform/port_names.h"
#include "platform/profile_location.h"
#include "platform/termios_serial_port.h"
#include "platform/win_app.h"

namespace zal {
namespace {

std::unique_ptr<ISerialPort> MakeAppPort() {
  const CWinApp* app = AfxGetApp();
  const std::string path = app ? app->m_strProfilePath : ProfilePath("ZalConfig");
  // One resolver for every exchange on the same profile: it reads the profile again only
  // when the file has changed, instead of opening it at every exchange.
  static std::mutex mutex;
  static std::string resolverPath;
  static PortDeviceResolver resolver;
  PortDeviceResolver current;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!resolver || resolverPath != path) {
      resolver = ProfilePortResolver(path);
      resolverPath = path;
    }
    current = resolver;
  }
  return std::make_unique<TermiosSerialPort>(std::move(current));
}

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

LinkContext& AppLinkContext() {
  static LinkContext context;
  return context;
}

bool Transact(int nPort, std::uint16_t wCommand, std::uint8_t byLength, std::uint8_t* pBuffer) {
  return Transact(AppLinkContext(), nPort, wCommand, byLength, pBuffer);
}

bool Transact(const LinkContext& link, int nPort, std::uint16_t wCommand, std::uint8_t byLength,
              std::uint8_t* pBuffer) {
  const RequestFrame request = BuildRequest(wCommand, {pBuffer, byLength});
  ResponseLog log;
  ExchangeRecord record{nPort, wCommand, request.view(), {}, ExchangeOutcome::Success, {},
                        ReadEnd::Complete};
  auto finish = [&](ExchangeOutcome outcome) {
    if (link.observer) {
      record.outcome = outcome;
      record.response = {log.bytes.data(), log.size};
      link.observer->OnExchange(record);
    }
    return outcome == ExchangeOutcome::Success;
  };

  const std::string name = PortName(nPort);
  std::unique_ptr<ISerialPort> port = link.makePort ? link.makePort() : MakeAppPort();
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
    port->Close(true);
    return finish(ExchangeOutcome::LineSettingsRefused);
  }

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
  std::uint8_t sum = static_cast<std::uint8_t>(command[0] + command[1]);

  std::uint8_t length = 0;
  readInto(&length, 1);
  sum = static_cast<std::uint8_t>(sum + length);

  const bool overLong = length > kMaxResponsePayload;
  if (!overLong && length > 0) {
    const std::size_t got = readInto(pBuffer, length);
    sum = static_cast<std::uint8_t>(sum + Checksum({pBuffer, got}));
  }

  std::uint8_t received = 0;
  readInto(&received, 1);

  if (!good) {
    link.messages ? link.messages->Show("Read Error") : AfxMessageBox("Read Error");
    port->Close(true);
    return finish(ExchangeOutcome::ReadError);
  }
  // A response longer than a frame may be is never a success, whatever its bytes add up to.
  if (overLong || received != sum) {
    link.messages ? link.messages->Show("Checksum Error") : AfxMessageBox("Checksum Error");
    port->Close(true);
    return finish(ExchangeOutcome::ChecksumError);
  }
  port->Close(false);
  return finish(ExchangeOutcome::Success);
}

}  // namespace zal
