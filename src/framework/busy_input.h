// The input filter of a dialog that is busy inside one of its handlers: the backend's
// (framework/backend.h).
#pragma once

#include <memory>

namespace zal {

class CDialog;

/// Keeps a dialog from acting on input while it is busy inside one of its handlers:
/// keyboard and mouse input to it and to its modeless windows is dropped, and so is what
/// the user typed or clicked meanwhile, which is discarded before the dialog takes input
/// again. Modal boxes shown meanwhile take input as usual.
class CBusyInput {
 public:
  explicit CBusyInput(CDialog& dialog);
  ~CBusyInput();
  CBusyInput(const CBusyInput&) = delete;
  CBusyInput& operator=(const CBusyInput&) = delete;

  class Filter;  // the backend's

 private:
  std::unique_ptr<Filter> m_filter;
};

}  // namespace zal
