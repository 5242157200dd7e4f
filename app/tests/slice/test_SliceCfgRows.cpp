// The expert settings table as the conversion and the reset buttons read it:
// a row's engine field must take the kind of value its setting holds, or the
// copy would read the wrong member of the profile.
#include <gtest/gtest.h>

#include <set>

#include "back/profile/SliceProfile.h"
#include "duvire_config.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

TEST(SliceCfgRowsTest, EngineFieldsTakeTheKindOfTheirSettingAndAreNotShared)
{
    dezeduri::duvire_config_t config;
    std::set<const void*> targets;
    int copied = 0;
    for (const SliceCfgRow& row : sliceCfgRows()) {
        if (!row.engine)
            continue;
        SCOPED_TRACE(row.key);
        ++copied;
        const SliceProfile::Field* field = SliceProfile::findField(QString::fromLatin1(row.key));
        ASSERT_NE(field, nullptr);
        const EngineRef ref = row.engine(config);
        EXPECT_EQ((ref.f != nullptr) + (ref.i != nullptr) + (ref.b != nullptr), 1);
        if (field->kind == SliceProfile::Bool)
            EXPECT_NE(ref.b, nullptr);
        else
            EXPECT_TRUE(field->kind == SliceProfile::Float && (ref.f || ref.i));
        const void* target = ref.f ? static_cast<const void*>(ref.f)
                             : ref.i ? static_cast<const void*>(ref.i)
                                     : static_cast<const void*>(ref.b);
        EXPECT_TRUE(targets.insert(target).second) << "two settings on one engine field";
    }
    EXPECT_GT(copied, 0);
}

}  // namespace
