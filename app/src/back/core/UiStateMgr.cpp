/*
 * Holds the interface's current choices and turns each change into scene calls on GraphMgr,
 * settings writes through ConfigMgr and a change signal. The choices are the font level, machine,
 * nozzle size, tool modes, workspace mode and preview visibility. Setters read the other modes'
 * stored members to decide the scene's dragging, highlight and facet state, so each updates its
 * own member only after its scene calls. Machine and nozzle are linked: a machine change restores
 * that machine's remembered nozzle size through the same private store the nozzle setter uses.
 */
#include "back/core/UiStateMgr.h"

#include <algorithm>

#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "back/core/GraphMgr.h"
#include "back/base/MapAt.h"

UiStateMgr::UiStateMgr()
{
    // Registered so the render mode can travel through queued signal connections, which need the
    // type known to Qt's meta-type system by name.
    qRegisterMetaType<graph::GcodeRenderMode>("graph::GcodeRenderMode");
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    m_fontSize = FontSize(config->fontSize);
    m_machineId = config->machineId;
    // The nozzle size remembered for the saved machine; the record's address is kept so machine()
    // needs no lookup.
    m_nozzleSize = mapAt(config->nozzleSizes, m_machineId);
    m_machine = &DataMgr::machine(m_machineId);
    // Fills the five pixel sizes from the stored level, e.g. a saved level 1 gives 14, 16, 18, 20,
    // 24.
    initFontSize(m_fontSize, m_fontPixels);
}

void UiStateMgr::setCutKeepPartsPos(bool keepPos, QObject* source)
{
    if (keepPos == m_cutKeepPartsPos)
        return;
    m_cutKeepPartsPos = keepPos;
    emit cutKeepPartsPosChanged(keepPos, source);
}

void UiStateMgr::setFontSize(FontSize size, QObject* source)
{
    if (size == m_fontSize)
        return;
    // The sizes are filled before the signal, whose receivers get a pointer to this member array
    // and so read the new level's sizes.
    initFontSize(size, m_fontPixels);
    m_fontSize = size;
    emit fontSizeChanged(size, m_fontPixels, source);
}

// Writes the size into the current machine's settings entry and syncs them; it emits nothing, so
// each caller emits nozzleSizeChanged itself.
void UiStateMgr::storeNozzleSize(float size)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    config->nozzleSizes.at(m_machineId) = size;
    ConfigMgr::syncHistory();
    m_nozzleSize = size;
}

void UiStateMgr::setMachineId(DMachineId id, QObject* source)
{
    if (id == m_machineId)
        return;
    // Looked up before any state changes, so an unknown id, which throws, leaves the scene, the
    // settings and the members as they were.
    const DatMachine& machine = DataMgr::machine(id);
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The nozzle size last used with the new machine.
    const float remembered = mapAt(config->nozzleSizes, id);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    graph->setFrameSize(machine.platformSizeX, machine.platformSizeY, machine.platformSizeZ);
    graph->setFrameSpace(machine.dittoExtruderGap);
    config->machineId = id;
    ConfigMgr::syncHistory();
    const int lastId = m_machineId;
    // m_machineId must hold the new id before storeNozzleSize, which writes to the entry of
    // m_machineId, so the remembered size lands under the new machine.
    m_machineId = id;
    m_machine = &machine;
    if (remembered != m_nozzleSize) {
        storeNozzleSize(remembered);
        // This object is the source, and this signal goes out before machineIdChanged, so
        // listeners of the machine change already see the new nozzle size.
        emit nozzleSizeChanged(remembered, this);
    }
    emit machineIdChanged(id, lastId, source);
}

void UiStateMgr::setNozzleSize(float size, QObject* source)
{
    if (size == m_nozzleSize)
        return;
    storeNozzleSize(size);
    emit nozzleSizeChanged(size, source);
}

