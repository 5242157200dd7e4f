/*
 * Checks SliceProfile's field table and its text form. SliceProfile::fields() is an ordered table
 * giving each field's key and kind. toString writes every field in that order as one compact JSON
 * array, and fromString reads such an array back element by element in the same order. The helpers
 * find a field's position by key, turn a record into a QJsonArray, and turn an edited array back
 * into text. This lets each test replace a single element and check how fromString answers.
 */
#include "back/profile/SliceProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <gtest/gtest.h>

#include "ProfileFixtures.h"

namespace {

// Linear search by key; an unknown key records a test failure and returns -1.
int fieldIndex(const char* key)
{
    const auto& fields = SliceProfile::fields();
    for (size_t k = 0; k < fields.size(); ++k)
        if (QByteArray(fields[k].key) == key) return int(k);
    ADD_FAILURE() << "no field " << key;
    return -1;
}

QJsonArray arrayOf(const SliceProfile& p)
{
    // Goes through toString and Qt's JSON parser, so the text must be valid JSON; text that does
    // not parse yields an empty array.
    return QJsonDocument::fromJson(p.toString().toUtf8()).array();
}

QString textOf(const QJsonArray& array)
{
    // The compact form matches what toString writes: no blanks and no line breaks.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

TEST(SliceProfileTable, HoldsTheKeysOfEveryKindOnce)
{
    const auto& fields = SliceProfile::fields();
    ASSERT_EQ(int(fields.size()), SliceProfile::kFieldCount);
    // One slot per kind, indexed by field.kind, so every kind value lies in 0 to 5.
    int counts[6] = {};
    QSet<QString> keys;
    for (const auto& field : fields) {
        ++counts[field.kind];
        keys.insert(QString::fromLatin1(field.key));
    }
    // 160 distinct keys among 160 fields means no key repeats.
    EXPECT_EQ(keys.size(), 160);
    // 117 + 23 + 11 + 9 = 160, so every field belongs to one of the six kinds.
    EXPECT_EQ(counts[SliceProfile::Float], 117);
    EXPECT_EQ(counts[SliceProfile::Bool], 23);
    EXPECT_EQ(counts[SliceProfile::Enum], 11);
    EXPECT_EQ(counts[SliceProfile::RangeList] + counts[SliceProfile::PairList] +
                  counts[SliceProfile::LayerList],
              9);
    // Fixed positions pin the order, which the array form depends on: an element's index is its
    // field's index.
    EXPECT_EQ(fields[38].key, QByteArray("shellPrintOrder"));
    EXPECT_EQ(fields[159].key, QByteArray("sequentialPrinting"));
}

TEST(SliceProfileString, DefaultRecordIsCompactArrayOfFloatsWidenedToDouble)
{
    const SliceProfile defaults;
    const QString text = defaults.toString();
    EXPECT_TRUE(text.startsWith(
        "[210,210,50,30,0,false,[],[],[],[],false,0.18000000715255737,0.27000001072883606,[],60,"))
        << text.left(120).toStdString();
    EXPECT_FALSE(text.contains(' '));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(arrayOf(defaults).size(), 160);

    SliceProfile back;
    back.layerHeight = 99;  // must be overwritten
    ASSERT_TRUE(back.fromString(text));
    EXPECT_TRUE(back == defaults) << profileDifferences(back, defaults).toStdString();
}

TEST(SliceProfileString, EveryFieldChangedReadsBackEqual)
{
    const SliceProfile changed = changedProfile();
    SliceProfile back;
    ASSERT_TRUE(back.fromString(changed.toString()));
    EXPECT_TRUE(back == changed) << profileDifferences(back, changed).toStdString();
}

TEST(SliceProfileString, ListShapesInTheString)
{
    SliceProfile p;
    p.layerExtruderTemps0 = {{1, 10, 215}, {11, 20, 220}};
    p.layerLHeights = {{5, 50}, {6, 80}};
    p.layerPauses = {12, 40};
    const QString text = p.toString();
    // Range lists are arrays of three-number arrays, pair lists are arrays of two-number arrays,
    // and layer lists are flat arrays of numbers.
    EXPECT_TRUE(text.contains("false,[[1,10,215],[11,20,220]],[],[],[],false,")) << text.toStdString();
    EXPECT_TRUE(text.contains(",[[5,50],[6,80]],60,")) << text.toStdString();
    // layerPauses sits just before sequentialPrinting, field 159, so its list is followed only by
    // that field's false.
    EXPECT_TRUE(text.endsWith(",[12,40],false]")) << text.toStdString();
}

TEST(SliceProfileString, RefusedWholeTextsLeaveTheRecordUntouched)
{
    // Arrays one element short and one element long test that the element count must match the
    // field count exactly.
    QJsonArray short159 = arrayOf(SliceProfile());
    short159.removeLast();
    QJsonArray long161 = arrayOf(SliceProfile());
    long161.append(1);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "[210,210,"},
        {"object", "{\"extruderTemp0\":210}"},
        {"159 elements", textOf(short159)},
        {"161 elements", textOf(long161)},
    };
    // Starting from a changed record shows that a refused whole text writes nothing: its checks
    // come before any field is set.
    const SliceProfile before = changedProfile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliceProfile p = before;
        EXPECT_FALSE(p.fromString(c.text));
        EXPECT_TRUE(p == before) << profileDifferences(p, before).toStdString();
    }
}

