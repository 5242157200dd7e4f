#ifndef APP_KIT_GSTYLE_H
#define APP_KIT_GSTYLE_H

#include <QString>

// Style sheets of the dark panels over the 3D view (and of the model list,
// which shares their look).
class GStyle
{
public:
    GStyle() = delete;

    static QString comboBoxStyle();
    static QString checkBoxStyle();
    static QString spinBoxStyle();
    static QString sliderStyle();
    static QString labelStyle();
    // A separator line filled with a colour name such as "#232732".
    static QString lineStyle(const QString& color);
    // A push button drawn only by its images; an empty path adds no rule for its state.
    static QString imageBtnStyle(const QString& normal, const QString& hover, const QString& pressed,
                                 const QString& disabled);
};

#endif
