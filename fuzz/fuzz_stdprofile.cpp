// Standard profile text reader: any bytes give a key map of trimmed, non-empty
// keys without "=" and trimmed, non-empty values, and read into a record without
// failing; the same text read twice gives the same record.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "back/profile/SliceProfileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    const QMap<QString, QVariant> keys = SliceProfileLoader::splitStdProfileText(text);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QString value = it.value().toString();
        if (it.key().isEmpty() || it.key() != it.key().trimmed() || it.key().contains('='))
            std::abort();
        if (value.isEmpty() || value != value.trimmed())
            std::abort();
    }
    SliceProfile once;
    SliceProfile twice;
    if (!SliceProfileLoader::loadStdProfile(text, once)) std::abort();
    SliceProfileLoader::loadStdProfile(text, twice);
    // Compared through the string form: NaN read from "nan" is never == itself.
    if (once.toString() != twice.toString()) std::abort();
    return 0;
}
