#include "platform/serial/device_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace zal {
namespace {

constexpr uint32_t kNodeEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

DeviceWatch::DeviceWatch(const SystemRoots& roots) : m_dev(roots.dev) {
  m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return;
  m_devWatch = ::inotify_add_watch(m_fd, m_dev.c_str(), kNodeEvents | IN_ONLYDIR);
  WatchSerialFolders();
}

DeviceWatch::~DeviceWatch() {
  if (m_fd >= 0) ::close(m_fd);
}

// Adding a watch twice gives the same one back, so this runs after every change of /dev.
void DeviceWatch::WatchSerialFolders() {
  m_serialWatch = ::inotify_add_watch(m_fd, (m_dev + "/serial").c_str(), kNodeEvents | IN_ONLYDIR);
  m_byIdWatch =
      ::inotify_add_watch(m_fd, (m_dev + "/serial/by-id").c_str(), kNodeEvents | IN_ONLYDIR);
}

bool DeviceWatch::TakeChanges() {
  if (m_fd < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (const char* p = buffer; p < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
      if (e->mask & IN_Q_OVERFLOW) changed = true;
      // In /dev only terminals and the serial folder count; in the folder everything.
      if (e->wd == m_devWatch ? name.starts_with("tty") || name == "serial"
                              : e->wd == m_serialWatch || e->wd == m_byIdWatch)
        changed = true;
      p += sizeof(inotify_event) + e->len;
    }
  }
  if (changed) WatchSerialFolders();
  return changed;
}

}  // namespace zal
