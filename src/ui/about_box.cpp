/*
 * Builds the About box from its generated form when the dialog loads its template.
 */
#include "ui/about_box.h"

#include "ui_about_box.h"

namespace zal {

CAboutBox::CAboutBox() : CDialog(IDD), m_ui(std::make_unique<Ui::AboutBox>()) {}

CAboutBox::~CAboutBox() = default;

void CAboutBox::LoadTemplate() { m_ui->setupUi(this); }

}  // namespace zal
