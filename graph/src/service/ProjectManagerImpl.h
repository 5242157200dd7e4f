#ifndef GRAPH_PROJECTMANAGERIMPL_H
#define GRAPH_PROJECTMANAGERIMPL_H

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProjectManager.h"
#include "Support.h"

namespace zqmesh {
class Mesh;
struct slc_data_t;
}  // namespace zqmesh

namespace support {
struct SupportParam;
}

namespace graph {

class BindModel;
class KvxReader;
class KvxWriter;
class PrimeTower;

// Project file versions.
enum ProjectFileVersion {
    PROJECT_FILE_VERSION_200 = 2000,
    PROJECT_FILE_VERSION_300 = 3000,
    PROJECT_FILE_VERSION_310 = 3100,
    PROJECT_FILE_VERSION_320 = 3200,
    PROJECT_FILE_VERSION_330 = 3300,
    PROJECT_FILE_VERSION_340 = 3400,
    PROJECT_FILE_VERSION_350 = 3500,
    PROJECT_FILE_VERSION_360 = 3600,
    PROJECT_FILE_VERSION_370 = 3700,
    PROJECT_FILE_VERSION_380 = 3800,
    PROJECT_FILE_VERSION_390 = 3900,
    PROJECT_FILE_VERSION_400 = 4000,
    PROJECT_FILE_VERSION_410 = 4100,
    PROJECT_FILE_VERSION_420 = 4200,
    PROJECT_FILE_VERSION_430 = 4300,
    PROJECT_FILE_VERSION_440 = 4400,
};

// The project file service. Readers build a separate Project on the worker
// thread; only applyProject puts it into the scene.
class ProjectManagerImpl : public ProjectManager {
public:
    typedef void (*Progress)(int, void*);

    ProjectManagerImpl() = default;
    ~ProjectManagerImpl() override = default;

    int newProject() override;
    int openProject(std::shared_ptr<Project>& project, const QString& path, Progress progress,
                    void* userData) override;
    int applyProject(const std::shared_ptr<Project> project) override;
    int saveProject(const QImage& thumb0, const QImage& thumb1, Progress progress,
                    void* userData) override;
    int saveProject(const QString& path, const QImage& thumb0, const QImage& thumb1,
                    Progress progress, void* userData) override;
    int lastSaveError() const override { return m_saveError; }
    int clearProject() override;
    bool isNew() override;
    bool isDirty() override;
    QString getProjectName() override;
    QStringList getSupprotedProjectExt() override;

    void setDirty(bool dirty);
    static int64_t getFileSize(std::istream& stream);

    // Version of a header text (its first 64 bytes up to a zero byte); 0 when
    // no known prefix starts it.
    void getVersionNum(const char* header);
    int fileVersion() const { return m_fileVersion; }

    // Data of the default support parameters the readers start from.
    static support::SupportParam defaultSupportParam();

private:
    // Writing.
    struct DataEntry {
        std::shared_ptr<Model> model;  // first model using the data
        int index = 0;
    };
    typedef std::map<const void*, DataEntry> DataMap;
    typedef std::map<const Support*, int> SupportIndexMap;

    static void splitModels(std::vector<std::shared_ptr<Model>>& models,
                            std::vector<std::shared_ptr<BindModel>>& binds,
                            const std::vector<std::shared_ptr<Model>>& sceneModels);
    static const void* dataKey(const std::shared_ptr<Model>& model);
    static DataMap getModelDataMap(const std::vector<std::shared_ptr<Model>>& models);
    static int64_t calcWriteSize(const std::vector<std::shared_ptr<Model>>& models,
                                 const std::vector<std::shared_ptr<BindModel>>& binds,
                                 const DataMap& modelDatas, int64_t thumb1Size, int64_t thumb0Size);
    static int calcPercent(int64_t done, int64_t total);
    int64_t writeHeaderInfo(KvxWriter& out, int32_t thumb0Size, int32_t thumb1Size);
    int64_t writeImage(KvxWriter& out, const QImage& image);
    int64_t writeProjectInfo(KvxWriter& out, uint32_t dataCount, uint32_t modelCount,
                             uint32_t bindCount);
    int64_t writeModelData(KvxWriter& out, const DataMap& modelDatas, int64_t total,
                           Progress progress, void* userData);
    int64_t writeMeshInfo(KvxWriter& out, const std::shared_ptr<Model>& model, int64_t total,
                          Progress progress, void* userData);
    int64_t writeSlcInfo(KvxWriter& out, const std::shared_ptr<Model>& model, int64_t total,
                         Progress progress, void* userData);
    int64_t writeBindInfo(KvxWriter& out, const std::vector<std::shared_ptr<BindModel>>& binds);
    int64_t writeModelInfo(KvxWriter& out, const std::vector<std::shared_ptr<Model>>& models,
                           const std::vector<std::shared_ptr<BindModel>>& binds,
                           const DataMap& modelDatas);
    static void initSupportInfo(std::vector<std::shared_ptr<Support>>& list,
                                SupportIndexMap& indexMap, const std::shared_ptr<Support>& support);
    int64_t writeSupportInfo(KvxWriter& out, const std::shared_ptr<Support>& support,
                             const SupportIndexMap& indexMap);
    int writeProject(const QString& path, const QImage& thumb0, const QImage& thumb1,
                     Progress progress, void* userData);

public:
    // Reading; each throws KvxFormatError on a damaged file. Public for the
    // fuzz entry and the dump tool.
    int parseFile(Project& project, std::istream& stream, int64_t fileSize, Progress progress,
                  void* userData);
    // What a file's numbers must be before anything is built from them; each throws
    // KvxFormatError. Coordinates: finite and within the mesh readers' bound
    // (zqmesh::MeshUtils::kCoordinateLimit).
    static void requirePlaces(const std::vector<zqmesh::Vector3>& points, const char* what);
    static const zqmesh::Matrix4& requireFinite(const zqmesh::Matrix4& m);
    // The sizes a support's template shapes are built from: finite and above 0 (the
    // sphere's size finite; it is used only when above 0.001).
    static void requireShapeSizes(const support::SupportParam& param);

