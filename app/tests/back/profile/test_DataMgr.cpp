/*
 * These tests check DataMgr's built-in tables through its static lookups and the shared Singleton
 * instance: materials, machine 212, machine defaults, estimator time parameters, languages, and
 * support and wiping-tower defaults. A lookup with an unknown key throws std::runtime_error with a
 * fixed message, which runtimeErrorOf captures as text. Rows added through the ForTest calls and
 * addTestMachines go into that one shared instance. The tests that add rows therefore measure
 * against sizes and addresses taken first.
 */
#include "back/profile/DataMgr.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// Returns what() of a std::runtime_error, or "no exception" when the call returns normally. Any
// other exception type escapes and fails the test.
template <typename Call>
std::string runtimeErrorOf(Call call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// A name is matched exactly against each row's name and aliases, so case and a trailing blank
// matter. The empty string gives -1 like any unknown name.
TEST(DataMgrTables, MaterialIdByNameOrAlias)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"PAHT", 13},
        {"PAHT (K75NT)", 13},
        {"Flexible Filament", 4},
        {"Nylo-CoPA", 20003},  // two rows share the name: the first wins
        {"Nylo-PA (COPA)", 20001},
        {"PA", 6},
        {"PACF-K91", 11},
        {"PLA", 1},
        {"pla", -1},  // case matters
        {"", -1},
        {"PLA ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataMgr::getMaterialId(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(DataMgrTables, MaterialRowsById)
{
    const DatMaterial& hips = DataMgr::material(2);
    EXPECT_EQ(hips.name, "HIPS");
    EXPECT_TRUE(hips.supportMaterial);
    EXPECT_FLOAT_EQ(hips.density, 1.05f);
    EXPECT_EQ(DataMgr::material(20001).aliases, QStringList{"Nylo-PA (COPA)"});
    EXPECT_FALSE(DataMgr::material(1).supportMaterial);

    const DataMgr& data = *Singleton<DataMgr>::instance();
    // Row positions are not ids. Lookup goes by id, such as 20001, and ids missing from the table,
    // such as 16, throw like negative ones.
    ASSERT_GE(data.m_materials.size(), 27u);
    EXPECT_EQ(data.m_materials[0].name, "ABS");
    EXPECT_EQ(data.m_materials[26].name, "Wood");
    for (int id : {-1, -2, 16, 99999})
        EXPECT_EQ(runtimeErrorOf([id] { DataMgr::material(id); }), "invalid material id") << id;
}

TEST(DataMgrTables, TheBuiltInMachine)
{
    const DatMachine& m = DataMgr::machine(212);
    EXPECT_EQ(m.name, "Tessor Dunmar 3D");
    EXPECT_EQ(m.shortName, "Dunmar 3D");
    EXPECT_EQ(m.usbPid, 212);
    // The default 0.4 is replaced as a whole, not appended to.
    EXPECT_EQ(m.nozzleSizes, (std::vector<float>{0.3f, 0.4f, 0.6f}));
    EXPECT_EQ(m.filamentSizes, std::vector<float>{1.75f});
    EXPECT_EQ(m.extraPids, (std::set<int>{13, 15, 19, 224, 226}));
    EXPECT_FALSE(m.dualExtruder);
    EXPECT_TRUE(m.heatedPlatform);
    EXPECT_TRUE(m.pauseAtLayers);  // a default the row keeps
    EXPECT_EQ(m.maxExtruderTemp, 265.0f);
    EXPECT_EQ(m.platformSizeZ, 150.0f);
    EXPECT_EQ(m.rightMarginX, 42.3f);
    EXPECT_EQ(m.leftMarginX, 50.0f);
    EXPECT_EQ(m.gantryHeight, 31.46f);
    EXPECT_EQ(m.zTravelSpeed, 7.0f);
    EXPECT_EQ(m.ledType, 2);
    // Lookup returns the stored row itself; a second call yields the same address.
    EXPECT_EQ(&DataMgr::machine(212), &m);

    // Ids 5 and 7 are the machines addTestMachines adds later in this file; until that call runs,
    // they are refused.
    for (int id : {5, 0, 7, -1})
        EXPECT_EQ(runtimeErrorOf([id] { DataMgr::machine(id); }), "invalid machine id") << id;
}

TEST(DataMgrTables, MachineBaseDefaults)
{
    DatMachine m;
    // initMachineBase marks the machine invalid with id -1 and fills every other field with its
    // default.
    DataMgr::initMachineBase(m);
    EXPECT_EQ(m.id, -1);
    EXPECT_EQ(m.name, "Invalid");
    EXPECT_EQ(m.nozzleSizes, std::vector<float>{0.4f});
    EXPECT_EQ(m.filamentSizes, std::vector<float>{1.75f});
    EXPECT_TRUE(m.sequentialPrint);
    EXPECT_EQ(m.maxFeedrateX, 18000.0f);
    EXPECT_EQ(m.maxJerkE, 60.0f);
    EXPECT_TRUE(m.solutions.empty());
}

TEST(DataMgrTables, TimeParametersInEstimatorOrder)
{
    graph::GTimeParam p;
    DataMgr::getTimeParam(212, p);
    // The fields are read in the estimator's order, and these are machine 212's values.
    const float got[] = {p.minPlannerSpeed, p.minFeedrate,  p.maxFeedrateX, p.maxFeedrateY,
                         p.maxFeedrateZ,    p.maxFeedrateE, p.acceleration, p.maxAccelX,
                         p.maxAccelY,       p.maxAccelZ,    p.maxAccelE,    p.maxJerkXY,
                         p.maxJerkZ,        p.maxJerkE};
    const float want[] = {2, 2, 12000, 12000, 800, 16000, 500, 500, 500, 150, 1000, 10, 10, 10};
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(got[k], want[k]) << "position " << k + 1;
    // The struct holds exactly fourteen floats, so the got list covers every member.
    static_assert(sizeof(graph::GTimeParam) == 14 * sizeof(float), "fourteen floats");
}

// getTimeParam throws before writing anything, so the values set beforehand survive.
TEST(DataMgrTables, TimeParametersOfUnknownMachineAreLeftAlone)
{
    graph::GTimeParam p;
    p.acceleration = 1234;
    p.maxJerkE = 5;
    EXPECT_EQ(runtimeErrorOf([&p] { DataMgr::getTimeParam(5, p); }), "invalid machine id");
    EXPECT_EQ(p.acceleration, 1234.0f);
    EXPECT_EQ(p.maxJerkE, 5.0f);
}

TEST(DataMgrTables, LanguagesByWholeCode)
{
    const DataMgr& data = *Singleton<DataMgr>::instance();
    const char* const codes[] = {"de_DE", "en_US", "es_CL", "fr_FR", "ja_JP",
                                 "ko_KR", "pl_PL", "pt_BR", "zh_CN", "zh_TW"};
    ASSERT_GE(data.m_languages.size(), 10u);
    // The first ten rows are in this code order. Lookup returns the row itself, and none of the
    // ten sets noColon.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(data.m_languages[k].code, codes[k]);
        EXPECT_FALSE(data.m_languages[k].noColon);
        EXPECT_EQ(&DataMgr::language(codes[k]), &data.m_languages[k]);
    }
    EXPECT_EQ(DataMgr::language("ja_JP").name, QString::fromUtf8("日本語"));
    EXPECT_EQ(DataMgr::language("fr_FR").name, QString::fromUtf8("Français"));
    // Codes must match whole and exactly; a short form, another case, a trailing blank and the
    // empty string all throw.
    for (const char* code : {"en", "EN_US", "en_US ", ""})
        EXPECT_EQ(runtimeErrorOf([code] { DataMgr::language(code); }), "invalid language")
            << code;
}

