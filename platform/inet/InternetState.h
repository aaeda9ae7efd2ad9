#pragma once

namespace platform {

// Whether the machine is online as far as a game asks before a request.
// There is no dependable way to know short of asking the server, so this
// answers "connected" and a refused request is the failure; tests turn it
// off to stand for a machine without a network.
bool internetConnected();
void setInternetConnected(bool connected);

} // namespace platform
