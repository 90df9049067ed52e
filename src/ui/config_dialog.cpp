#include "ui/config_dialog.h"

#include <QApplication>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

#include "ui/about_box.h"
#include "ui/accessible_names.h"
#include "ui/busy_input.h"
#include "ui/com_setup_dialog.h"
#include "ui/ddx.h"
#include "ui/display_units.h"
#include "ui/open_failure_message.h"
#include "ui/transfer_dialog.h"
#include "ui_config_dialog.h"

namespace zal {
namespace {

// The range of entries the shut-down delay is validated to.
constexpr std::uint32_t kMinDelaySec = 10;
constexpr std::uint32_t kMaxDelaySec = 6000;
// The largest entries that the device's members can hold once converted: 16-bit
// milliseconds, 32-bit milliseconds counted in seconds or minutes, 16-bit tenths of a volt.
constexpr std::uint32_t kMax16BitMs = 65535;
constexpr std::uint32_t kMax16BitSec = 65535 / 1000;
constexpr std::uint32_t kMax32BitSec = 4294967295u / 1000;
constexpr std::uint32_t kMax32BitMin = 4294967295u / 60000;
constexpr double kMaxVolts = 6553.5;

}  // namespace

QIcon LoadAppIcon() {
  // The program sets it as the application's icon at start; loading it once is enough.
  if (const QIcon appIcon = QApplication::windowIcon(); !appIcon.isNull()) return appIcon;
  // Read as what they are, PNG, which Qt reads itself: QIcon::addFile would first load every
  // image-format plugin installed to find a reader, milliseconds on the way to the first frame.
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QImageReader reader(QStringLiteral(":/icons/zalconfig-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

CConfigDialog::CConfigDialog(CoreServices& services, QWidget* pParent)
    : CDialog(IDD, pParent),
      m_params(services.link, services.portSetting),
      m_hIcon(LoadAppIcon()),
      m_services(services),
      m_ui(std::make_unique<Ui::ConfigDialog>()) {
  OnCommandId(IDC_WRITE, [this] { OnWrite(); });
  OnCommandId(IDC_READ, [this] { OnRead(); });
  OnCommandId(IDC_COM_SETUP, [this] { OnComSetup(); });
}

CConfigDialog::~CConfigDialog() = default;

void CConfigDialog::LoadTemplate() { m_ui->setupUi(this); }

void CConfigDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FIRMWARE_REV, m_nFirmwareRev);
  DDX_Text(pDX, IDC_SHUTDOWN_DELAY, m_dwShutdownDelaySec);
  DDV_MinMaxDWord(pDX, m_dwShutdownDelaySec, kMinDelaySec, kMaxDelaySec);
  // Each entry is checked right after it is read against what its device member holds,
  // so that nothing is cut to fit on the way to the device.
  DDX_Text(pDX, IDC_TURN_ON_SETTLE, m_dwTurnOnSettleMs);
  DDV_MinMaxDWord(pDX, m_dwTurnOnSettleMs, 0, kMax16BitMs);
  DDX_Text(pDX, IDC_TURN_OFF_SETTLE, m_dwTurnOffSettleMs);
  DDV_MinMaxDWord(pDX, m_dwTurnOffSettleMs, 0, kMax16BitMs);
  DDX_Text(pDX, IDC_SHORT_PRESS, m_dwShortPressMs);
  DDV_MinMaxDWord(pDX, m_dwShortPressMs, 0, kMax16BitMs);
  DDX_Text(pDX, IDC_LONG_PRESS, m_dwLongPressMs);
  DDV_MinMaxDWord(pDX, m_dwLongPressMs, 0, kMax16BitMs);
  DDX_Text(pDX, IDC_LOW_BATT_SETTLE, m_dwLowBattSettleSec);
  DDV_MinMaxDWord(pDX, m_dwLowBattSettleSec, 0, kMax16BitSec);
  DDX_Text(pDX, IDC_BEEP_TIME, m_dwBeepTimeSec);
  DDV_MinMaxDWord(pDX, m_dwBeepTimeSec, 0, kMax32BitSec);
  DDX_Text(pDX, IDC_ON_TIME_LIMIT, m_dwOnTimeLimitMin);
  DDV_MinMaxDWord(pDX, m_dwOnTimeLimitMin, 0, kMax32BitMin);
  DDX_Text(pDX, IDC_MIN_OFF_TIME, m_dwMinOffTimeSec);
  DDV_MinMaxDWord(pDX, m_dwMinOffTimeSec, 0, kMax32BitSec);
  DDX_Text(pDX, IDC_BOOT_TIME, m_dwBootTimeSec);
  DDV_MinMaxDWord(pDX, m_dwBootTimeSec, 0, kMax32BitSec);
  // The threshold comes last, after the boot time.
  DDX_Text(pDX, IDC_LOW_BATT_LEVEL, m_dLowBattVolts);
  DDV_MinMaxDouble(pDX, m_dLowBattVolts, 0.0, kMaxVolts);
}

void CConfigDialog::ParametersToFields() {
  using namespace units;
  m_nFirmwareRev = m_params.m_byFirmwareRev;
  m_dwShutdownDelaySec = MsToSeconds(m_params.m_dwShutdownDelay);
  m_dwTurnOnSettleMs = m_params.m_wTurnOnSettle;
  m_dwTurnOffSettleMs = m_params.m_wTurnOffSettle;
  m_dwShortPressMs = m_params.m_wShortPress;
  m_dwLongPressMs = m_params.m_wLongPress;
  m_dwLowBattSettleSec = MsToSeconds(m_params.m_wLowBattSettle);
  m_dLowBattVolts = TenthsToVolts(m_params.m_wLowBattLevel);
  m_dwBeepTimeSec = MsToSeconds(m_params.m_dwBeepTime);
  m_dwOnTimeLimitMin = MsToMinutes(m_params.m_dwOnTimeLimit);
  m_dwMinOffTimeSec = MsToSeconds(m_params.m_dwMinOffTime);
  m_dwBootTimeSec = MsToSeconds(m_params.m_dwBootTime);
}

void CConfigDialog::FieldsToParameters() {
  using namespace units;
  // The data exchange has checked every value against its member's width.
  m_params.m_dwShutdownDelay = SecondsToMs(m_dwShutdownDelaySec);
  m_params.m_wTurnOnSettle = static_cast<std::uint16_t>(m_dwTurnOnSettleMs);
  m_params.m_wTurnOffSettle = static_cast<std::uint16_t>(m_dwTurnOffSettleMs);
  m_params.m_wShortPress = static_cast<std::uint16_t>(m_dwShortPressMs);
  m_params.m_wLongPress = static_cast<std::uint16_t>(m_dwLongPressMs);
  m_params.m_wLowBattSettle = static_cast<std::uint16_t>(SecondsToMs(m_dwLowBattSettleSec));
  m_params.m_wLowBattLevel = VoltsToTenths(m_dLowBattVolts);
  m_params.m_dwBeepTime = SecondsToMs(m_dwBeepTimeSec);
  m_params.m_dwOnTimeLimit = MinutesToMs(m_dwOnTimeLimitMin);
  m_params.m_dwMinOffTime = SecondsToMs(m_dwMinOffTimeSec);
  m_params.m_dwBootTime = SecondsToMs(m_dwBootTimeSec);
}

bool CConfigDialog::OnInitDialog() {
  ParametersToFields();
  CDialog::OnInitDialog();

  // What a screen reader says of each field after its label: the unit beside it, in
  // words, and the range that the data exchange accepts there.
  DescribeField(this, IDC_SHUTDOWN_DELAY, kMinDelaySec, kMaxDelaySec);
  for (int id : {IDC_TURN_ON_SETTLE, IDC_TURN_OFF_SETTLE, IDC_SHORT_PRESS, IDC_LONG_PRESS})
    DescribeField(this, id, 0, kMax16BitMs);
  DescribeField(this, IDC_LOW_BATT_SETTLE, 0, kMax16BitSec);
  DescribeField(this, IDC_LOW_BATT_LEVEL, 0, kMaxVolts);
  for (int id : {IDC_BEEP_TIME, IDC_MIN_OFF_TIME, IDC_BOOT_TIME}) DescribeField(this, id, 0, kMax32BitSec);
  DescribeField(this, IDC_ON_TIME_LIMIT, 0, kMax32BitMin);

  // Window managers keep a window's system menu to themselves, so the About entry goes
  // into the dialog's own menu of window commands.
  if (QMenu* pSysMenu = GetSystemMenu()) {
    const QString strAboutMenu = LoadResString(IDS_ABOUTBOX);
    if (!strAboutMenu.isEmpty()) {
      pSysMenu->addSeparator();
      pSysMenu->addAction(strAboutMenu)->setData(IDM_ABOUTBOX);
    }
  }

  setWindowIcon(m_hIcon);
  return true;
}

void CConfigDialog::OnSysCommand(unsigned nID, long lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutBox dlgAbout;
    dlgAbout.DoModal();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

// Exit: validates every field, then closes; a refused entry keeps the dialog open.
void CConfigDialog::OnOK() { CDialog::OnOK(); }

void CConfigDialog::RunTransfer(TransferKind kind, const std::function<void(CTransferDialog&)>& transfer) {
  const CBusyInput busy(this);
  // The link m_params was bound to when the dialog was made.
  OpenFailureCollector openFailures(m_services.link);
  {
    CTransferDialog dlg(this);
    dlg.Create(CTransferDialog::IDD);
    dlg.CenterWindow();
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    transfer(dlg);
  }  // the progress window goes, however the transfer ended
  // Exchanges that could not open or set up their port said nothing: the transfer says it once.
  ReportPortFailures(kind, openFailures, m_services);
}

void CConfigDialog::OnWrite() {
  RunTransfer(TransferKind::Write, [this](CTransferDialog& dlg) {
    // A refused entry is reported while the progress window is on screen.
    if (!UpdateData(true)) return;
    FieldsToParameters();
    m_params.Session(true);
    const bool ok = m_params.WriteAll(&dlg.m_progress);
    m_params.Session(false);
    // After a failed write the fields keep the text as typed.
    if (ok) UpdateData(false);
  });
}

void CConfigDialog::OnRead() {
  RunTransfer(TransferKind::Read, [this](CTransferDialog& dlg) {
    m_params.Session(true);
    const bool ok = m_params.ReadAll(&dlg.m_progress);
    m_params.Session(false);
    // After a failed read no field changes, although some members may hold device values.
    if (ok) {
      ParametersToFields();
      UpdateData(false);
    }
  });
}

void CConfigDialog::OnComSetup() {
  CComSetupDialog dlg(m_services);
  dlg.DoModal();
}

}  // namespace zal
