// Profile archive reader: any input must either throw std::runtime_error (and
// nothing else: no length_error, no bad_alloc from a trusted length) or load;
// what loads must answer lookups of names it holds and refuse others cleanly.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <QString>

#include "FuzzFile.h"
#include "back/profile/ProfileDatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "dat");
    if (path.empty()) return 0;
    try {
        const ProfileDatLoader loader(QString::fromStdString(path));
        try {
            loader.getProfileDat(QStringLiteral("\x01no such entry"));
            std::abort();  // no archive of a fuzzer's making holds that name
        } catch (const std::out_of_range&) {
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
