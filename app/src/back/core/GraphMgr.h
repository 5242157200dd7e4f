#ifndef APP_GRAPHMGR_H
#define APP_GRAPHMGR_H

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector>

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "back/base/Singleton.h"
#include "SupportParam.h"

namespace graph {
class EditManager;
class GraphFactory;
class MaterialManager;
class ModelManager;
class ProjectManager;
class SceneManager;
}  // namespace graph

// A cut plane as the edit manager reports it: the points p with n · p = dist.
struct CutPlaneInfo {
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float dist = 0.0f;
};

Q_DECLARE_METATYPE(graph::ModelPtr)
Q_DECLARE_METATYPE(graph::ModelPtrs)
Q_DECLARE_METATYPE(graph::GcodeId)
Q_DECLARE_METATYPE(graph::ProjectPtr)
Q_DECLARE_METATYPE(graph::PlacementRefusal)
Q_DECLARE_METATYPE(graph::SupportPtrs)

// The user interface's one door into the scene library: owns the five
// services, forwards the view, pick and edit calls and turns their results into
// signals. Change signals follow a call only when it reports a change, with
// sceneUpdated last. Worker-side loads compute without touching the scene and
// hand their results over by queued private signals, so the scene holds a run's
// result before that run's taskFinished reaches GUI-thread receivers.
class GraphMgr : public QObject, public Singleton<GraphMgr> {
    Q_OBJECT
public:
    // Needs the view's OpenGL context current (the scene is initialised here).
    GraphMgr();

    typedef void (*Progress)(int, void*);

    // Worker side: 0 success, 2 out of memory, any other value failure. On failure
    // reason (optional) gets why the file's reader refused it ("line 12: 'nan' is not a
    // number"), empty when the reader gave no reason.
    int loadModel(const QString& path, Progress callback, void* user, QString* reason = nullptr);
    int loadProj(const QString& path, Progress callback, void* user);
    // A G-code, ".gx" or X3G file as the preview model, shown under name.
    int loadGcode(const QString& path, const QString& name, const graph::GTimeParam& timeParam,
                  Progress callback, void* user);
    // One relief model from the image, named name.
    int loadAnaglyphImage(const QImage& image, const QString& name, const graph::AnaglyphParam& param);
    // Repaired meshes are computed here and put into the models on the GUI thread.
    int repairModel(const graph::ModelPtrs& models, Progress callback, void* user);
    // Supports for the models in support editing; they join the scene on the
    // GUI thread as one undoable step.
    int generateSupport(const graph::ModelPtrs& models, const support::SupportParam& param,
                        Progress callback, void* user);
    // Cuts the models by the cut plane; the pieces replace them on the GUI
    // thread. A plane that misses every model clears the pick (also on the GUI
    // thread) and succeeds.
    int cutPickedModel(const graph::ModelPtrs& models, bool keepPosition, Progress callback, void* user);
    // The same by a plane read on the GUI thread before the hand-over, so
    // moving or replacing the shown plane meanwhile leaves this cut alone.
    int cutPickedModel(const graph::ModelPtrs& models, const CutPlaneInfo& plane, bool keepPosition,
                       Progress callback, void* user);

    // Worker side; true on success.
    // On failure the old file stays as it was; error (optional) gets the errno
    // that says why (0 when none is known).
    bool saveModel(const QString& path, Progress callback, void* user, int* error = nullptr);
    bool saveProj(const QString& path, const QImage& thumbnail, Progress callback, void* user,
                  int* error = nullptr);
    bool saveProj(const QImage& thumbnail, Progress callback, void* user, int* error = nullptr);

    // Project and file types.
    QString getProjectName();
    QString getSceneName();
    bool isProjNew();
    bool isDirty();
    QStringList getModelExtList();
    QStringList getSlcExtList();
    QStringList getGcodeExtList();
    QStringList getXGcodeExtList();
    QStringList getX3gExtList();
    QStringList getProjExtList();
    QStringList getImgExtList();

