/*
 * Turns an image into a relief mesh, wraps it in a new mesh model and hands it back through model.
 * The model is named after the source file with an ".stl" extension and numbered through the data
 * cache's sequence for that name.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <QFileInfo>
#include <QImage>

#include "DataCache.h"
#include "ExceptionGuard.h"
#include "MeshModel.h"
#include "ModelLoader.h"
#include "ModelManagerImpl.h"
#include "Singleton.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

int ModelManagerImpl::loadAnaglyphImage(std::shared_ptr<Model>& model, bool& hasError, const QImage& image,
                                        const QString& path, const AnaglyphParam& param,
                                        void (*progress)(int, void*), void* userData)
{
    hasError = false;
    return runGuarded([&]() -> int {
        const std::shared_ptr<zqmesh::Mesh> mesh = ModelLoader::getReliefImageMesh(image, param, progress, userData);
        // On failure 1 is returned and model is left as it was passed.
        if (!mesh) {
            zqmesh::logText("Fail To Make Relief From Image!\n");
            return 1;
        }
        // completeBaseName keeps all but the last suffix, so "img/logo.v2.png" becomes
        // "logo.v2.stl".
        const std::string name = QFileInfo(path).completeBaseName().toUtf8().toStdString() + ".stl";
        auto made = std::make_shared<MeshModel>(mesh);
        made->setLocalFilePath(path);
        made->setName(name);
        made->setSequence(Singleton<DataCache>::instance()->getModelNameSequence(name));
        // Relief meshes are closed by construction.
        made->setError(_EF_SOUND);
        model = made;
        return 0;
    });
}

}  // namespace graph
