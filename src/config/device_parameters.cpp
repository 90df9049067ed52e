#include "config/device_parameters.h"

#include <algorithm>

#include "config/command_table.h"
#include "config/port_setting.h"
#include "link/frame.h"
#include "link/transact.h"

namespace zal {
namespace {
// The largest response payload: every exchange's buffer holds at least this much.
using PayloadBuffer = std::uint8_t[kMaxResponsePayload];
}  // namespace

CDeviceParameters::CDeviceParameters() = default;

CDeviceParameters::CDeviceParameters(const LinkContext& link, const CPortSetting& port)
    : m_pLink(&link), m_pPortSetting(&port) {}

bool CDeviceParameters::Exchange(std::uint16_t code, std::uint8_t length,
                                 std::uint8_t* buffer) const {
  return Transact(m_pLink ? *m_pLink : AppLinkContext(), m_nPort, code, length, buffer);
}

void CDeviceParameters::TakePortFromApp() {
  const CPortSetting* setting = m_pPortSetting ? m_pPortSetting : AppPortSetting();
  if (setting) m_nPort = setting->m_nPort;
}

bool CDeviceParameters::Session(bool bBegin) {
  TakePortFromApp();
  PayloadBuffer buffer{};
  std::copy(kSessionTag.begin(), kSessionTag.end(), buffer);
  if (!bBegin) return Exchange(kEndSession, kSessionTag.size(), buffer);

  const bool begun = Exchange(kBeginSession, kSessionTag.size(), buffer);
  // The firmware query carries the first byte the begin exchange left in the shared buffer.
  const bool queried = Exchange(kReadFirmwareRev, 1, buffer);
  if (begun && queried) m_byFirmwareRev = buffer[0];
  return begun && queried;
}

bool CDeviceParameters::ReadParameter(std::size_t index) {
  const ParameterInfo& p = Parameters().at(index);
  PayloadBuffer buffer{};
  const bool ok = Exchange(p.readCode, static_cast<std::uint8_t>(p.width), buffer);
  if (ok) p.set(*this, GetValue(buffer, p.width));
  return ok;
}

bool CDeviceParameters::WriteParameter(std::size_t index) {
  const ParameterInfo& p = Parameters().at(index);
  PayloadBuffer buffer{};
  PutValue(buffer, p.get(*this), p.width);
  return Exchange(p.writeCode(), static_cast<std::uint8_t>(p.width), buffer);
}

template <typename Step>
bool CDeviceParameters::Transfer(IProgressSink* pProgress, Step step) {
  if (pProgress) {
    pProgress->SetRange(0, static_cast<int>(kParameterCount));
    pProgress->SetPos(0);
    pProgress->SetStep(1);
  }
  bool ok = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    ok = step(i) & ok;  // every parameter is tried, whatever became of the others
    if (pProgress) pProgress->StepIt();
  }
  return ok;
}

bool CDeviceParameters::ReadAll(IProgressSink* pProgress) {
  return Transfer(pProgress, [this](std::size_t i) { return ReadParameter(i); });
}

bool CDeviceParameters::WriteAll(IProgressSink* pProgress) {
  return Transfer(pProgress, [this](std::size_t i) { return WriteParameter(i); });
}

bool CDeviceParameters::SameValues(const CDeviceParameters& other) const {
  return std::ranges::all_of(Parameters(),
                             [&](const ParameterInfo& p) { return p.get(*this) == p.get(other); });
}

}  // namespace zal
