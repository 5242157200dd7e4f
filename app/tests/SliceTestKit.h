#ifndef APP_TESTS_SLICETESTKIT_H
#define APP_TESTS_SLICETESTKIT_H

#include <QFile>
#include <QTemporaryDir>

#include "ConfigParser.h"
#include "EngineSliceProfile.h"
#include "GraphFactory.h"
#include "MeshLoader.h"
#include "ModelManager.h"
#include "Simple3DObject.h"

// One scene model of a 20 mm cube, read from an STL file in dir the way the
// user's files are (no OpenGL needed).
inline graph::ModelPtrs cubeModels(const QString& dir, float size = 20.0f)
{
    const QString stl = dir + "/cube.stl";
    graph::ModelPtrs models;
    if (zqmesh::MeshLoader::saveMesh(stl.toStdString(), {{zqmesh::Simple3DObject::makeCube(size), zqmesh::Matrix4()}},
                                     true, nullptr, nullptr) != 0)
        return models;
    graph::GraphFactory factory;
    graph::ModelManager* manager = factory.createModelManager();
    bool hasError = false;
    manager->loadModel(models, hasError, stl, nullptr, nullptr);
    factory.deleteModelManager(manager);
    return models;
}

// The engine profile of a slice with the built-in defaults, temporary files in
// dir/tmp, and the given engine executable.
inline engine::SliceProfile defaultSliceProfile(const QString& dir, const QString& enginePath)
{
    engine::SliceProfile profile;
    profile.tempDir = dir + "/tmp";
    dezeduri::ConfigParser::set_default(profile.config);
    profile.configPath = DEZEDURI_DEFAULT_CONFIG;
    profile.enginePath = enginePath;
    return profile;
}

// An engine that reports a little progress, then runs the given shell lines.
inline QString scriptEngine(const QString& dir, const QByteArray& body)
{
    const QString file = dir + "/engine.sh";
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    out.write("#!/bin/sh\necho progress:0.1\n" + body);
    out.close();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return file;
}

#endif