TEST(SliceProfileString, EnumOutOfRangeStopsAfterOverwritingTheFieldsBeforeIt)
{
    const SliceProfile incoming = changedProfile();
    QJsonArray array = arrayOf(incoming);
    const int order = fieldIndex("shellPrintOrder");
    // 3 is one past shellPrintOrder's largest accepted value, 2.
    array[order] = 3;

    SliceProfile p;
    EXPECT_FALSE(p.fromString(textOf(array)));
    const QJsonArray got = arrayOf(p);
    const QJsonArray want = arrayOf(incoming);
    const QJsonArray defaults = arrayOf(SliceProfile());
    const auto& fields = SliceProfile::fields();
    // Fields before the bad one already hold the incoming values, and fields after it keep their
    // defaults. The bad field itself keeps the out-of-range value, as the last check shows.
    for (int k = 0; k < 160; ++k) {
        SCOPED_TRACE(fields[k].key);
        if (k < order) {
            EXPECT_EQ(got[k], want[k]);
        } else if (k > order) {
            EXPECT_EQ(got[k], defaults[k]);
        }
    }
    EXPECT_EQ(p.shellPrintOrder, 3);
}

TEST(SliceProfileString, EnumRangesAreThoseOfEachField)
{
    const struct {
        const char* key;
        int largest;
    } cases[] = {{"shellPrintOrder", 2}, {"fillPattern", 3},      {"supportLinePattern", 1},
                 {"extraFanMode", 1},    {"zHopMode", 3},         {"brimExtruderType", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Both ends of each range are tested: -1 and largest + 1 are refused, 0 and largest are
        // accepted.
        for (int value : {-1, 0, c.largest, c.largest + 1}) {
            QJsonArray array = arrayOf(SliceProfile());
            array[fieldIndex(c.key)] = value;
            SliceProfile p;
            EXPECT_EQ(p.fromString(textOf(array)), value >= 0 && value <= c.largest) << value;
        }
    }
}

// One element replaced in an otherwise default array.
struct ElementCase {
    const char* name;
    const char* key;
    const char* json;  // the element
    bool accepted;
};

TEST(SliceProfileString, ElementConversions)
{
    // Bools take any number or string. Floats take numbers and numeric strings but not arrays or
    // words. A range list that is not an array at all is accepted, while a list with one malformed
    // item is refused.
    const ElementCase cases[] = {
        {"bool 0", "vaseMode", "0", true},
        {"bool 5", "vaseMode", "5", true},
        {"bool string", "vaseMode", "\"false\"", true},
        {"float as string", "layerHeight", "\"1.5\"", true},
        {"float as array", "layerHeight", "[1.5]", false},
        {"float as word", "layerHeight", "\"thick\"", false},
        {"negative float", "zTranslate", "-3.25", true},
        {"range list empty", "layerPlatTemps", "[]", true},
        {"range list overlapping, unsorted", "layerPlatTemps", "[[11,20,60],[1,15,55]]", true},
        {"range list item of two", "layerPlatTemps", "[[1,10,215],[11,20]]", false},
        {"range list item of four", "layerPlatTemps", "[[1,10,215,3]]", false},
        {"range list item not a number", "layerPlatTemps", "[[1,\"x\",215]]", false},
        {"range list not an array", "layerPlatTemps", "7", true},
        {"layer-value item of three", "layerLHeights", "[[5,50,1]]", false},
        {"layer-value items not lists", "layerLHeights", "[5,50]", false},
        {"layer list of strings", "layerPauses", "[\"12\"]", true},
        {"layer list item a word", "layerPauses", "[12,\"top\"]", false},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray array = arrayOf(SliceProfile());
        const QJsonDocument element =
            QJsonDocument::fromJson(QByteArray("[") + c.json + "]");
        ASSERT_FALSE(element.isNull());
        array[fieldIndex(c.key)] = element.array()[0];
        SliceProfile p;
        EXPECT_EQ(p.fromString(textOf(array)), c.accepted);
    }
}

TEST(SliceProfileString, ElementValuesReadAsTheirFieldType)
{
    QJsonArray array = arrayOf(SliceProfile());
    // Any nonzero number reads as true and zero as false. A numeric string fills a float field.
    // Range items keep their given order, with no check for overlaps.
    array[fieldIndex("vaseMode")] = 5;
    array[fieldIndex("bridgeEnable")] = 0;
    array[fieldIndex("layerHeight")] = "1.5";
    array[fieldIndex("layerPlatTemps")] =
        QJsonDocument::fromJson("[[11,20,60],[1,15,55]]").array();
    array[fieldIndex("layerPauses")] = QJsonDocument::fromJson("[\"12\",3]").array();
    SliceProfile p;
    ASSERT_TRUE(p.fromString(textOf(array)));
    EXPECT_TRUE(p.vaseMode);
    EXPECT_FALSE(p.bridgeEnable);
    EXPECT_EQ(p.layerHeight, 1.5f);
    EXPECT_EQ(p.layerPlatTemps, (DuvirEangeCfgs{{11, 20, 60}, {1, 15, 55}}));
    EXPECT_EQ(p.layerPauses, (LayerIdxs{12, 3}));
}

TEST(SliceProfileString, FailingListKeepsTheEntriesReadBeforeTheBadItem)
{
    QJsonArray array = arrayOf(SliceProfile());
    array[fieldIndex("layerPlatTemps")] =
        QJsonDocument::fromJson("[[1,10,215],[11,20]]").array();
    SliceProfile p;
    EXPECT_FALSE(p.fromString(textOf(array)));
    // The first, valid item was already stored when the second failed, and the list is not
    // restored.
    EXPECT_EQ(p.layerPlatTemps, (DuvirEangeCfgs{{1, 10, 215}}));
}

TEST(SliceProfileString, ReadingReplacesListsInsteadOfAppending)
{
    SliceProfile stored;
    stored.layerExtruderTemps0 = {{1, 5, 220}};
    stored.layerLHeights = {{3, 40}};
    stored.layerPauses = {9};

    SliceProfile p = changedProfile();  // every list already filled
    // The stored lists replace the filled ones rather than extending them. An empty stored list,
    // such as fanLayerSpeeds1, empties the field.
    ASSERT_TRUE(p.fromString(stored.toString()));
    EXPECT_EQ(p.layerExtruderTemps0, stored.layerExtruderTemps0);
    EXPECT_EQ(p.layerLHeights, stored.layerLHeights);
    EXPECT_EQ(p.layerPauses, stored.layerPauses);
    EXPECT_TRUE(p.fanLayerSpeeds1.empty());
    EXPECT_TRUE(p == stored) << profileDifferences(p, stored).toStdString();
}

}  // namespace
