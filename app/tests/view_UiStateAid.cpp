// A loaded project's supports and the default support type.
#include <QSettings>

#include "SupportFixture.h"
#include "WindowTestKit.h"

namespace {

// Loading a project with supports makes their type the default one, stored at
// once; pillar supports (which cannot be edited here) bring a notice instead;
// a project without supports changes nothing.
TEST_F(WindowTest, LoadedProjectsSupportTypeBecomesTheDefault)
{
    showWindow();
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    const QString notice = "Information|" + TextMgr::text(Tx666_TessorDuvire324);
    const struct {
        const char* name;
        int supportType;  // -1: none
        int before;
        int after;
        bool notice;
    } cases[] = {
        {"tree", 0, 1, 0, false},
        {"line", 1, 0, 1, false},
        {"pillar", 2, 0, 0, true},
        {"none", -1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph()->newProj();
        ASSERT_TRUE(load({cube(QString(c.name) + ".stl")}));
        graph::ModelPtrs models;
        graph()->getModelList(models);
        ASSERT_EQ(models.size(), 1u);
        if (c.supportType >= 0)
            attachTestSupport(models.front(), c.supportType, 10, 10, 5);
        const QString project = path(QString(c.name) + ".kvx");
        QImage thumbnail(32, 32, QImage::Format_ARGB32);
        thumbnail.fill(Qt::white);
        LoadDlgMgr::s_saveTask.setFileName(thumbnail, project, true);
        ASSERT_TRUE(runTask(&LoadDlgMgr::s_saveTask));
        graph()->newProj();

        config->support.type = c.before;
        ConfigMgr::syncSupport();
        BoxAnswerer answers({{"", "OK"}});
        ASSERT_TRUE(load({project}));
        QCoreApplication::processEvents();
        EXPECT_EQ(graph()->getModelSupportCnt(), c.supportType >= 0 ? 1 : 0);
        EXPECT_EQ(answers.boxes, c.notice ? QStringList{notice} : QStringList());
        EXPECT_EQ(config->support.type, c.after);
        EXPECT_EQ(QSettings(config->fileName(), QSettings::IniFormat).value("support/type").toInt(), c.after);
    }
}

}  // namespace
