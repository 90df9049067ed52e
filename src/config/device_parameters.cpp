#include "config/device_parameters.h"

#include <algorithm>
#include <functional>

#include "config/parameter_rows.h"
#include "config/parameter_values.h"
#include "config/port_setting.h"
#include "link/frame.h"
#include "link/transact.h"

namespace zal {
namespace {
// The largest response payload: every exchange's buffer holds at least this much.
using PayloadBuffer = std::uint8_t[kMaxResponsePayload];
// What a set bound to no link talks through: no port factory, so nothing is sent.
const LinkContext kNoLink;
}  // namespace

CDeviceParameters::CDeviceParameters() { SetValues(*this, kDefaultValues); }

CDeviceParameters::CDeviceParameters(const LinkContext& link, const CPortSetting& port)
    : CDeviceParameters() {
  m_pLink = &link;
  m_pPortSetting = &port;
}

bool CDeviceParameters::Exchange(std::uint16_t code, std::uint8_t length,
                                 std::uint8_t* buffer) const {
  std::uint8_t ignored = 0;
  return Exchange(code, length, buffer, ignored);
}

bool CDeviceParameters::Exchange(std::uint16_t code, std::uint8_t length, std::uint8_t* buffer,
                                 std::uint8_t& answerLength) const {
  const LinkContext& link = m_pLink ? *m_pLink : kNoLink;
  if (m_nUnshownSteps == 0 && m_nUnshownRange < 0)
    return Transact(link, m_nPort, code, length, buffer, answerLength);
  return Transact(link, m_nPort, code, length, buffer, answerLength, [this] { ShowSteps(); });
}

void CDeviceParameters::Stepped(IProgressSink* pProgress) const {
  if (!pProgress) return;
  m_pUnshownProgress = pProgress;
  ++m_nUnshownSteps;
}

void CDeviceParameters::ShowSteps() const {
  if (m_nUnshownRange >= 0) {
    m_pUnshownProgress->SetRange(0, m_nUnshownRange);
    m_pUnshownProgress->SetPos(0);
    m_pUnshownProgress->SetStep(1);
    m_nUnshownRange = -1;
  }
  for (; m_nUnshownSteps > 0; --m_nUnshownSteps) m_pUnshownProgress->StepIt();
}

void CDeviceParameters::TakePortFromSetting() {
  if (m_pPortSetting) m_nPort = m_pPortSetting->m_nPort;
}

bool CDeviceParameters::Session(bool bBegin) {
  TakePortFromSetting();
  PayloadBuffer buffer{};
  std::copy(kSessionTag.begin(), kSessionTag.end(), buffer);
  const auto& scope = (m_pLink ? *m_pLink : kNoLink).sessionScope;
  if (!bBegin) {
    const bool ended = Exchange(kEndSession, kSessionTag.size(), buffer);
    if (scope) scope(false);
    return ended;
  }

  if (scope) scope(true);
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

using P = CDeviceParameters;

// The per-parameter operations, each on the row of its member.
bool P::ReadShutdownDelay() { return ReadParameter(rows::RowOf<&P::m_dwShutdownDelay>()); }
bool P::ReadTurnOnSettle() { return ReadParameter(rows::RowOf<&P::m_wTurnOnSettle>()); }
bool P::ReadTurnOffSettle() { return ReadParameter(rows::RowOf<&P::m_wTurnOffSettle>()); }
bool P::ReadShortPress() { return ReadParameter(rows::RowOf<&P::m_wShortPress>()); }
bool P::ReadLongPress() { return ReadParameter(rows::RowOf<&P::m_wLongPress>()); }
bool P::ReadLowBattSettle() { return ReadParameter(rows::RowOf<&P::m_wLowBattSettle>()); }
bool P::ReadLowBattLevel() { return ReadParameter(rows::RowOf<&P::m_wLowBattLevel>()); }
bool P::ReadAux() { return ReadParameter(rows::RowOf<&P::m_byAux>()); }
bool P::ReadBeepTime() { return ReadParameter(rows::RowOf<&P::m_dwBeepTime>()); }
bool P::ReadOnTimeLimit() { return ReadParameter(rows::RowOf<&P::m_dwOnTimeLimit>()); }
bool P::ReadMinOffTime() { return ReadParameter(rows::RowOf<&P::m_dwMinOffTime>()); }
bool P::ReadBootTime() { return ReadParameter(rows::RowOf<&P::m_dwBootTime>()); }
bool P::WriteShutdownDelay() { return WriteParameter(rows::RowOf<&P::m_dwShutdownDelay>()); }
bool P::WriteTurnOnSettle() { return WriteParameter(rows::RowOf<&P::m_wTurnOnSettle>()); }
bool P::WriteTurnOffSettle() { return WriteParameter(rows::RowOf<&P::m_wTurnOffSettle>()); }
bool P::WriteShortPress() { return WriteParameter(rows::RowOf<&P::m_wShortPress>()); }
bool P::WriteLongPress() { return WriteParameter(rows::RowOf<&P::m_wLongPress>()); }
bool P::WriteLowBattSettle() { return WriteParameter(rows::RowOf<&P::m_wLowBattSettle>()); }
bool P::WriteLowBattLevel() { return WriteParameter(rows::RowOf<&P::m_wLowBattLevel>()); }
bool P::WriteAux() { return WriteParameter(rows::RowOf<&P::m_byAux>()); }
bool P::WriteBeepTime() { return WriteParameter(rows::RowOf<&P::m_dwBeepTime>()); }
bool P::WriteOnTimeLimit() { return WriteParameter(rows::RowOf<&P::m_dwOnTimeLimit>()); }
bool P::WriteMinOffTime() { return WriteParameter(rows::RowOf<&P::m_dwMinOffTime>()); }
bool P::WriteBootTime() { return WriteParameter(rows::RowOf<&P::m_dwBootTime>()); }

namespace {
using Step = bool (CDeviceParameters::*)();

// A parameter's read and write step, with the row of the member they move.
struct ParameterSteps {
  std::size_t row;
  Step read;
  Step write;
};

template <auto Member>
constexpr ParameterSteps StepsOf(Step read, Step write) {
  return {rows::RowOf<Member>(), read, write};
}

// The transfers' steps: entry i runs row i of the command table.
constexpr auto kSteps = std::to_array<ParameterSteps>({
    StepsOf<&P::m_dwShutdownDelay>(&P::ReadShutdownDelay, &P::WriteShutdownDelay),
    StepsOf<&P::m_wTurnOnSettle>(&P::ReadTurnOnSettle, &P::WriteTurnOnSettle),
    StepsOf<&P::m_wTurnOffSettle>(&P::ReadTurnOffSettle, &P::WriteTurnOffSettle),
    StepsOf<&P::m_wShortPress>(&P::ReadShortPress, &P::WriteShortPress),
    StepsOf<&P::m_wLongPress>(&P::ReadLongPress, &P::WriteLongPress),
    StepsOf<&P::m_wLowBattSettle>(&P::ReadLowBattSettle, &P::WriteLowBattSettle),
    StepsOf<&P::m_wLowBattLevel>(&P::ReadLowBattLevel, &P::WriteLowBattLevel),
    StepsOf<&P::m_byAux>(&P::ReadAux, &P::WriteAux),
    StepsOf<&P::m_dwBeepTime>(&P::ReadBeepTime, &P::WriteBeepTime),
    StepsOf<&P::m_dwOnTimeLimit>(&P::ReadOnTimeLimit, &P::WriteOnTimeLimit),
    StepsOf<&P::m_dwMinOffTime>(&P::ReadMinOffTime, &P::WriteMinOffTime),
    StepsOf<&P::m_dwBootTime>(&P::ReadBootTime, &P::WriteBootTime),
});

consteval bool StepsFollowTable() {
  for (std::size_t i = 0; i < kSteps.size(); ++i)
    if (kSteps[i].row != i) return false;
  return true;
}
static_assert(kSteps.size() == rows::kParameters.size(),
              "every row of the command table needs its read and write step here");
static_assert(StepsFollowTable(), "the steps run the parameters in the command table's order");

constexpr auto StepsOfKind(Step ParameterSteps::*kind) {
  std::array<Step, kSteps.size()> steps{};
  for (std::size_t i = 0; i < kSteps.size(); ++i) steps[i] = kSteps[i].*kind;
  return steps;
}
constexpr auto kReads = StepsOfKind(&ParameterSteps::read);
constexpr auto kWrites = StepsOfKind(&ParameterSteps::write);

// Runs its function when the transfer returns, however it returns.
struct AtReturn {
  std::function<void()> run;
  ~AtReturn() { run(); }
};
}  // namespace

void CDeviceParameters::BeginProgress(IProgressSink* pProgress, int steps) const {
  if (!pProgress) return;
  m_pUnshownProgress = pProgress;
  m_nUnshownRange = steps;
}

bool CDeviceParameters::StopRequested() const {
  const LinkContext& link = m_pLink ? *m_pLink : kNoLink;
  return (link.cancel && link.cancel->Requested()) || (link.halt && link.halt->Requested());
}

bool CDeviceParameters::Transfer(IProgressSink* pProgress, std::span<const Step> steps) {
  const AtReturn showLastSteps{[this] { ShowSteps(); }};
  BeginProgress(pProgress, static_cast<int>(kParameterCount));
  bool ok = true;
  for (const Step step : steps) {
    if (StopRequested()) return false;
    ok = (this->*step)() & ok;  // every parameter is tried, whatever became of the others
    Stepped(pProgress);
  }
  return ok;
}

bool CDeviceParameters::ReadAll(IProgressSink* pProgress) { return Transfer(pProgress, kReads); }

bool CDeviceParameters::WriteAll(IProgressSink* pProgress) { return Transfer(pProgress, kWrites); }

bool CDeviceParameters::ReadAll(IProgressSink* pProgress, AnswerLengths& lengths) {
  const AtReturn showLastSteps{[this] { ShowSteps(); }};
  BeginProgress(pProgress, static_cast<int>(kParameterCount));
  bool ok = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (StopRequested()) return false;
    std::uint8_t length = 0;
    const bool read = ReadParameter(i, length);
    lengths[i] = read ? std::optional(length) : std::nullopt;
    ok = read && ok;
    Stepped(pProgress);
  }
  return ok;
}

bool CDeviceParameters::WriteChosen(IProgressSink* pProgress, ParameterChoice chosen) {
  const AtReturn showLastSteps{[this] { ShowSteps(); }};
  BeginProgress(pProgress, static_cast<int>(chosen.count()));
  bool ok = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (!chosen[i]) continue;
    if (StopRequested()) return false;
    ok = WriteParameter(i) && ok;
    Stepped(pProgress);
  }
  return ok;
}

}  // namespace zal
