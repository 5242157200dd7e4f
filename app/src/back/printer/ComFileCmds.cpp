/*
 * Each file command's exec calls one transport operation and keeps its code and data in its own
 * result object.
 */
#include "back/printer/ComFileCmds.h"

#include <vector>

#include "com/Com.h"

ComRet* ComGetFileList::exec(com::Com* com)
{
    std::vector<std::string> names;
    m_ret.code = com->get_file_list(names, defTimeout);
    // Converts whatever the call left in names, also when it failed; each name is read as UTF-8
    // with its exact length.
    m_ret.files->reserve(names.size());
    for (const std::string& name : names)
        m_ret.files->push_back(QString::fromUtf8(name.data(), int(name.size())));
    return &m_ret;
}

ComRet* ComGetFileInfo::exec(com::Com* com)
{
    // The preview bytes are written straight into the result's shared vector.
    m_ret.code = com->get_file_info(m_name, *m_ret.data, defTimeout);
    return &m_ret;
}

ComRet* ComStartRemotePrint::exec(com::Com* com)
{
    m_ret.code = com->start_remote_print(m_path.toUtf8().toStdString(), defTimeout);
    return &m_ret;
}
