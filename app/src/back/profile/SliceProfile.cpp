/*
 * Builds one field table from SLICE_PROFILE_FIELDS and runs equality, JSON writing and JSON
 * reading over it, so all three follow record order and pick up a new field without further code.
 * Each table entry reaches its member through the one pointer-to-member that matches its kind.
 * findField adds a key index over the same table. On reading, each value is converted by kind and
 * a bad value throws the int 0, which fromString catches and turns into false.
 */
#include "back/profile/SliceProfile.h"

#include <QHash>
#include <QJsonDocument>
#include <QVariantList>

const std::vector<SliceProfile::Field>& SliceProfile::fields()
{
    using SP = SliceProfile;
// Each macro fills only the member pointer of its own kind and leaves the other five null. The
// switches below dereference only that one pointer. Enum entries also carry their largest value in
// enumMax.
#define SP_FIELD_F(key, def) {#key, Float, 0, &SP::key, nullptr, nullptr, nullptr, nullptr, nullptr},
#define SP_FIELD_B(key, def) {#key, Bool, 0, nullptr, &SP::key, nullptr, nullptr, nullptr, nullptr},
#define SP_FIELD_E(key, def, largest) \
    {#key, Enum, largest, nullptr, nullptr, &SP::key, nullptr, nullptr, nullptr},
#define SP_FIELD_R(key) {#key, RangeList, 0, nullptr, nullptr, nullptr, &SP::key, nullptr, nullptr},
#define SP_FIELD_P(key) {#key, PairList, 0, nullptr, nullptr, nullptr, nullptr, &SP::key, nullptr},
#define SP_FIELD_L(key) {#key, LayerList, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &SP::key},
    // A function-local static: it is built on the first call and then stays the same vector.
    // Addresses of its entries therefore stay valid, which findField relies on.
    static const std::vector<Field> table = {SLICE_PROFILE_FIELDS(
        SP_FIELD_F, SP_FIELD_B, SP_FIELD_E, SP_FIELD_R, SP_FIELD_P, SP_FIELD_L)};
#undef SP_FIELD_F
#undef SP_FIELD_B
#undef SP_FIELD_E
#undef SP_FIELD_R
#undef SP_FIELD_P
#undef SP_FIELD_L
    return table;
}

const SliceProfile::Field* SliceProfile::findField(const QString& key)
{
    // Stores addresses into the static table under the Latin-1 member names. Lookup is exact and
    // case-sensitive.
    static const QHash<QString, const Field*> byKey = [] {
        QHash<QString, const Field*> map;
        for (const Field& field : fields())
            map.insert(QString::fromLatin1(field.key), &field);
        return map;
    }();
    return byKey.value(key, nullptr);
}

bool operator==(const DuvirEangeCfg& a, const DuvirEangeCfg& b)
{
    return a.firstLayer == b.firstLayer && a.lastLayer == b.lastLayer && a.value == b.value;
}

bool SliceProfile::operator==(const SliceProfile& o) const
{
    // Lists compare element by element with std::vector equality, which for ranges uses the
    // operator== above. Floats compare exactly.
    for (const Field& field : fields()) {
        switch (field.kind) {
        case Float:
            if (this->*field.f != o.*field.f) return false;
            break;
        case Bool:
            if (this->*field.b != o.*field.b) return false;
            break;
        case Enum:
            if (this->*field.e != o.*field.e) return false;
            break;
        case RangeList:
            if (this->*field.r != o.*field.r) return false;
            break;
        case PairList:
            if (this->*field.p != o.*field.p) return false;
            break;
        case LayerList:
            if (this->*field.l != o.*field.l) return false;
            break;
        }
    }
    return true;
}

QVariant SliceProfile::toVariant(const DuvirEangeCfgs& list)
{
    QVariantList out;
    out.reserve(int(list.size()));
    for (const DuvirEangeCfg& range : list)
        out.append(QVariant(QVariantList{range.firstLayer, range.lastLayer, range.value}));
    return out;
}

QVariant SliceProfile::toVariant(const LayerIdxValues& list)
{
    QVariantList out;
    out.reserve(int(list.size()));
    for (const auto& pair : list)
        out.append(QVariant(QVariantList{pair.first, pair.second}));
    return out;
}

QVariant SliceProfile::toVariant(const LayerIdxs& list)
{
    QVariantList out;
    out.reserve(int(list.size()));
    for (int layer : list)
        out.append(layer);
    return out;
}

namespace {

int toIntOrThrow(const QVariant& value)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    // The int 0 is what fromString's catch (int) turns into false.
    if (!ok) throw 0;
    return result;
}

float toFloatOrThrow(const QVariant& value)
{
    float result = 0;
    SliceProfile::toFloat(value, result);
    return result;
}

}  // namespace

