#ifndef APP_UISTATEAID_H
#define APP_UISTATEAID_H

#include <QObject>

// Adjusts saved UI state to a project just loaded: its support type becomes
// the default one; pillar supports, which cannot be edited here, are pointed
// out to the user.
class UiStateAid : public QObject {
    Q_OBJECT
public:
    explicit UiStateAid(QObject* parent = nullptr);

public slots:
    void onProjLoaded();
};

#endif
