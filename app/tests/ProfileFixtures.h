#ifndef APP_TESTS_PROFILEFIXTURES_H
#define APP_TESTS_PROFILEFIXTURES_H

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "AppTestEnv.h"

#include "back/profile/SliceProfile.h"

// A record in which every one of the 160 fields differs from its default and
// from every other field's value, lists included, so that a field read into the
// wrong place, dropped or scaled shows.
inline SliceProfile changedProfile()
{
    SliceProfile p;
    const SliceProfile defaults;
    int k = 0;
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        ++k;
        switch (field.kind) {
        case SliceProfile::Float:
            // Values that are not exact decimals, negatives among them.
            p.*field.f = (k % 3 == 0 ? -1.0f : 1.0f) * (float(k) + 0.1f) / 3.0f;
            break;
        case SliceProfile::Bool:
            p.*field.b = !(defaults.*field.b);
            break;
        case SliceProfile::Enum:
            p.*field.e = (defaults.*field.e + 1) % (field.enumMax + 1);
            break;
        case SliceProfile::RangeList:
            p.*field.r = {{k, k + 4, 200.5f + k}, {k + 5, k + 9, 0.1f * k}};
            break;
        case SliceProfile::PairList:
            p.*field.p = {{k, 0.3f}, {k + 7, 55.5f}};
            break;
        case SliceProfile::LayerList:
            p.*field.l = {k, k + 30, 2};
            break;
        }
    }
    return p;
}

// Names every field whose value differs, for readable failures.
inline QString profileDifferences(const SliceProfile& a, const SliceProfile& b)
{
    QString out;
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        bool same = true;
        switch (field.kind) {
        case SliceProfile::Float: same = a.*field.f == b.*field.f; break;
        case SliceProfile::Bool: same = a.*field.b == b.*field.b; break;
        case SliceProfile::Enum: same = a.*field.e == b.*field.e; break;
        case SliceProfile::RangeList: same = a.*field.r == b.*field.r; break;
        case SliceProfile::PairList: same = a.*field.p == b.*field.p; break;
        case SliceProfile::LayerList: same = a.*field.l == b.*field.l; break;
        }
        if (!same) out += QString::fromLatin1(field.key) + ' ';
    }
    return out;
}

// Asserts a scalar field (float, bool or enumeration) of the record.
inline void expectField(const SliceProfile& p, const char* key, const QVariant& expected)
{
    const SliceProfile::Field* field = SliceProfile::findField(QString::fromLatin1(key));
    ASSERT_NE(field, nullptr) << key;
    switch (field->kind) {
    case SliceProfile::Float: EXPECT_FLOAT_EQ(p.*field->f, expected.toFloat()) << key; break;
    case SliceProfile::Bool: EXPECT_EQ(p.*field->b, expected.toBool()) << key; break;
    case SliceProfile::Enum: EXPECT_EQ(p.*field->e, expected.toInt()) << key; break;
    default: FAIL() << key << " is a list";
    }
}

#endif