    // Camera and view.
    void render();
    // While on, every frame drawn is also kept (a copy per frame, one view-sized
    // picture); renderKeptFrame puts the last one back instead of drawing, and
    // says false when there is none that fits the view.
    void setKeepFrame(bool keep);
    bool renderKeptFrame();
    // Counts the calls that may change what the scene draws (every sceneUpdated
    // among them): a frame drawn at the same count shows the scene as it is.
    quint64 sceneChanges() const { return m_sceneChanges; }
    void setViewport(int x, int y, int width, int height);
    bool setViewMode(int x, int y);
    void yaw(float angle);
    void pitch(float angle);
    void translate(int x0, int y0, int x1, int y1);
    void scale(float factor);
    void mouseScale(int x, int y, float factor);
    void setProjectionMode(graph::ProjectionMode mode);
    void setFrameSize(float x, float y, float z);
    void setFrameSpace(float space);
    graph::RenderMode getRenderMode();
    void setRenderMode(graph::RenderMode mode);
    void removeUnrenderableModel();

    // Picking and selection.
    void setPickMode(graph::PickMode mode);
    bool pointPick(int x, int y, bool hover);
    bool pointPickModel(int x, int y, bool hover);
    bool rectanglePick(int x0, int y0, int x1, int y1);
    void clearPickedModel();
    void clearPickedSupports();
    void clearSupportPickState();
    void setModelSelected(const graph::ModelPtrs& models);
    bool isModelSelected(const std::shared_ptr<graph::Model>& model);
    void getPickedModelList(graph::ModelPtrs& models);
    int getPickedSlcCnt();
    void enableFacetHighlight(bool on);
    void showPickedFacet(bool show);
    void highlightPickedFacet(int x, int y);
    void setHighlightType(graph::HighlightType type);

    // Display.
    void clearVisualSlice();
    void setClipPlane(float height);
    void setSteepAngle(float degrees);
    void setRotationBallRadius(float radius);
    void setModelGradualColorFlag(bool on);
    void setModelCurrentHeightColor(float height, float r, float g, float b);
    void setModelGraudalLayerColors(const std::vector<graph::GradualLayer>& layers);
    QColor getModelColor(graph::ExtruderType extruder);
    void getModelThumb(QImage& image, int width, int height, bool withSupports, bool transparent,
                       float margin);

    // Model edits.
    void movePickedModel(float x, float y, float z);
    void rotatePickedModel(float x, float y, float z, float degrees);
    void scalePickedModel(float x, float y, float z);
    void mirrorPickedModel(graph::AxisType axis);
    void snapModel(int x, int y, bool& refused);
    void setDraggingMode(graph::DraggingMode mode);
    void beginDragPickedModel(int x, int y);
    void dragPickedModel(int x, int y, bool vertical);
    void endDragPickedModel();
    void getDragText(QVector<graph::TextInfo>& texts);
    void deleteModelList(const graph::ModelPtrs& models);
    void duplicatePickedModel(int count);
    void centerAndPlatformModelList(const graph::ModelPtrs& models);
    void layoutModelList(const graph::ModelPtrs& models);
    void levelModel(const std::shared_ptr<graph::Model>& model);
    void setFrameMode(graph::FrameMode mode);
    void setModelName(const std::shared_ptr<graph::Model>& model, const QString& name);
    void setPickedModelExtruder(graph::ExtruderType extruder);
    bool canUndoEdit();
    bool canRedoEdit();
    void clearUndoStack();

