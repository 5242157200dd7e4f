#include "UiStateAid.h"

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "kit/MsgBox.h"

// Listens for GraphMgr's projLoaded. When the loaded project has supports, it copies the project's
// support type into the settings, or shows an information box and leaves the settings as they are
// when that type is 2.
UiStateAid::UiStateAid(QObject* parent) : QObject(parent)
{
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::projLoaded, this, &UiStateAid::onProjLoaded);
}

void UiStateAid::onProjLoaded()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    if (graph->getModelSupportCnt() <= 0)
        return;
    const int type = graph->getCurrentSupportType();
    if (type == 2) {
        MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx666_TessorDuvire324));
        return;
    }
    // Any type other than 0 is stored as 1.
    Singleton<ConfigMgr>::instance()->support.type = type == 0 ? 0 : 1;
    ConfigMgr::syncSupport();
}