void SliceProfile::toDuvirEangeCfgs(const QVariant& value, DuvirEangeCfgs& list)
{
    // A value that converts to no list gives an empty list, so nothing is appended and nothing is
    // thrown.
    for (const QVariant& item : value.toList()) {
        const QVariantList parts = item.toList();
        // An entry of the wrong size, e.g. [2,5], ends the read here.
        if (parts.size() != 3) throw 0;
        DuvirEangeCfg range;
        range.firstLayer = toIntOrThrow(parts[0]);
        range.lastLayer = toIntOrThrow(parts[1]);
        range.value = toFloatOrThrow(parts[2]);
        list.push_back(range);
    }
}

void SliceProfile::toLayerIdxValues(const QVariant& value, LayerIdxValues& list)
{
    for (const QVariant& item : value.toList()) {
        const QVariantList parts = item.toList();
        if (parts.size() != 2) throw 0;
        // The layer is converted before the value, so a bad entry throws before any part of it is
        // appended.
        const int layer = toIntOrThrow(parts[0]);
        list.emplace_back(layer, toFloatOrThrow(parts[1]));
    }
}

void SliceProfile::toLayerIdxs(const QVariant& value, LayerIdxs& list)
{
    for (const QVariant& item : value.toList())
        list.push_back(toIntOrThrow(item));
}

void SliceProfile::toFloat(const QVariant& value, float& target)
{
    bool ok = false;
    // QVariant also converts numeric strings. The target is overwritten even when the conversion
    // fails.
    target = value.toFloat(&ok);
    if (!ok) throw 0;
}

void SliceProfile::toBool(const QVariant& value, bool& target)
{
    // Every variant converts, so a bool field never makes fromString return false.
    target = value.toBool();
}

QString SliceProfile::toString() const
{
    QVariantList values;
    values.reserve(kFieldCount);
    for (const Field& field : fields()) {
        switch (field.kind) {
        case Float: values.append(this->*field.f); break;
        case Bool: values.append(this->*field.b); break;
        case Enum: values.append(this->*field.e); break;
        case RangeList: values.append(toVariant(this->*field.r)); break;
        case PairList: values.append(toVariant(this->*field.p)); break;
        case LayerList: values.append(toVariant(this->*field.l)); break;
        }
    }
    // Floats go out widened to double, so 0.18f is written with the digits of its double value,
    // not as 0.18.
    return QString::fromUtf8(QJsonDocument::fromVariant(values).toJson(QJsonDocument::Compact));
}

bool SliceProfile::fromString(const QString& text)
{
    // Text that is not JSON gives a null document, whose variant is no list.
    const QVariantList values = QJsonDocument::fromJson(text.toLocal8Bit()).toVariant().toList();
    const std::vector<Field>& table = fields();
    // A string with fewer or more values than the table is refused before any field changes.
    if (values.size() != int(table.size()))
        return false;
    try {
        for (size_t k = 0; k < table.size(); ++k) {
            const Field& field = table[k];
            const QVariant& value = values[int(k)];
            switch (field.kind) {
            case Float:
                toFloat(value, this->*field.f);
                break;
            case Bool:
                toBool(value, this->*field.b);
                break;
            case Enum: {
                bool ok = false;
                this->*field.e = value.toInt(&ok);
                // The value is stored before the check. A non-integer, or a value outside
                // 0..enumMax, fails; e.g. fillPattern 4 fails because its largest value is 3.
                if (!ok || this->*field.e < 0 || this->*field.e > field.enumMax) throw 0;
                break;
            }
            // A list is read afresh: the record's earlier entries must not stay in front.
            case RangeList:
                (this->*field.r).clear();
                toDuvirEangeCfgs(value, this->*field.r);
                break;
            case PairList:
                (this->*field.p).clear();
                toLayerIdxValues(value, this->*field.p);
                break;
            case LayerList:
                (this->*field.l).clear();
                toLayerIdxs(value, this->*field.l);
                break;
            }
        }
    } catch (int) {
        // Only the int thrown by the converters is caught; any other exception leaves the method.
        return false;
    }
    return true;
}
