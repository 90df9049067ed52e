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

CDeviceParameters::CDeviceParameters() {
  for (const ParameterInfo& p : Parameters()) p.set(*this, p.defaultValue);
}

CDeviceParameters::CDeviceParameters(const LinkContext& link, const CPortSetting& port)
    : CDeviceParameters() {
  m_pLink = &link;
  m_pPortSetting = &port;
}

bool CDeviceParameters::Exchange(std::uint16_t code, std::uint8_t length,
                                 std::uint8_t* buffer) const {
  return Transact(m_pLink ? *m_pLink : AppLinkContext(), m_nPort, code, length, buffer);
}

bool CDeviceParameters::Exchange(std::uint16_t code, std::uint8_t length, std::uint8_t* buffer,
                                 std::uint8_t& answerLength) const {
  return Transact(m_pLink ? *m_pLink : AppLinkContext(), m_nPort, code, length, buffer,
                  answerLength);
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
  std::uint8_t answerLength = 0;
  return ReadParameter(index, answerLength);
}

bool CDeviceParameters::ReadParameter(std::size_t index, std::uint8_t& answerLength) {
  const ParameterInfo& p = Parameters().at(index);
  PayloadBuffer buffer{};
  const bool ok = Exchange(p.readCode, static_cast<std::uint8_t>(p.width), buffer, answerLength);
  if (ok) p.set(*this, GetValue(buffer, p.width));
  return ok;
}

bool CDeviceParameters::WriteParameter(std::size_t index) {
  const ParameterInfo& p = Parameters().at(index);
  PayloadBuffer buffer{};
  PutValue(buffer, p.get(*this), p.width);
  return Exchange(p.writeCode(), static_cast<std::uint8_t>(p.width), buffer);
}

namespace {
using Step = bool (CDeviceParameters::*)();
// The per-parameter operations in transfer order: entry i runs parameter i of the table.
constexpr Step kReads[kParameterCount] = {
    &CDeviceParameters::ReadShutdownDelay, &CDeviceParameters::ReadTurnOnSettle,
    &CDeviceParameters::ReadTurnOffSettle, &CDeviceParameters::ReadShortPress,
    &CDeviceParameters::ReadLongPress,     &CDeviceParameters::ReadLowBattSettle,
    &CDeviceParameters::ReadLowBattLevel,  &CDeviceParameters::ReadAux,
    &CDeviceParameters::ReadBeepTime,      &CDeviceParameters::ReadOnTimeLimit,
    &CDeviceParameters::ReadMinOffTime,    &CDeviceParameters::ReadBootTime,
};
constexpr Step kWrites[kParameterCount] = {
    &CDeviceParameters::WriteShutdownDelay, &CDeviceParameters::WriteTurnOnSettle,
    &CDeviceParameters::WriteTurnOffSettle, &CDeviceParameters::WriteShortPress,
    &CDeviceParameters::WriteLongPress,     &CDeviceParameters::WriteLowBattSettle,
    &CDeviceParameters::WriteLowBattLevel,  &CDeviceParameters::WriteAux,
    &CDeviceParameters::WriteBeepTime,      &CDeviceParameters::WriteOnTimeLimit,
    &CDeviceParameters::WriteMinOffTime,    &CDeviceParameters::WriteBootTime,
};
}  // namespace

void CDeviceParameters::BeginProgress(IProgressSink* pProgress, int steps) {
  if (!pProgress) return;
  pProgress->SetRange(0, steps);
  pProgress->SetPos(0);
  pProgress->SetStep(1);
}

bool CDeviceParameters::StopRequested() const {
  const Cancellation* cancel = (m_pLink ? *m_pLink : AppLinkContext()).cancel;
  return cancel && cancel->Requested();
}

bool CDeviceParameters::Transfer(IProgressSink* pProgress, std::span<const Step> steps) {
  BeginProgress(pProgress, static_cast<int>(kParameterCount));
  bool ok = true;
  for (const Step step : steps) {
    if (StopRequested()) return false;
    ok = (this->*step)() & ok;  // every parameter is tried, whatever became of the others
    if (pProgress) pProgress->StepIt();
  }
  return ok;
}

bool CDeviceParameters::ReadAll(IProgressSink* pProgress) { return Transfer(pProgress, kReads); }

bool CDeviceParameters::WriteAll(IProgressSink* pProgress) { return Transfer(pProgress, kWrites); }

bool CDeviceParameters::ReadAll(IProgressSink* pProgress, AnswerLengths& lengths) {
  BeginProgress(pProgress, static_cast<int>(kParameterCount));
  bool ok = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (StopRequested()) return false;
    std::uint8_t length = 0;
    const bool read = ReadParameter(i, length);
    lengths[i] = read ? std::optional(length) : std::nullopt;
    ok = read && ok;
    if (pProgress) pProgress->StepIt();
  }
  return ok;
}

bool CDeviceParameters::WriteChosen(IProgressSink* pProgress, ParameterChoice chosen) {
  BeginProgress(pProgress, static_cast<int>(chosen.count()));
  bool ok = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (!chosen[i]) continue;
    if (StopRequested()) return false;
    ok = WriteParameter(i) && ok;
    if (pProgress) pProgress->StepIt();
  }
  return ok;
}

}  // namespace zal
