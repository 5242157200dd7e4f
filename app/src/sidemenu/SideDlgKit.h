#ifndef APP_SIDEMENU_SIDEDLGKIT_H
#define APP_SIDEMENU_SIDEDLGKIT_H

class QWidget;

// What the side menu's small dialogs share.

// The rows of the three axes: their names and colours.
inline const char* const kAxisName[3] = {"X", "Y", "Z"};
inline const char* const kAxisStyle[3] = {"color: red;", "color: green;", "color: blue;"};

// A centred label and field above the centred OK button.
void layOutLabelField(QWidget* content, QWidget* label, QWidget* field, QWidget* ok);

#endif
