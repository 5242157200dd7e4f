/*
 * These checks pin the memory layout and the start values of the two records that the scene and
 * project files read. Static assertions require standard layout, which makes offsetof well
 * defined, and a 4-byte unsigned support type. Runtime tests then fix the byte positions of
 * SupportStructure's first three fields and of SupportParam's type, its five boolean switches and
 * its four shape sizes. A last test fixes every default of a freshly built SupportParam.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

#include "SupportParam.h"
#include "SupportStructure.h"

namespace {

// offsetof on a type that is not standard layout is only conditionally supported, so the offset
// tests below depend on these assertions.
static_assert(std::is_standard_layout<support::SupportStructure>::value,
              "the scene reads the leading bytes of a structure");
static_assert(std::is_standard_layout<support::SupportParam>::value,
              "the scene reads fields of the parameter block by position");
static_assert(sizeof(support::SupportType) == 4 &&
                  std::is_unsigned<std::underlying_type<support::SupportType>::type>::value,
              "the support type is an unsigned 32-bit field");

// The scene takes kind, top contact and bottom contact from the first three bytes.
TEST(SupportStructureLayout, LeadingBytesAreKindTopBottom)
{
    EXPECT_EQ(offsetof(support::SupportStructure, kind), 0u);
    EXPECT_EQ(offsetof(support::SupportStructure, topContact), 1u);
    EXPECT_EQ(offsetof(support::SupportStructure, bottomContact), 2u);

    struct Case {
        uint8_t kind;
        bool top;
        bool bottom;
    };
    // The four cases give each boolean both values, with kind 0 and 1 between them.
    const Case cases[] = {{0, true, false}, {1, false, true}, {0, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " top " << c.top
                                        << " bottom " << c.bottom);
        support::SupportStructure s;
        s.kind = c.kind;
        s.topContact = c.top;
        s.bottomContact = c.bottom;
        unsigned char bytes[3];
        // Copying the raw bytes shows what a reader of the leading bytes sees. Only nonzero-ness
        // is checked for the bools, since their stored value is not pinned.
        std::memcpy(bytes, &s, sizeof(bytes));
        EXPECT_EQ(bytes[0], c.kind);
        EXPECT_EQ(bytes[1] != 0, c.top);
        EXPECT_EQ(bytes[2] != 0, c.bottom);
    }
}

// The scene reads the type first, the fourth switch (sphere contacts) and the
// four shape sizes that follow the z offset; a reordered field breaks it.
TEST(SupportParamLayout, ScenePositionsHoldTheNamedFields)
{
    using P = support::SupportParam;
    EXPECT_EQ(offsetof(P, type), 0u);

    // The first switch must directly follow the float layerHeight, with no padding between them.
    const size_t firstSwitch = offsetof(P, edgePoints);
    EXPECT_EQ(firstSwitch, offsetof(P, layerHeight) + sizeof(float));
    const size_t switches[] = {offsetof(P, edgePoints), offsetof(P, touchPlatOnly),
                               offsetof(P, linkPillars), offsetof(P, sphereContacts),
                               offsetof(P, clipAtModelStart)};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "switch " << i);
        // Consecutive offsets mean each switch takes one byte in declaration order. For example,
        // if edgePoints is at 12, then clipAtModelStart is at 16.
        EXPECT_EQ(switches[i], firstSwitch + i);
    }

    const size_t sizes[] = {offsetof(P, postSize), offsetof(P, tipSize), offsetof(P, sphereSize),
                            offsetof(P, baseSize)};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "shape size " << i);
        // The sizes follow zOffset as consecutive floats: postSize at zOffset + 4 through baseSize
        // at zOffset + 16.
        EXPECT_EQ(sizes[i], offsetof(P, zOffset) + (i + 1) * sizeof(float));
    }
}

// Project files rebuild a parameter block from the stored type and sizes and
// take every other field from these start values.
TEST(SupportParamDefaults, EditorStartValuesInFieldOrder)
{
    // A default-constructed block; the checks list its fields in declaration order.
    const support::SupportParam p;
    EXPECT_EQ(p.type, support::Tree);
    EXPECT_FLOAT_EQ(p.overhangAngle, 45.0f);
    EXPECT_FLOAT_EQ(p.pointSpacing, 3.6f);
    EXPECT_FLOAT_EQ(p.layerHeight, 0.2f);
    EXPECT_TRUE(p.edgePoints);
    EXPECT_TRUE(p.touchPlatOnly);
    EXPECT_FALSE(p.linkPillars);
    EXPECT_FALSE(p.sphereContacts);
    EXPECT_FALSE(p.clipAtModelStart);
    EXPECT_FLOAT_EQ(p.zOffset, 0.1f);
    EXPECT_FLOAT_EQ(p.postSize, 2.0f);
    EXPECT_FLOAT_EQ(p.tipSize, 0.6f);
    EXPECT_FLOAT_EQ(p.sphereSize, 0.8f);
    EXPECT_FLOAT_EQ(p.baseSize, 3.6f);
    EXPECT_EQ(p.segments, 16);
    EXPECT_EQ(p.tipLayers, 3);
    EXPECT_EQ(p.baseLayers, 2);
    EXPECT_FLOAT_EQ(p.modelLift, 0.0f);
}

} // namespace
