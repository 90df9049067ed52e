/*
 * Keeps the one main-window pointer; null until AfxSetMainWnd sets it.
 */
#include "framework/window_registry.h"

namespace zal {
namespace {
CWnd* g_mainWnd = nullptr;
}

CWnd* AfxGetMainWnd() { return g_mainWnd; }
void AfxSetMainWnd(CWnd* pWnd) { g_mainWnd = pWnd; }

}  // namespace zal
