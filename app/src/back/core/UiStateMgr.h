#ifndef APP_UISTATEMGR_H
#define APP_UISTATEMGR_H

#include <QMetaType>
#include <QObject>
#include <QString>

#include "GraphTypes.h"
#include "back/base/Singleton.h"

struct DatMachine;

// Three font levels of the user interface.
// Any int is a valid value (a fixed underlying type): stored settings may hold others.
enum FontSize : int { FontSize0 = 0, FontSize1 = 1, FontSize2 = 2 };
// The workspace's modes; the numbers are the scene's render modes.
enum UiMode { UiModeModel = 0, UiModeGcode = 1, UiModeSupport = 2, UiModePrimeTower = 3 };
// Edit tools: 0 move, 1 rotate, 2 scale, 3 cut, 5 view (4 is no mode).
enum ModelEditMode { EditMove = 0, EditRotate = 1, EditScale = 2, EditCut = 3, EditView = 5 };
// 0 free rotation with the gizmo, 1 lay a clicked face on the platform.
enum ModelRotateMode { RotateFree = 0, RotateFace = 1 };
// 0 a plane drawn by hand, 1 to 3 the X, Y and Z planes.
enum ModelCutDir { CutManual = 0, CutX = 1, CutY = 2, CutZ = 3 };
// 0 add, 1 remove, 2 neither (clicks pick models).
enum SupportEditMode { SupportAdd = 0, SupportRemove = 1, SupportPick = 2 };
// 0 add, 1 add for the right extruder, 2 for the left, 3 delete.
enum PrimeTowerEditMode { TowerAdd = 0, TowerAddRight = 1, TowerAddLeft = 2, TowerDelete = 3 };
typedef int DMachineId;

Q_DECLARE_METATYPE(graph::GcodeRenderMode)

// The observable state of the user interface. Every setter does nothing for an
// unchanged value; otherwise it applies its effects to the scene through
// GraphMgr, stores the value and emits its change signal with the originating
// object, so the originator can ignore its own echo.
class UiStateMgr : public QObject, public Singleton<UiStateMgr> {
    Q_OBJECT
public:
    // Reached through Singleton<UiStateMgr>::instance(); reads the settings and
    // the machine table, calls nothing on the scene (it may not exist yet).
    UiStateMgr();

    FontSize fontSize() const { return m_fontSize; }
    // The five pixel sizes of the level, smallest first.
    const int* fontPixels() const { return m_fontPixels; }
    bool cutKeepPartsPos() const { return m_cutKeepPartsPos; }
    DMachineId machineId() const { return m_machineId; }
    const DatMachine* machine() const { return m_machine; }
    float nozzleSize() const { return m_nozzleSize; }
    int modelEditMode() const { return m_modelEditMode; }
    int modelRotateMode() const { return m_modelRotateMode; }
    int modelCutDir() const { return m_modelCutDir; }
    int supportEditMode() const { return m_supportEditMode; }
    int primeTowerEditMode() const { return m_primeTowerEditMode; }
    int uiMode() const { return m_uiMode; }
    graph::GcodeRenderMode gcodeShowMode() const { return m_gcodeShowMode; }
    bool gcodeRetractionVisible() const { return m_gcodeRetractionVisible; }
    bool gcodeTravelVisible() const { return m_gcodeTravelVisible; }

    void setCutKeepPartsPos(bool keepPos, QObject* source);
    void setFontSize(FontSize size, QObject* source);
    // Throws "invalid machine id" before changing anything for an id the
    // machine table lacks.
    void setMachineId(DMachineId id, QObject* source);
    void setNozzleSize(float size, QObject* source);
    void setModelEditMode(int mode, QObject* source);
    void setModelRotateMode(int mode, QObject* source);
    void setModelCutDir(int dir, QObject* source);
    void setUiMode(int mode, QObject* source);
    void setSupportEditMode(int mode, QObject* source);
    void setPrimeTowerEditMode(int mode, QObject* source);
    // The preview panels set these; the show mode is forwarded and announced
    // on every call, equal or not.
    void setGcodeShowMode(graph::GcodeRenderMode mode);
    void setGcodeRetractionVisible(bool visible);
    void setGcodeTravelVisible(bool visible);

    // The five pixel sizes of a level (any value but 0 and 1 is the largest).
    static void initFontSize(FontSize size, int* pixels);
    // The widgets' font rule at the smallest size of the current level.
    static QString getFontStyleSheet();

signals:
    void cutKeepPartsPosChanged(bool keepPos, QObject* source);
    void fontSizeChanged(int size, int* pixels, QObject* source);
    void machineIdChanged(int id, int lastId, QObject* source);
    void nozzleSizeChanged(float size, QObject* source);
    void modelEditModeChanged(int mode, QObject* source);
    void modelRotateModeChanged(int mode, QObject* source);
    void modelCutModeChanged(int mode, QObject* source);
    void uiModeChanged(int mode, int lastMode, QObject* source);
    void supportEditModeChanged(int mode, QObject* source);
    void primeTowerEditModeChanged(int mode, QObject* source);
    void gcodeShowModeChanged(graph::GcodeRenderMode mode);

private:
    void storeNozzleSize(float size);

    bool m_cutKeepPartsPos = false;
    FontSize m_fontSize = FontSize1;
    int m_fontPixels[5] = {};
    DMachineId m_machineId = 0;
    const DatMachine* m_machine = nullptr;
    float m_nozzleSize = 0.4f;
    int m_modelEditMode = EditView;
    int m_modelRotateMode = RotateFree;
    int m_modelCutDir = CutX;
    int m_supportEditMode = SupportAdd;
    int m_primeTowerEditMode = TowerAddRight;
    int m_uiMode = UiModeModel;
    graph::GcodeRenderMode m_gcodeShowMode = graph::GcodeRenderMode(0);
    bool m_gcodeRetractionVisible = false;
    bool m_gcodeTravelVisible = false;
};

inline UiStateMgr* uiState()
{
    return Singleton<UiStateMgr>::instance();
}

// The record of the machine chosen now.
inline const DatMachine& currentMachine()
{
    return *uiState()->machine();
}

#endif
