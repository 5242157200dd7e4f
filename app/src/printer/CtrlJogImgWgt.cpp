/*
 * Places six image buttons over a machine-specific background picture and forwards their clicks,
 * presses and releases as jog-type signals. The tables are indexed by jog type. They hold each
 * button's image name and its size before any machine is known, its size afterwards, and five
 * geometries, each a pad size plus the button positions. Each time the current connection's
 * machine information updates, setImgLayout resizes the buttons, picks a background and geometry
 * from the machine id, and moves the buttons. paintEvent draws the style-sheet background that
 * setImgLayout sets.
 */
#include "printer/CtrlJogImgWgt.h"

#include <QPainter>
#include <QStyleOption>

#include "back/printer/MultiComMgr.h"
#include "kit/ImgPushBtn.h"

namespace {

struct BtnImages {
    const char* name;
    int w;
    int h;
};

// In jog-type order, with the sizes at construction.
const BtnImages kButtons[6] = {{"xInc", 39, 39}, {"xDec", 39, 39}, {"yInc", 24, 56},
                               {"yDec", 29, 55}, {"zInc", 35, 49}, {"zDec", 35, 51}};
// The sizes once a machine is known.
const QSize kLaidOutSizes[6] = {{59, 59}, {59, 59}, {36, 84}, {39, 83}, {53, 74}, {53, 77}};

// A pad size and the top-left position of each button, in the same order as kButtons.
struct Geometry {
    QSize pad;
    QPoint pos[6];
};

// machineLayout numbers the geometries from 1, so geometry n is entry n−1 here.
const Geometry kGeometries[5] = {
    {{269, 220}, {{126, 157}, {57, 157}, {56, 53}, {7, 76}, {205, 106}, {205, 34}}},
    {{269, 220}, {{132, 157}, {60, 157}, {56, 53}, {7, 76}, {217, 106}, {217, 34}}},
    {{269, 220}, {{132, 157}, {60, 157}, {56, 53}, {7, 76}, {214, 106}, {214, 34}}},
    {{324, 220}, {{144, 157}, {75, 157}, {50, 53}, {1, 76}, {263, 102}, {263, 30}}},
    {{260, 285}, {{126, 217}, {57, 217}, {56, 113}, {7, 136}, {205, 166}, {205, 94}}},
};

// The background picture and geometry (1 to 5) of a machine id.
void machineLayout(int id, QString& image, int& geometry)
{
    // Any id not listed gets the default picture and geometry 5, so geometry always ends between 1
    // and 5 and indexes kGeometries in range.
    switch (id) {
    case 0: case 11: image = ":/ctrl-sulen"; geometry = 4; break;
    case 7: image = ":/ctrl-rhelan"; geometry = 4; break;
    case 16: image = ":/ctrl-brennaMax"; geometry = 4; break;
    case 17: case 20: image = ":/ctrl-brennaPro2"; geometry = 4; break;
    case 2: image = ":/ctrl-taviq"; geometry = 1; break;
    case 21: image = ":/ctrl-olvar4"; geometry = 1; break;
    case 212: image = ":/ctrl-olvre3"; geometry = 1; break;
    case 3: image = ":/ctrl-moskin"; geometry = 2; break;
    case 6: case 10: image = ":/ctrl-moskin2"; geometry = 3; break;
    case 12: image = ":/ctrl-brenna3"; geometry = 3; break;
    case 19: image = ":/ctrl-brenna4"; geometry = 3; break;
    case 22: image = ":/ctrl-brenna3Pro"; geometry = 3; break;
    default: image = ":/ctrl-rhelan2"; geometry = 5; break;
    }
}

}  // namespace

CtrlJogImgWgt::CtrlJogImgWgt()
{
    for (int i = 0; i < 6; ++i) {
        // Each button uses the base resource plus its Press and Hover variants, for example
        // :/ctrl-xInc, :/ctrl-xIncPress and :/ctrl-xIncHover.
        const QString base = QStringLiteral(":/ctrl-%1").arg(QLatin1String(kButtons[i].name));
        m_btns[i] = new ImgPushBtn(kButtons[i].w, kButtons[i].h, base, base + "Press", base + "Hover", QString());
        // The buttons are parented to the pad without a layout, so they sit exactly where
        // setImgLayout moves them.
        m_btns[i]->setParent(this);
    }
    connectEvent();
}

void CtrlJogImgWgt::connectEvent()
{
    for (int i = 0; i < 6; ++i) {
        // Index i is captured by value, so each lambda emits its own jog type.
        connect(m_btns[i], &QAbstractButton::clicked, this, [this, i]() { emit clickJog(i); });
        connect(m_btns[i], &QAbstractButton::pressed, this, [this, i]() { emit startPressJog(i); });
        // Release carries no type, so one stop signal serves every button.
        connect(m_btns[i], &QAbstractButton::released, this, &CtrlJogImgWgt::stopPressJog);
    }
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    // The layout follows the machine id every time the current connection's information updates,
    // not only the first time.
    connect(registry, &MultiComMgr::datInfoUpdatedCurrent, this,
            [this, registry]() { setImgLayout(registry->datCurrent().info.machineId); });
}

void CtrlJogImgWgt::setImgLayout(int machineId)
{
    for (int i = 0; i < 6; ++i)
        m_btns[i]->setFixedSize(kLaidOutSizes[i]);
    // Every branch of machineLayout overwrites this starting value.
    int geometry = 5;
    machineLayout(machineId, m_background, geometry);
    // The picture becomes a border-image style sheet, which a plain QWidget subclass only shows
    // through the drawing in paintEvent.
    setStyleSheet(QStringLiteral("border-image:url('%1')").arg(m_background));
    const Geometry& g = kGeometries[geometry - 1];
    setFixedSize(g.pad);
    for (int i = 0; i < 6; ++i)
        m_btns[i]->move(g.pos[i]);
}

void CtrlJogImgWgt::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget with an option taken from this widget is what paints the style-sheet
    // background; without it the picture would not appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