    // Scene queries.
    int getModelCnt();
    void getModelList(graph::ModelPtrs& models);
    QString getModelName(const std::shared_ptr<graph::Model>& model);
    graph::ExtruderType getModelExtruder(std::shared_ptr<graph::Model>& model);
    bool isModelError(const std::shared_ptr<graph::Model>& model);
    int getPickedModelCnt();
    void getPickedModelPos(float& x, float& y, float& z);
    void getPickedModelSize(float& x, float& y, float& z);
    graph::FrameMode getFrameMode();
    bool hasSlc();
    void getExtruderUsed(bool& right, bool& left);
    void getModelAabb(QVector3D& min, QVector3D& max, bool withSupports);
    bool isModelOnPlatform();
    bool isModelInFrame(float sx, float sy, float sz, float mx, float my, float mz);
    bool isSupportInFrame(float sx, float sy, float sz, float mx, float my, float mz);
    bool isModelListPosFitPlatform(const graph::ModelPtrs& models);
    int sortModels(graph::ModelPtrs& models, float& value, float clearanceX, float clearanceY,
                   float heightLimit);

    // G-code preview: the preview model of the scene; neutral values without one.
    int getGcodeType();
    void getGcodeCommentValue(graph::GcodeCommentValue& values);
    void getGcodeEstimated(float& time, float& rightMaterial, float& leftMaterial, float switchTime);
    float getGcodeEstimatedMaterial(graph::ExtruderType extruder);
    int getGcodeLayerCnt();
    QString getGcodeFileName();
    // Shows layers 1 to layer: 0 shows none, a count above the layers there
    // are and a negative one show them all.
    void setGcodeCurLayer(int layer);
    float getGcodeCurHeight();
    unsigned int getGcodeCurrentLayerPathCount();
    unsigned int getGcodeCurrentLayerPath();
    void setGcodeCurrentLayerPath(unsigned int count);
    void setGcodeCurrentLayerOnly(bool only);
    bool isGcodeCurrentLayerOnly();
    void setGcodeRetractionVisible(bool visible);
    bool isGcodeRetractionVisible();
    void setGcodeTravelVisible(bool visible);
    bool isGcodeTravelVisible();
    void setGcodeRenderMode(graph::GcodeRenderMode mode);
    graph::GcodeRenderMode getGcodeRenderMode();
    // False, leaving the arguments as they are, without a preview model.
    bool getGcodeHeightRange(float& low, float& high);
    void setGcodeHeightRange(float low, float high);
    bool isGcodeInFrame();

    // Supports: placed and removed by hand in support editing, each change one
    // undoable step.
    support::SupportType getCurrentSupportType();
    int getModelSupportCnt();
    int getPickedModelSupportCnt();
    bool hasSupportPicked();
    void addSupport(int x, int y, const support::SupportParam& param, bool preview);
    bool beginAddSupport(int x, int y);
    void dragPreviewSupport(int x, int y, const support::SupportParam& param);
    void endAddSupport(int x, int y, const support::SupportParam& param);
    void mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool heightColour, bool preview);
    void resetPreviewedSupport();
    bool deleteSupport(int x, int y);
    void removePickedModelSupport(bool undoable);
    void removeModelSupport(bool undoable);

    // Wiping towers.
    void addPrimeTower(graph::ExtruderType extruder, int x, int y, const graph::PrimeTowerParam& param,
                       bool preview);
    void resetPreviewedPrimeTower();
    void deletePrimeTower(int x, int y);
    void clearPrimeTower(bool undoable);
    int getPrimeTowerCnt();
    // False when the scene has no shown tower of that extruder.
    bool getPrimeTowerPosition(graph::ExtruderType extruder, float& x, float& y);
    void getPrimeTowerParam(graph::ExtruderType extruder, graph::PrimeTowerParam& param);
    bool isDoublePrimeTower();
    void setDoublePrimeTower(bool two);
    bool isPrimeTowerOutOfPlatform();

    // Cut plane.
    void addCutPlane(graph::CutPlaneType type);
    void addCutPlane(float x0, float y0, float x1, float y1);
    bool beginDragCutPlane(float x, float y);
    void dragCutPlane(float x, float y);
    void endDragCutPlane();
    void setCutPlaneDist(float dist);
    // 0 while there is no plane.
    float getCutPlaneDist();
    // False, and plane untouched, while no plane is shown.
    bool getCutPlaneInfo(CutPlaneInfo& plane);
    void removeCutPlane();

    // Model groups.
    void bindPickedModels();
    void unbindPickedModels();
    bool hasBindModelPicked();

