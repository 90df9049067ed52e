/*
 * Reads the item texts of a list view that belongs to another process. FindListView returns the
 * first descendant whose class is WC_LISTVIEWW. ListViewItems opens one RemoteBuffer in the list's
 * process, and for each item writes an LVITEMW at its start, sends LVM_GETITEMTEXTW with the
 * remote address and reads the characters back.
 */
#include "list_view_items.h"

#include <commctrl.h>

#include "windows_found.h"
#include "platform/system/text_win32.h"

namespace ui_driver {
namespace {

// A buffer in another process, for the messages whose arguments point to memory: the
// system carries no list-view message's data across processes.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, SIZE_T size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Only the rights to allocate, read and write memory are asked for; should OpenProcess fail,
    // m_address stays null and the throw below reports its error.
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_process)
      m_address =
          VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!m_address)
      throw DriverError{"no memory in the list's process: " + zal::Win32ErrorText(GetLastError())};
  }
  ~RemoteBuffer() {
    // MEM_RELEASE takes size 0 and frees the whole block committed in the constructor.
    if (m_address) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    if (m_process) CloseHandle(m_process);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  // The address is valid only in the other process: it is handed to messages and to Write and
  // Read, never dereferenced here.
  void* at(SIZE_T offset) const { return static_cast<char*>(m_address) + offset; }
  void Write(SIZE_T offset, const void* data, SIZE_T size) const {
    if (!WriteProcessMemory(m_process, at(offset), data, size, nullptr))
      throw DriverError{"cannot write to the list's process: " +
                        zal::Win32ErrorText(GetLastError())};
  }
  void Read(SIZE_T offset, void* data, SIZE_T size) const {
    if (!ReadProcessMemory(m_process, at(offset), data, size, nullptr))
      throw DriverError{"cannot read the list's process: " + zal::Win32ErrorText(GetLastError())};
  }

 private:
  HANDLE m_process = nullptr;
  void* m_address = nullptr;
};

}  // namespace

HWND FindListView(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM result) -> BOOL {
        if (ClassOf(child) != WC_LISTVIEWW) return TRUE;
        *reinterpret_cast<HWND*>(result) = child;
        // FALSE ends the enumeration, so the first list view found is kept.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<std::wstring> ListViewItems(HWND list) {
  constexpr int kTextChars = 1024;
  // The LVITEMW sits at offset 0 and the text area follows it, so pszText already points into the
  // other process where the list writes.
  const SIZE_T textOffset = sizeof(LVITEMW);
  const RemoteBuffer buffer(list, textOffset + kTextChars * sizeof(wchar_t));
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iSubItem = 0;
    item.pszText = static_cast<LPWSTR>(buffer.at(textOffset));
    item.cchTextMax = kTextChars;
    buffer.Write(0, &item, sizeof item);
    // The result is the count of characters copied without the terminator; with 1024 in
    // cchTextMax, at most 1023 come back.
    const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                                        reinterpret_cast<LPARAM>(buffer.at(0)));
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length), L'\0');
    if (length > 0) buffer.Read(textOffset, text.data(), text.size() * sizeof(wchar_t));
    items.push_back(text);
  }
  return items;
}

}  // namespace ui_driver
