#pragma once
#include <string>

namespace engine {

// Whether an address may be handed to the desktop's opener: http or https only, with a host,
// no spaces or control characters, and nothing that an opener could read as an option.
bool IsOpenableAddress(const std::string& address, std::string* reason = nullptr);

// Opens the address with xdg-open, started directly from an argument vector (never a shell),
// without waiting for it. False, with a message on the log, if the address is refused or the
// opener cannot be started.
bool OpenAddressWithDesktop(const std::string& address);

}  // namespace engine
