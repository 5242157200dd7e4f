// TCP uploads, the stored-file list and thumbnails.
#include "com/ComWifi.h"

namespace com {

// Bodies being written: they refuse until then.
int ComWifi::com_send_file(const std::string&, const std::string&, progress_fn, void*, int,
                           const std::string&, int)
{
    return COM_UNKNOWN_ERROR;
}
int ComWifi::get_file_list(std::vector<std::string>&, int) { return COM_UNKNOWN_ERROR; }
int ComWifi::get_file_info(const std::string&, std::vector<unsigned char>&, int)
{
    return COM_UNKNOWN_ERROR;
}

} // namespace com
