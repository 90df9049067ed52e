// One port for a whole session, for a front end whose exchanges would otherwise each open
// and close their own: the session's first exchange opens and locks the port, the others
// find it open (stale input discarded, the settings applied again by each exchange, as on a
// fresh port), and the port is closed after the session's last exchange. Between two
// exchanges of a session no other program can open the port and put its frames between ours.
#pragma once

#include "link/transact.h"

namespace zal {

/// Wraps the port factory that `link` has now: inside a session (between the parameter set's
/// begin and end, told through LinkContext::sessionScope) every exchange gets the one held
/// port; outside one, every exchange gets a port of its own from that factory, as before.
/// The port of an unfinished session is closed when the link's functions are destroyed.
void HoldPortForSessions(LinkContext& link);

}  // namespace zal