void UiStateMgr::setModelEditMode(int mode, QObject* source)
{
    if (mode == m_modelEditMode)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Dragging codes by tool: move 1, scale 3, rotate 2 with free rotation and 0 with face
    // rotation; cut, view and any other value 0.
    int dragging = 0;
    if (mode == EditMove)
        dragging = 1;
    else if (mode == EditRotate)
        dragging = m_modelRotateMode == RotateFree ? 2 : 0;
    else if (mode == EditScale)
        dragging = 3;
    graph->setDraggingMode(graph::DraggingMode(dragging));
    // Facet highlighting needs all three of the rotate tool, the model workspace and face
    // rotation; a picked facet is hidden on every tool change.
    graph->enableFacetHighlight(mode == EditRotate && m_uiMode == UiModeModel && m_modelRotateMode == RotateFace);
    graph->showPickedFacet(false);
    m_modelEditMode = mode;
    emit modelEditModeChanged(mode, source);
}

void UiStateMgr::setModelRotateMode(int mode, QObject* source)
{
    if (mode == m_modelRotateMode)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // The argument is read because m_modelRotateMode still holds the old mode; outside the rotate
    // tool the dragging mode is left alone.
    if (m_modelEditMode == EditRotate)
        graph->setDraggingMode(graph::DraggingMode(mode == RotateFree ? 2 : 0));
    graph->enableFacetHighlight(m_uiMode == UiModeModel && m_modelEditMode == EditRotate && mode == RotateFace);
    graph->showPickedFacet(false);
    m_modelRotateMode = mode;
    emit modelRotateModeChanged(mode, source);
}

void UiStateMgr::setModelCutDir(int dir, QObject* source)
{
    if (dir == m_modelCutDir)
        return;
    m_modelCutDir = dir;
    // The cut direction's signal is named modelCutModeChanged.
    emit modelCutModeChanged(dir, source);
}

void UiStateMgr::setUiMode(int mode, QObject* source)
{
    if (mode == m_uiMode)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // The G-code, support and prime tower workspaces pass their own number as render mode, e.g.
    // UiModeSupport (2) becomes RenderMode(2); facet highlighting is off in all three.
    if (mode >= UiModeGcode && mode <= UiModePrimeTower) {
        graph->setRenderMode(graph::RenderMode(mode));
        graph->enableFacetHighlight(false);
        // In the support workspace the support tool decides: removal keeps picked supports with
        // highlight type 3, picking clears them with type 1, adding clears them with type 0.
        if (mode == UiModeSupport && m_supportEditMode == SupportRemove) {
            graph->setHighlightType(graph::HighlightType(3));
        } else if (mode == UiModeSupport && m_supportEditMode == SupportPick) {
            graph->setHighlightType(graph::HighlightType(1));
            graph->clearPickedSupports();
        } else {
            graph->setHighlightType(graph::HighlightType(0));
            graph->clearPickedSupports();
        }
    } else if (mode == UiModeModel) {
        // Facet highlighting comes back when the rotate tool with face rotation was left active.
        graph->setRenderMode(graph::_RM_MODEL);
        graph->enableFacetHighlight(m_modelEditMode == EditRotate && m_modelRotateMode == RotateFace);
        graph->setHighlightType(graph::HighlightType(1));
        graph->clearPickedSupports();
    } else {
        // Any other value changes no render mode and only clears highlights and picks.
        graph->enableFacetHighlight(false);
        graph->setHighlightType(graph::HighlightType(0));
        graph->clearPickedSupports();
    }
    const int lastMode = m_uiMode;
    m_uiMode = mode;
    emit uiModeChanged(mode, lastMode, source);
}

