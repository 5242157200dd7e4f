// Draws a scene through the services only: loads the model files given, puts
// them on the plate and writes one frame and a thumbnail as PNG files.
//
//   graph_render_scene <frame.png> <thumbnail.png> [model files...]
//
// Exit codes: 0 written, 1 usage, 2 no OpenGL context, 3 a model did not
// load, 4 an image was not written. Without models no thumbnail is written.
#include <cstdio>
#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFramebufferObjectFormat>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include "EditManager.h"
#include "GlTestContext.h"
#include "GraphFactory.h"
#include "ModelManager.h"
#include "SceneManager.h"
#include "TestDisplay.h"

namespace {
const int kWidth = 640;
const int kHeight = 480;
const int kThumbnail = 128;
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <frame.png> <thumbnail.png> [model files...]\n", argv[0]);
        return 1;
    }
    if (!testkit::prepareDisplay())
        return 2;
    QGuiApplication app(argc, argv);
    const QString framePath = QString::fromLocal8Bit(argv[1]);
    const QString thumbnailPath = QString::fromLocal8Bit(argv[2]);

    QOffscreenSurface surface;
    QOpenGLContext context;
    if (!makeGlTestContext(glTestFormat(), surface, context)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 2;
    }

    graph::GraphFactory factory;
    // The managers are handed back to the factory on every way out.
    struct Managers {
        graph::GraphFactory& factory;
        graph::SceneManager* scene = factory.createSceneManager();
        graph::MaterialManager* material = factory.createMaterialManager();
        graph::ModelManager* models = factory.createModelManager();
        graph::ProjectManager* project = factory.createProjectManager();
        graph::EditManager* edit = factory.createEditManager();
        ~Managers()
        {
            factory.deleteEditManager(edit);
            factory.deleteProjectManager(project);
            factory.deleteModelManager(models);
            factory.deleteMaterialManager(material);
            factory.deleteSceneManager(scene);
        }
    } managers{factory};
    graph::SceneManager* scene = managers.scene;
    graph::ModelManager* models = managers.models;
    graph::EditManager* edit = managers.edit;

    scene->initialize(200.0f, 200.0f, 180.0f);

    std::vector<std::shared_ptr<graph::Model>> loaded;
    for (int i = 3; i < argc; ++i) {
        bool hasError = false;
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (models->loadModel(loaded, hasError, path, nullptr, nullptr) != 0) {
            std::fprintf(stderr, "cannot load %s\n", argv[i]);
            return 3;
        }
    }
    if (!loaded.empty()) {
        edit->addModel(loaded, graph::_ET_NONE, false);
        edit->centerAndPlatformModel(loaded);
    }

    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject target(kWidth, kHeight, fboFormat);
    target.bind();
    scene->setViewport(0, 0, kWidth, kHeight);
    scene->setViewMode(graph::_VM_HOME);
    scene->render();
    // The frame as the screen shows it: the background's alpha is not meant
    // to make the picture transparent.
    QImage frame(kWidth, kHeight, QImage::Format_RGBX8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
    frame = frame.mirrored();
    target.release();
    if (!frame.save(framePath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 4;
    }

    QImage thumbnail;
    if (scene->getModelImage(thumbnail, kThumbnail, kThumbnail, true, 0.1f, true) &&
        !thumbnail.save(thumbnailPath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 4;
    }
    return 0;
}