TEST(DataMgrTables, DefaultSupportAndWipingTowerSettings)
{
    const DataMgr& data = *Singleton<DataMgr>::instance();
    EXPECT_EQ(data.m_supportCfg.type, 1);
    EXPECT_EQ(data.m_supportCfg.overhagThresh, 55.0);
    EXPECT_EQ(data.m_supportCfg.treePostSize, 3.0);
    EXPECT_EQ(data.m_supportCfg.treeBaseSize, 6.0);
    EXPECT_EQ(data.m_supportCfg.treeBaseHeight, 6.0);
    EXPECT_EQ(data.m_supportCfg.linePillarSize, 1.5);
    EXPECT_FALSE(data.m_supportCfg.touchPlatOnly);
    EXPECT_EQ(data.m_primeTowerCfg.number, 2);
    EXPECT_EQ(data.m_primeTowerCfg.size, 15.0);
    EXPECT_EQ(data.m_primeTowerCfg.baseSize, 25.0);
    EXPECT_EQ(data.m_primeTowerCfg.thickness, 2.5);
}

// Adding a machine, a language and a material leaves earlier references valid. Any reallocation of
// the tables would show up in the two address checks.
TEST(DataMgrTables, TestRowsJoinWithoutMovingEarlierRows)
{
    const DatMachine* builtIn = &DataMgr::machine(212);
    const DatLanguage* english = &DataMgr::language("en_US");
    DatMachine twin;
    DataMgr::initMachineBase(twin);
    twin.id = 9001;
    twin.dualExtruder = true;
    DataMgr::addMachineForTest(twin);
    DataMgr::addLanguageForTest({"xx_XX", "Test", true});
    DataMgr::addMaterialForTest({9002, "TestMaterial", {"TM"}, false, 1.0f});

    EXPECT_TRUE(DataMgr::machine(9001).dualExtruder);
    EXPECT_TRUE(DataMgr::language("xx_XX").noColon);
    EXPECT_EQ(DataMgr::getMaterialId("TM"), 9002);
    EXPECT_EQ(&DataMgr::machine(212), builtIn);
    EXPECT_EQ(&DataMgr::language("en_US"), english);
}

TEST(DataMgrTables, TestMachinesAreTheX3gAndTheIndependentTwinMachines)
{
    // The count is taken first because other tests may already have added rows. Calling
    // addTestMachines twice still adds only two machines, since the second call adds nothing.
    const size_t before = Singleton<DataMgr>::instance()->m_machines.size();
    DataMgr::addTestMachines();
    DataMgr::addTestMachines();
    EXPECT_EQ(Singleton<DataMgr>::instance()->m_machines.size(), before + 2);
    const DatMachine& x3g = DataMgr::machine(5);
    EXPECT_FALSE(x3g.dualExtruder);
    EXPECT_FALSE(x3g.networkLink1 || x3g.networkLink2);
    const DatMachine& twin = DataMgr::machine(7);
    EXPECT_TRUE(twin.dualExtruder);
    EXPECT_TRUE(twin.independentDual);
    EXPECT_GT(twin.dittoExtruderGap, 0.0f);
    // Both print with the standard profiles of the shipped machine.
    for (const DatMachine* m : {&x3g, &twin}) {
        EXPECT_EQ(m->nozzleSizes, DataMgr::machine(212).nozzleSizes);
        EXPECT_EQ(m->solutions.size(), DataMgr::machine(212).solutions.size());
    }
}

}  // namespace