    // One support record as read.
    struct SupportInfo {
        uint8_t topOnModel = 0;
        uint8_t bottomOnModel = 0;
        int32_t parentIndex = -1;
        std::vector<zqmesh::Vector3> points;
        zqmesh::Matrix4 matrix;
        Support::Param param;
    };

private:
    typedef std::map<int, std::shared_ptr<Model>> ModelIndexMap;

    int parserProject(Project& project, KvxReader& in, Progress progress, void* userData);
    int parserProject_430(Project& project, KvxReader& in, Progress progress, void* userData);
    int parserProject_350(Project& project, KvxReader& in, Progress progress, void* userData);
    int parserProject_380(Project& project, KvxReader& in, Progress progress, void* userData);
    int parserProject_410(Project& project, KvxReader& in, Progress progress, void* userData);
    void skipThumbnails(KvxReader& in);
    int getProjectInfo(ProjectInfo& info, KvxReader& in);
    void getModelData(ModelIndexMap& map, KvxReader& in, int count, Progress progress,
                      void* userData);
    void getMesh(zqmesh::Mesh& mesh, int32_t& error, KvxReader& in, Progress progress,
                 void* userData);
    void getSlcModel(const std::shared_ptr<zqmesh::slc_data_t>& data, KvxReader& in,
                     Progress progress, void* userData);
    // Mesh arrays after their counts (shared by every version).
    void getMeshArrays(zqmesh::Mesh& mesh, KvxReader& in, int32_t vertexCount,
                       int32_t indexCount, Progress progress, void* userData);
    // Layers after their count; `millimetres` false scales the contours by 25.4.
    void getSlcLayers(zqmesh::slc_data_t& data, KvxReader& in, int32_t layerCount,
                      bool millimetres, Progress progress, void* userData);
    static int generateNormal(zqmesh::Mesh& mesh);
    void getBindInfo(std::vector<std::shared_ptr<BindModel>>& binds, KvxReader& in, int count);
    void getSupportStructure(KvxReader& in, int count, const std::shared_ptr<Model>& model,
                             const support::SupportParam& param);
    void getSupportStructure_380(KvxReader& in, int count, const std::shared_ptr<Model>& model);
    void getSupportStructure_300(KvxReader& in, int count, const std::shared_ptr<Model>& model);
    void getSupportStructure_310(KvxReader& in, int count, const std::shared_ptr<Model>& model,
                                 const support::SupportParam& param);
    void getSupportStructure_320(KvxReader& in, int count, const std::shared_ptr<Model>& model,
                                 const support::SupportParam& param);
    void getSupportStructure_340(KvxReader& in, int count, const std::shared_ptr<Model>& model,
                                 const support::SupportParam& param);
    // Records of 3100 to 3700: with or without a matrix; `skipEmpty` drops
    // records of no points instead of refusing them.
    void getSupportStructure_3x0(KvxReader& in, int count, const std::shared_ptr<Model>& model,
                                 const support::SupportParam& param, bool withMatrix,
                                 bool skipEmpty);
    // The parameter block of 3100 to 3700 into `param`; bytes read.
    int getSupportParamInfo(support::SupportParam& param, KvxReader& in);
    // One 108-byte model header of 3600 to 4100 with its body and supports.
    std::shared_ptr<Model> getModel_410(KvxReader& in, const support::SupportParam& param,
                                        Progress progress, void* userData);
    // Builds the support's render pieces and hangs it by its parent index:
    // from an earlier support that was attached, otherwise from the model.
    static void attachSupport(const std::vector<std::shared_ptr<Support>>& supports,
                              std::vector<char>& attached, size_t position, const SupportInfo& info,
                              const support::SupportParam& param, const Support::Param& kept,
                              const std::shared_ptr<Model>& model);
    static void dropEmptyGroups(Project& project);

    bool m_isNew = true;     // false after a successful open or save
    int m_fileVersion = 0;   // of the last file opened
    int m_saveError = 0;     // errno of the last save's failed write
    QString m_projectName = QStringLiteral("untitled.kvx");  // or the path of the last open or save
};

// One report to the caller's callback, which may be null.
inline void report(ProjectManagerImpl::Progress progress, void* userData, int percent)
{
    if (progress)
        progress(percent, userData);
}

}  // namespace graph

#endif
