/*
 * Builds the About box from its shared template.
 */
#include "dialogs/about_box.h"

#include "dialogs/templates.h"

namespace zal {

CAboutBox::CAboutBox() : CDialog(AboutBoxTemplate()) {}

}  // namespace zal