public slots:
    void newProj();
    void setHomeView();
    void setTopView();
    void setBottomView();
    void setFrontView();
    void setBackView();
    void setLeftView();
    void setRightView();
    void pickAll();
    void setShowOutline(bool show);
    void setShowOverhang(bool show);
    void setVisualSlice(bool show);
    void centerPickedModel();
    void onPlatformPickedModel();
    void maximizePickedModel();
    void resetPickedModelPos();
    void resetPickedModelRotation();
    void resetPickedModelSize();
    void alignDualPickedModels();
    void deletePickedModel();
    void duplicatePickedModel();
    void layoutModel(float spacing);
    void resetPickedModelExtruder();
    void resetModelExtruder();
    void undoEdit();
    void redoEdit();
    void deletePickedSupport();

signals:
    void sceneUpdated();
    void pickedModelChanged();
    void pickedSupportChanged();
    void pickedModelMoved();
    void pickedModelRotated();
    void pickedModelScaled();
    void modelCntChanged();
    void projEdited();
    void projStateUpdated();
    void projLoaded();
    void gcodeLoaded();
    void modelLoaded(graph::ModelPtrs idList);
    void modelRepaired();
    // A repair ran but some of its models still fail the mesh test: they keep their flag.
    void modelRepairIncomplete();
    void frameModeChanged();
    void cutPosChanged();
    void undoRedoEdit();
    // A support drag or tower click made nothing, for this reason.
    void placementRefused(graph::PlacementRefusal reason);

    // Worker to GUI thread.
    void _modelLoaded(graph::ModelPtrs idList);
    void _projectLoaded(graph::ProjectPtr ptr);
    void _gcodeLoaded(graph::GcodeId id);
    void _modelCuted(graph::ModelPtrs idList, graph::ModelPtrs retList);
    void _modelRepaired(graph::ModelPtrs idList);
    void _supportGenerated(graph::SupportPtrs idList);
    // A cut that produced no piece: the pick is cleared on the GUI thread.
    void _cutMissed();

private slots:
    void onLoadModel(graph::ModelPtrs models);
    void onLoadProject(graph::ProjectPtr project);
    void onLoadGcode(graph::GcodeId id);
    void onCutModel(graph::ModelPtrs replaced, graph::ModelPtrs pieces);
    void onRepairModel(graph::ModelPtrs models);
    void onCutMissed();
    void onSupportGenerated(graph::SupportPtrs supports);

private:
    void setView(graph::ViewMode mode);
    // A project save's end: why it failed into error, the state announced on success.
    bool projSaved(bool saved, int* error);
    // The usual tail of an edit: projEdited, projStateUpdated, sceneUpdated.
    void emitEdited();
    // Worker side, after a cut: its pieces (or its miss) to the GUI thread.
    int handOverCut(int ret, const graph::ModelPtrs& replaced, const graph::ModelPtrs& pieces);
    // Both bind and unbind: projStateUpdated first, unlike the other edits.
    void emitBound();
    // After an undo or a redo: the picks may have changed too.
    void emitStepped();

    graph::GraphFactory* m_factory = nullptr;
    graph::SceneManager* m_scene = nullptr;
    graph::MaterialManager* m_material = nullptr;
    graph::ModelManager* m_model = nullptr;
    graph::ProjectManager* m_project = nullptr;
    graph::EditManager* m_edit = nullptr;
    quint64 m_sceneChanges = 0;
};

// The scene's manager, as the files that drive the scene call it.
inline GraphMgr* graphMgr()
{
    return Singleton<GraphMgr>::instance();
}

#endif
