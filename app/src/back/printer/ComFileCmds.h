#ifndef APP_COMFILECMDS_H
#define APP_COMFILECMDS_H

#include <QString>

#include <string>

#include "back/printer/ComCmd.h"

// The commands of the printer's stored files. The connection reports every
// list and preview result (getFileListDone, getFileInfoDone), successful or
// not; the start of a stored file is not reported.

// The names of the printer's stored files, in the printer's order (USB and
// serial printers answer an empty list).
class ComGetFileList : public ComCmd {
public:
    ComRet* exec(com::Com* com) override;
    ComFileList m_ret;
};

// The preview image of one stored file, by its name on the printer (UTF-8).
class ComGetFileInfo : public ComCmd {
public:
    explicit ComGetFileInfo(const std::string& name) : m_name(name) {}
    ComRet* exec(com::Com* com) override;
    std::string m_name;
    ComFileInfo m_ret;
};

// Starts printing a stored file, given by its printer path.
class ComStartRemotePrint : public ComCmd {
public:
    explicit ComStartRemotePrint(const QString& path) : m_path(path) {}
    ComRet* exec(com::Com* com) override;
    QString m_path;
    ComRet m_ret;
};

#endif
