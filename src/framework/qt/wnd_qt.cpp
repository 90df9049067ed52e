// Windows, controls, menus and icons on Qt: a window's handle is its widget.
#include <map>

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include "framework/afx_ids.h"
#include "framework/qt/qt_handles.h"
#include "framework/wnd.h"

namespace zal {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null both when the window has no widget and when its widget is no QComboBox, so each combo
// method below then does nothing or gives its empty answer: -1, 0 or an empty string.
QComboBox* Combo(const CWnd* w) { return qobject_cast<QComboBox*>(QtWidget(w)); }

// Registered icon resources by id, a function-local static made on first use; registering an id
// that is already present replaces its entry.
std::map<int, IconResource>& IconResources() {
  static std::map<int, IconResource> icons;
  return icons;
}

// Icons already built by AfxLoadIcon, by id, kept for the rest of the process: since this cache is
// looked in first, a later AfxAddIconResource for a loaded id does not change what AfxLoadIcon
// returns.
std::map<int, CIcon>& LoadedIcons() {
  static std::map<int, CIcon> icons;
  return icons;
}

}  // namespace

// The text is picked by widget kind, and the first match wins: a line edit's contents, a combo
// box's current text, a top-level window's title, else the widget's "text" property, which gives
// an empty string for a widget that has none.
std::string CWnd::GetWindowText() const {
  const QWidget* w = QtWidget(this);
  if (!w) return {};
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().toStdString();
  if (const auto* combo = qobject_cast<const QComboBox*>(w))
    return combo->currentText().toStdString();
  if (w->isWindow()) return w->windowTitle().toStdString();
  return w->property("text").toString().toStdString();
}

// A line edit takes the text as its contents, a top-level window as its title, and any other
// widget through its "text" property, as a label or a button holds its text.
void CWnd::SetWindowText(const std::string& text) {
  QWidget* w = QtWidget(this);
  if (!w) return;
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    edit->setText(Q(text));
  else if (w->isWindow())
    w->setWindowTitle(Q(text));
  else
    w->setProperty("text", Q(text));
}

void CWnd::EnableWindow(bool bEnable) {
  if (QWidget* w = QtWidget(this)) w->setEnabled(bEnable);
}

bool CWnd::IsWindowEnabled() const {
  const QWidget* w = QtWidget(this);
  return w && w->isEnabled();
}

bool CWnd::IsWindowVisible() const {
  const QWidget* w = QtWidget(this);
  return w && w->isVisible();
}

void CWnd::SetAccessibleName(const std::string& text) {
  if (QWidget* w = QtWidget(this)) w->setAccessibleName(Q(text));
}

void CWnd::SetAccessibleDescription(const std::string& text) {
  if (QWidget* w = QtWidget(this)) w->setAccessibleDescription(Q(text));
}

// Deleting the widget also deletes its child widgets through Qt's object tree; deleting null does
// nothing, so a window that was never made only has its handle cleared.
void CWnd::DestroyWindow() {
  delete QtWidget(this);
  m_hWnd = nullptr;
}

// Equal ends only place the cursor. Otherwise setSelection takes a start and a length, so (2, 5)
// selects the three characters from position 2 on.
void CEdit::SetSel(int nStart, int nEnd) {
  auto* edit = qobject_cast<QLineEdit*>(QtWidget(this));
  if (!edit) return;
  if (nStart == nEnd)
    edit->setCursorPosition(nStart);
  else
    edit->setSelection(nStart, nEnd - nStart);
}

// Empty data is stored as an invalid QVariant, which GetItemDataString reads back as an empty
// string. The new item is the last one, so its index is the count minus one; -1 means the window
// is no combo box.
int CComboBox::AddString(const std::string& text, const std::string& data, const std::string& tip) {
  QComboBox* combo = Combo(this);
  if (!combo) return -1;
  combo->addItem(Q(text), data.empty() ? QVariant() : QVariant(Q(data)));
  const int index = combo->count() - 1;
  if (!tip.empty()) combo->setItemData(index, Q(tip), Qt::ToolTipRole);
  return index;
}

void CComboBox::ResetContent() {
  if (QComboBox* combo = Combo(this)) combo->clear();
}

int CComboBox::GetCount() const {
  const QComboBox* combo = Combo(this);
  return combo ? combo->count() : 0;
}

int CComboBox::GetCurSel() const {
  const QComboBox* combo = Combo(this);
  return combo ? combo->currentIndex() : -1;
}

// An index out of range, such as 5 in a box of three items, becomes -1, which leaves no item
// current.
void CComboBox::SetCurSel(int nSelect) {
  if (QComboBox* combo = Combo(this))
    combo->setCurrentIndex(nSelect >= 0 && nSelect < combo->count() ? nSelect : -1);
}

std::string CComboBox::GetItemDataString(int nIndex) const {
  const QComboBox* combo = Combo(this);
  return combo ? combo->itemData(nIndex).toString().toStdString() : std::string();
}

// A separator ignores the text and the id; any other item keeps its command id as its action's
// data.
void CMenu::AppendMenu(unsigned nFlags, unsigned nIDNewItem, const std::string& text) {
  auto* menu = static_cast<QMenu*>(m_hMenu);
  if (!menu) return;
  if (nFlags & MF_SEPARATOR)
    menu->addSeparator();
  else
    menu->addAction(Q(text))->setData(nIDNewItem);
}

void AfxAddIconResource(const IconResource& icon) { IconResources()[icon.id] = icon; }

// The cache comes first, so each id is built at most once. An id that was never registered gives
// an empty CIcon.
CIcon AfxLoadIcon(int nIDResource) {
  if (const auto it = LoadedIcons().find(nIDResource); it != LoadedIcons().end()) return it->second;
  const auto resource = IconResources().find(nIDResource);
  if (resource == IconResources().end()) return {};
  // Read as what they are, PNG, which Qt reads itself: QIcon::addFile would first load every
  // image-format plugin installed to find a reader, milliseconds on the way to the first frame.
  auto icon = std::make_shared<QIcon>();
  // Each image of the resource is added as one pixmap, one of the icon's sizes.
  for (const std::string& image : resource->second.images) {
    QImageReader reader(Q(image), "png");
    reader.setAutoDetectImageFormat(false);
    icon->addPixmap(QPixmap::fromImage(reader.read()));
  }
  // Null when no image could be read. Nothing is cached then, so a later call reads the files
  // again.
  if (icon->isNull()) return {};
  // Loaded once: every window of the program shows the same.
  return LoadedIcons()[nIDResource] = CIcon(std::shared_ptr<void>(icon, icon.get()));
}

}  // namespace zal
