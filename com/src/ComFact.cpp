/*
 * Builds a ComWifi from the address, port and log settings and returns it as a Com pointer
 * obtained from new, which the caller then owns and must delete.
 */
#include "com/ComFact.h"

#include "com/ComWifi.h"

namespace com {

Com* ComFact::create_com(const std::string& address, unsigned short port,
                         std::string log_folder, bool log)
{
    return new ComWifi(address, port, std::move(log_folder), log);
}

} // namespace com
