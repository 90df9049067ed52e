/*
 * Lets the user choose the port index and assign a found serial device to each port name. The
 * dialog works on copies of the port index and the assignments taken from CoreServices and writes
 * both back only in OnOK. Assign and Default change the copy and then refresh the line that shows
 * the selected port's device, whether it is the default and whether it is present.
 */
#include "ui/com_setup_dialog.h"

#include "config/port_setting.h"
#include "config/ports_section.h"
#include "platform/serial/port_names.h"
#include "platform/profile/profile.h"
#include "ui/ddx.h"
#include "ui_com_setup_dialog.h"

namespace zal {

CComSetupDialog::CComSetupDialog(CoreServices& services, QWidget* pParent)
    : CDialog(IDD, pParent), m_services(services), m_ui(std::make_unique<Ui::ComSetupDialog>()) {}

CComSetupDialog::~CComSetupDialog() = default;

void CComSetupDialog::LoadTemplate() {
  m_ui->setupUi(this);
  connect(m_ui->IDC_1015, &QComboBox::currentIndexChanged, this, [this] { ShowSelectedDevice(); });
  connect(m_ui->IDC_ASSIGN, &QPushButton::clicked, this, [this] { OnAssign(); });
  connect(m_ui->IDC_DEFAULT, &QPushButton::clicked, this, [this] { OnDefault(); });
}

void CComSetupDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_COM_PORT, m_nPort);
}

bool CComSetupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nPort = m_services.portSetting.m_nPort;
  // An index outside the list shows as COM2; the application's index stays as it is.
  if (m_nPort < 0 || m_nPort > 3) m_nPort = 1;

  m_assignments = m_services.portAssignments;
  // Scanned once when the dialog opens; the list and the presence shown do not follow later
  // plugging.
  m_found = FindSerialDevices(m_services.systemRoots);
  // Without a profile path m_profile stays null and Resolve is given null.
  if (!m_services.profilePath.empty()) m_profile = std::make_unique<ProfileFile>(m_services.profilePath);
  QComboBox* found = m_ui->IDC_FOUND_DEVICES;
  for (const SerialDevice& d : m_found) {
    // Assigned by the stable name where there is one: it follows the adapter to another socket.
    found->addItem(QString::fromStdString(d.Description()), QString::fromStdString(d.StablePath()));
    found->setItemData(found->count() - 1, QString::fromStdString(d.StablePath()), Qt::ToolTipRole);
  }
  // The placeholder item has no data, so OnAssign would ignore it; the button is disabled as well.
  if (m_found.empty()) {
    found->addItem(tr("No serial devices found: is the adapter plugged in?"));
    found->setEnabled(false);
    m_ui->IDC_ASSIGN->setEnabled(false);
  }
  UpdateData(false);
  ShowSelectedDevice();
  return true;
}

void CComSetupDialog::ShowSelectedDevice() {
  const int index = m_ui->IDC_1015->currentIndex();
  // -1 when the list is empty: the device line is cleared.
  if (index < 0) {
    m_ui->IDC_PORT_DEVICE->clear();
    return;
  }
  const std::string name = PortName(index);
  const std::optional<std::string> device = m_assignments.Resolve(name, m_profile.get());
  // Resolved without assignments or profile: the point of comparison for "(the default)" and for
  // enabling Default.
  const std::optional<std::string> standard = ResolvePortDevice(name, nullptr);
  QString text;
  if (!device) {
    text = tr("no device");
  } else {
    text = QString::fromStdString(*device);
    // optional comparison: equal when both are empty or both hold the same path.
    if (device == standard) text += tr(" (the default)");
    text += DevicePresent(m_found, *device) ? tr(", present") : tr(", not present");
  }
  m_ui->IDC_PORT_DEVICE->setText(text);
  // Shows the start of a long device path.
  m_ui->IDC_PORT_DEVICE->setCursorPosition(0);
  m_ui->IDC_DEFAULT->setEnabled(device != standard);
}

void CComSetupDialog::OnAssign() {
  const int index = m_ui->IDC_1015->currentIndex();
  const QVariant device = m_ui->IDC_FOUND_DEVICES->currentData();
  if (index < 0 || !device.isValid()) return;
  // The item's data is the stable path, not the description shown in the list.
  m_assignments.Assign(PortName(index), device.toString().toStdString());
  ShowSelectedDevice();
}

void CComSetupDialog::OnDefault() {
  const int index = m_ui->IDC_1015->currentIndex();
  if (index < 0) return;
  // An empty device is what Assign gets here for the default; the refresh then shows what Resolve
  // makes of it.
  m_assignments.Assign(PortName(index), std::string());
  ShowSelectedDevice();
}

void CComSetupDialog::OnOK() {
  // Reads the port list into m_nPort first; only here are the dialog's copies written back to the
  // services.
  UpdateData(true);
  m_services.portSetting.m_nPort = m_nPort;
  m_services.portAssignments = m_assignments;
  CDialog::OnOK();
}

}  // namespace zal
