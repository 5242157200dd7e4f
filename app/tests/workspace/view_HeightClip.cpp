// The height clip slider of support editing, on the real scene: its range from
// the models, the slider and the typed height kept in step, the clip height
// handed to the scene.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "SideMenuTestKit.h"
#include "SupportFixture.h"
#include "workspace/HideHeightWgt.h"

namespace {

class HeightClipTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        m_wgt = std::make_unique<HideHeightWgt>(m_host.get());
        m_wgt->resize(100, 600);
        m_wgt->show();
        // A box from 0.126 to 23.449 mm.
        const QString p = path("tall.stl");
        writeBoxStl(p, 0, 0, 0, 10, 10, 23.323f);
        load({p});
        graph()->movePickedModel(0, 0, 0.126f);
    }
    void TearDown() override
    {
        m_wgt.reset();
        PanelTest::TearDown();
    }
    void typeHeight(const QString& text)
    {
        QLineEdit* field = m_wgt->heightField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static float clip()
    {
        graph::ModelPtrs models;
        graph()->getModelList(models);
        return models.empty() ? 0.0f : sceneClipHeight(models[0]);
    }
    std::unique_ptr<HideHeightWgt> m_wgt;
};

TESTKIT_SUITE_SHARES_PROCESS(HeightClipTest);

TEST_F(HeightClipTest, EmptySceneGivesTheRangeZeroToZero)
{
    graph()->newProj();
    QCoreApplication::processEvents();
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(m_wgt->slider()->minimum(), 0);
    EXPECT_EQ(m_wgt->slider()->maximum(), 0);
    EXPECT_EQ(m_wgt->maxLabel()->text(), "0.00mm");
    EXPECT_EQ(m_wgt->heightField()->text(), "0.00");
}

TEST_F(HeightClipTest, RangeComesFromTheModelsWhenSupportEditingBegins)
{
    EXPECT_TRUE(m_wgt->maxLabel()->text().isEmpty()) << "nothing outside support editing";
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(m_wgt->slider()->minimum(), 1);
    EXPECT_EQ(m_wgt->slider()->maximum(), 235);
    EXPECT_EQ(m_wgt->slider()->value(), 1);
    EXPECT_EQ(m_wgt->maxLabel()->text(), "23.50mm");
    EXPECT_EQ(m_wgt->heightField()->text(), "0.10");

    // The slider moves the field and the clip height together.
    m_wgt->slider()->setValue(120);
    EXPECT_EQ(m_wgt->heightField()->text(), "12.00");
    EXPECT_FLOAT_EQ(clip(), 12.0f);

    // Back in support editing the slider starts at the lowest height again.
    ui()->setUiMode(UiModeModel, nullptr);
    ui()->setUiMode(UiModeSupport, nullptr);
    EXPECT_EQ(m_wgt->slider()->value(), 1);
    EXPECT_EQ(m_wgt->heightField()->text(), "0.10");
    EXPECT_FLOAT_EQ(clip(), 0.1f);
}

TEST_F(HeightClipTest, TypedHeightsAreKeptWithinTheRangeAndMoveTheSlider)
{
    ui()->setUiMode(UiModeSupport, nullptr);
    typeHeight("99");
    EXPECT_EQ(m_wgt->heightField()->text(), "23.50");
    EXPECT_EQ(m_wgt->slider()->value(), 235);
    EXPECT_FLOAT_EQ(clip(), 23.5f);
    typeHeight("3.14");
    EXPECT_EQ(m_wgt->heightField()->text(), "3.14");
    EXPECT_EQ(m_wgt->slider()->value(), 31);
    EXPECT_FLOAT_EQ(clip(), 3.14f);
    typeHeight("0.01");
    EXPECT_EQ(m_wgt->heightField()->text(), "0.10") << "below the range: the exact bottom";
    EXPECT_EQ(m_wgt->slider()->value(), 1);
}

TEST_F(HeightClipTest, UndoKeepsTheHeightUnlessTheModelsRangeChanged)
{
    ui()->setUiMode(UiModeSupport, nullptr);
    // A support edit to undo that leaves the box alone: all supports cleared.
    graph::ModelPtrs models;
    graph()->getModelList(models);
    attachTestSupport(models[0], 0, 5, 5, 0.126f);
    graph()->removeModelSupport(true);
    typeHeight("3.14");
    graph()->undoEdit();
    EXPECT_EQ(m_wgt->slider()->value(), 31);
    EXPECT_FLOAT_EQ(clip(), 3.14f);
    EXPECT_EQ(m_wgt->slider()->maximum(), 235);
}

}  // namespace