void UiStateMgr::setSupportEditMode(int mode, QObject* source)
{
    if (mode == m_supportEditMode)
        return;
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    // Leaving the add tool drops the previewed support and the visual slice; entering it clears
    // the support pick state instead.
    if (mode != SupportAdd) {
        graph->resetPreviewedSupport();
        graph->clearVisualSlice();
    } else {
        graph->clearSupportPickState();
    }
    // The current workspace decides the highlight: the model workspace takes type 1 whatever the
    // support tool, and workspaces other than model and support take type 0.
    if (m_uiMode == UiModeModel || (mode == SupportPick && m_uiMode == UiModeSupport)) {
        graph->setHighlightType(graph::HighlightType(1));
        graph->clearPickedSupports();
    } else if (mode == SupportRemove && m_uiMode == UiModeSupport) {
        // Supports picked for removal stay picked.
        graph->setHighlightType(graph::HighlightType(3));
    } else {
        graph->setHighlightType(graph::HighlightType(0));
        graph->clearPickedSupports();
    }
    m_supportEditMode = mode;
    emit supportEditModeChanged(mode, source);
}

void UiStateMgr::setPrimeTowerEditMode(int mode, QObject* source)
{
    if (mode == m_primeTowerEditMode)
        return;
    // Only switching to delete drops the previewed prime tower; the add modes leave it.
    if (mode == TowerDelete)
        Singleton<GraphMgr>::instance()->resetPreviewedPrimeTower();
    m_primeTowerEditMode = mode;
    emit primeTowerEditModeChanged(mode, source);
}

void UiStateMgr::setGcodeShowMode(graph::GcodeRenderMode mode)
{
    // Stored and forwarded even when equal, so a repeated call re-applies the mode to the scene.
    m_gcodeShowMode = mode;
    Singleton<GraphMgr>::instance()->setGcodeRenderMode(mode);
    emit gcodeShowModeChanged(mode);
}

void UiStateMgr::setGcodeRetractionVisible(bool visible)
{
    if (visible == m_gcodeRetractionVisible)
        return;
    // No signal is emitted; only the member and the scene change.
    m_gcodeRetractionVisible = visible;
    Singleton<GraphMgr>::instance()->setGcodeRetractionVisible(visible);
}

void UiStateMgr::setGcodeTravelVisible(bool visible)
{
    if (visible == m_gcodeTravelVisible)
        return;
    m_gcodeTravelVisible = visible;
    Singleton<GraphMgr>::instance()->setGcodeTravelVisible(visible);
}

void UiStateMgr::initFontSize(FontSize size, int* pixels)
{
    static const int kLevels[3][5] = {
        {12, 14, 16, 18, 20},
        {14, 16, 18, 20, 24},
        {24, 28, 32, 36, 40},
    };
    // Any level other than 0 and 1, including values from settings outside the enum, takes the
    // largest row, e.g. 7 gives 24 to 40.
    const int level = size == FontSize0 ? 0 : size == FontSize1 ? 1 : 2;
    // pixels must have room for five ints.
    std::copy(kLevels[level], kLevels[level] + 5, pixels);
}

QString UiStateMgr::getFontStyleSheet()
{
    // The family of the original look is not on every system: the generic one,
    // then the CJK faces for what it cannot draw. The current language's own
    // face comes first, since the four draw the shared Han characters in their
    // own region's forms.
    const QString code = Singleton<ConfigMgr>::instance()->language;
    const char* first = code.startsWith(QLatin1String("ja")) ? "JP"
                        : code.startsWith(QLatin1String("ko")) ? "KR"
                        : code == QLatin1String("zh_TW")       ? "TC"
                                                               : "SC";
    // e.g. language "ja_JP" gives sans-serif, the JP face, then SC, TC and KR; "zh_TW" puts TC
    // first; any other language puts SC first.
    QString families = QStringLiteral("sans-serif,'Noto Sans CJK %1'").arg(QLatin1String(first));
    for (const char* region : {"SC", "TC", "JP", "KR"})
        if (qstrcmp(region, first) != 0)
            families += QStringLiteral(",'Noto Sans CJK %1'").arg(QLatin1String(region));
    // Static, so the size comes from the singleton instance: the smallest of the current level,
    // e.g. 14 at level 1.
    return QStringLiteral("QWidget{font-family:%1;font-size:%2px;}")
        .arg(families)
        .arg(Singleton<UiStateMgr>::instance()->m_fontPixels[0]);
}
