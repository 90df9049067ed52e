/*
 * Holds the program's single identity in a function-local static; setting replaces it whole.
 */
#include "framework/app_identity.h"

namespace zal {
namespace {
AppIdentity& Identity() {
  static AppIdentity identity;
  return identity;
}
}  // namespace

const AppIdentity& AfxGetAppIdentity() { return Identity(); }
void AfxSetAppIdentity(AppIdentity identity) { Identity() = std::move(identity); }

}  // namespace zal
