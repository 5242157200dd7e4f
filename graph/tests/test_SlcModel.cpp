// The parts of the contour-slice model that need no OpenGL context. Its drawable
// data builds display lists when made, so every test with data lives in
// gl_SlcModel.cpp.
#include <memory>

#include <gtest/gtest.h>

#include "RenderSlcData.h"
#include "SlcModel.h"

TEST(SlcModelDeathTest, SettingNoDataStopsTheProgram)
{
    graph::SlcModel model;
    EXPECT_DEATH(model.setData(std::shared_ptr<graph::RenderSlcData>()), "slcData");
}
