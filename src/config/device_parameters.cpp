/*
 * Gives the parameter set its defaults and its bindings, and runs every exchange by building a
 * short-lived TransferSession on the set for each call: sessions, whole transfers and
 * single-parameter reads and writes all go through one. The set holds only pointers to the link
 * and port setting, and the session reaches them as a friend. The per-parameter methods find their
 * row by member at compile time, so each wrapper follows its member's row wherever the command
 * table places it.
 */
#include "config/device_parameters.h"

#include "config/parameter_rows.h"
#include "config/parameter_values.h"
#include "config/transfer_session.h"

namespace zal {

// SetValues fills only the twelve row members with their table defaults; m_nPort and
// m_byFirmwareRev keep their in-class zeros, and the pointers stay null.
CDeviceParameters::CDeviceParameters() { SetValues(*this, kDefaultValues); }

// Delegating first puts the defaults in place before the bindings are stored; only the addresses
// are kept, so `link` and `port` must outlive this set and every copy of it.
CDeviceParameters::CDeviceParameters(const LinkContext& link, const CPortSetting& port)
    : CDeviceParameters() {
  m_pLink = &link;
  m_pPortSetting = &port;
}

// A new session per call: Begin and End share nothing but what they leave in the set itself.
bool CDeviceParameters::Session(bool bBegin) {
  TransferSession session(*this);
  return bBegin ? session.Begin() : session.End();
}

// Only the result's ok flag survives; whatever else the transfer reports is dropped here.
bool CDeviceParameters::ReadAll(IProgressSink* pProgress) {
  return TransferSession(*this, {.progress = pProgress}).Read().ok;
}

bool CDeviceParameters::WriteAll(IProgressSink* pProgress) {
  return TransferSession(*this, {.progress = pProgress}).Write().ok;
}

namespace {
// RowOf is consteval, so the row index is fixed when compiling and a member with no row in kRows
// stops the build instead of failing at run time.
template <auto Member>
bool ReadRowOf(CDeviceParameters& p) {
  return TransferSession(p).ReadParameter(rows::RowOf<Member>());
}
template <auto Member>
bool WriteRowOf(CDeviceParameters& p) {
  return TransferSession(p).WriteParameter(rows::RowOf<Member>());
}
}  // namespace

using P = CDeviceParameters;

// The per-parameter operations, each on the row of its member.
bool P::ReadShutdownDelay() { return ReadRowOf<&P::m_dwShutdownDelay>(*this); }
bool P::ReadTurnOnSettle() { return ReadRowOf<&P::m_wTurnOnSettle>(*this); }
bool P::ReadTurnOffSettle() { return ReadRowOf<&P::m_wTurnOffSettle>(*this); }
bool P::ReadShortPress() { return ReadRowOf<&P::m_wShortPress>(*this); }
bool P::ReadLongPress() { return ReadRowOf<&P::m_wLongPress>(*this); }
bool P::ReadLowBattSettle() { return ReadRowOf<&P::m_wLowBattSettle>(*this); }
bool P::ReadLowBattLevel() { return ReadRowOf<&P::m_wLowBattLevel>(*this); }
bool P::ReadAux() { return ReadRowOf<&P::m_byAux>(*this); }
bool P::ReadBeepTime() { return ReadRowOf<&P::m_dwBeepTime>(*this); }
bool P::ReadOnTimeLimit() { return ReadRowOf<&P::m_dwOnTimeLimit>(*this); }
bool P::ReadMinOffTime() { return ReadRowOf<&P::m_dwMinOffTime>(*this); }
bool P::ReadBootTime() { return ReadRowOf<&P::m_dwBootTime>(*this); }
bool P::WriteShutdownDelay() { return WriteRowOf<&P::m_dwShutdownDelay>(*this); }
bool P::WriteTurnOnSettle() { return WriteRowOf<&P::m_wTurnOnSettle>(*this); }
bool P::WriteTurnOffSettle() { return WriteRowOf<&P::m_wTurnOffSettle>(*this); }
bool P::WriteShortPress() { return WriteRowOf<&P::m_wShortPress>(*this); }
bool P::WriteLongPress() { return WriteRowOf<&P::m_wLongPress>(*this); }
bool P::WriteLowBattSettle() { return WriteRowOf<&P::m_wLowBattSettle>(*this); }
bool P::WriteLowBattLevel() { return WriteRowOf<&P::m_wLowBattLevel>(*this); }
bool P::WriteAux() { return WriteRowOf<&P::m_byAux>(*this); }
bool P::WriteBeepTime() { return WriteRowOf<&P::m_dwBeepTime>(*this); }
bool P::WriteOnTimeLimit() { return WriteRowOf<&P::m_dwOnTimeLimit>(*this); }
bool P::WriteMinOffTime() { return WriteRowOf<&P::m_dwMinOffTime>(*this); }
bool P::WriteBootTime() { return WriteRowOf<&P::m_dwBootTime>(*this); }

}  // namespace zal
