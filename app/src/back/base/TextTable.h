#ifndef APP_TEXTTABLE_H
#define APP_TEXTTABLE_H

#include "back/base/TextId.h"

// Where one text of the table comes from: its translation context (null for
// the symbols that are never translated) and its English source. A second
// source, translated by itself, is appended when set.
struct TextSource {
    const char* context;
    const char* source;
    const char* source2;
};

extern const TextSource kTextSources[TextIdCount];

// Pairs outside the table that still belong in every catalogue (see
// TextMgr::showExtraTs).
constexpr int kExtraTextCount = 81;
extern const TextSource kExtraTextSources[kExtraTextCount];

#endif
