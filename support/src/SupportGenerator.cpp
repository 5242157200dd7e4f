#include "SupportGenerator.h"

#include "ModelSliceData.h"
#include "SupportSingleton.h"
#include "SupportMesh.h"

namespace support {

void SupportGenerator::clearCachedData()
{
    // Emptied, never destroyed: both caches live as long as the process.
    Singleton<ModelSliceData>::instance()->clear();
    Singleton<SupportMesh>::instance()->destory();
}

} // namespace support
