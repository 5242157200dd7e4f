#ifndef APP_CFGTYPES_H
#define APP_CFGTYPES_H

// The support and wiping-tower settings records: the data tables hold their
// defaults, the settings store the user's values.

// Default support settings; the settings store's "support" group falls back to them.
struct CfgSupport {
    int type = 0;  // a support::SupportType value
    double overhagThresh = 0;
    double treePostSize = 0;
    double treeBaseSize = 0;
    double treeBaseHeight = 0;
    double linePillarSize = 0;
    bool touchPlatOnly = false;
};

// Default wiping-tower settings; the "primeTower" group falls back to them.
struct CfgPrimeTower {
    int number = 0;
    double size = 0;
    double baseSize = 0;
    double thickness = 0;
};

#endif
