// The data-exchange and validation functions that a dialog's DoDataExchange calls, one
// per kind of control, with the framework's prompts on a refused entry.
#pragma once

#include <cstdint>

#include "framework/data_exchange.h"

namespace zal {

class CProgressCtrl;

// Data exchange between a text field and a member: shown as "%d", "%lu" or "%.15g";
// read by the rules of framework/ddx_rules.h, with the framework's prompt on a refused entry.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::uint32_t& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
/// Range checks, run only when reading from the screen, right after the field's DDX_Text.
void DDV_MinMaxDWord(CDataExchange* pDX, std::uint32_t value, std::uint32_t minVal,
                     std::uint32_t maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
/// The index of a combo box's selected item; -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// Binds a progress control to its bar, on the first exchange only.
void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl);

}  // namespace zal
